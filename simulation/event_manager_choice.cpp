// The event manager's decisions: which event becomes the day's event and how it is
// shown, how an event is resolved, delayed actions, night events and special events.

#include <algorithm>

#include "engine/random.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "world/character/item_catalogue.h"

// Picks the event of the day, resolves it and runs what follows from it. A choice falls through
// three sources in order: scenario events, scheduled events, then a random roll over the main and
// filler pools. The winner goes through SetCurrentEvent, which also sets how it is shown.
// ResolveEvent reads the offered item, the offered supplies and the answer, so these must be in
// place before it runs. It appends to the history, which PickFromPool later reads to avoid repeats
// and RunDelayedActions reads to count days.
void EventManager::ChooseDailyEvent(bool noMainEvent, int day, bool runStartActions) {
  if (skipToday_) {
    SetCurrentEvent(nullptr);
    return;
  }
  ChooseDailyEventWithBreak(noMainEvent, true, day, runStartActions);
}

// Two day values are in play: availability, expiry and rescheduling use the day argument, while
// the first-day limits of main events and breaks use the profile's day, with the argument as
// fallback. The random roll is reached only when neither the scenario list nor the schedule
// supplied an event.
void EventManager::ChooseDailyEventWithBreak(bool noMainEvent, bool noBreak, int day, bool runStartActions) {
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  const int today = profile != nullptr ? profile->get_Day() : day;

  if (!scenarioEvents_.empty()) {
    EventAsset* first = scenarioEvents_.front();
    SetCurrentEvent(first);
    // A scenario event that is not marked once stays at the front, so the next choice takes it
    // again.
    if (first->get_Once()) scenarioEvents_.erase(scenarioEvents_.begin());
  } else {
    // Highest priority first, so the first available event in the loop is the one to take. The
    // sort is not stable: events of equal priority can come out in either order.
    std::sort(scheduledEvents_.begin(), scheduledEvents_.end(),
              [](const EventAsset* a, const EventAsset* b) { return a->get_Priority() > b->get_Priority(); });
    bool taken = false;
    for (std::size_t i = 0; i < scheduledEvents_.size();) {
      EventAsset* event = scheduledEvents_[i];
      if (!event->IsAvailable(event, u"", day)) {
        ++i;
        continue;
      }
      if (!taken) {
        SetCurrentEvent(event);
        taken = true;
        // A one-off event leaves the schedule when taken. The next entry slides into index i, so
        // the loop continues without advancing; an increment here would skip that entry.
        if (!event->get_Repeats()) {
          scheduledEvents_.erase(scheduledEvents_.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
      }
      // Reached by available repeating events even when another event was taken, so they move to
      // their next day without being shown. An available one-off that lost to a higher priority
      // stays listed and can be taken on a later day.
      if (event->get_Repeats()) event->set_NextDay(DayAfter(day, event->get_RepeatDays()));
      ++i;
    }
    // Walks backwards so that an erase does not shift the entries still to be checked. It runs
    // whether or not an event was taken.
    for (std::size_t i = scheduledEvents_.size(); i-- > 0;) {
      EventAsset* event = scheduledEvents_[i];
      if (event->get_Expires() && event->IsExpired(day))
        scheduledEvents_.erase(scheduledEvents_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!taken) {
      const int r = engine::Random::Range(0, 100);
      // The main event chance builds up over days without one. With a chance of 20 and a step of
      // 10, a roll of 45 fails, and the next roll is compared with 30.
      if (!noMainEvent && today > mainEventFirstDay_ && r < mainEventChance_) {
        // Reset before the pick, so the build-up starts over even if the main pool yields nothing
        // and a filler event is shown.
        mainEventChance_ = mainEventChanceReset_;
        const ItemData* required = nullptr;
        if (profile != nullptr && !profile->get_PromptedItems().empty()) {
          const int r2 = engine::Random::Range(0, 100);
          // A second roll of the same kind decides whether the main event must ask for the oldest
          // prompted item. A hit uses up the first name in the profile's list, even if no event
          // then matches it. A name the catalogue does not know leaves required null, and the pick
          // is unrestricted.
          if (r2 < promptedItemChance_) {
            promptedItemChance_ = 0;
            std::vector<std::u16string> prompted = profile->get_PromptedItems();
            ItemCatalogue* catalogue = session != nullptr ? session->get_ObjectRegistry() : nullptr;
            required = catalogue != nullptr ? catalogue->FindByName(prompted.front()) : nullptr;
            prompted.erase(prompted.begin());
            profile->set_PromptedItems(std::move(prompted));
          } else {
            promptedItemChance_ += promptedItemChanceStep_;
          }
        }
        EventAsset* event = PickFromPool(mainEvents_, true, required, 3);
        if (event == nullptr) {
          event = PickFromPool(fillerEvents_, true, nullptr, 3);
          // Set before SetCurrentEvent, which keeps a 4 it finds unless the event is a question,
          // an expedition or null.
          presentation_ = 4;
        }
        SetCurrentEvent(event);
      } else if (!noBreak && today > expeditionBreakFirstDay_ && IsExpeditionPossible()) {
        SetCurrentEvent(nullptr);
        // Days with a break or a filler event both raise the chance of a main event.
        mainEventChance_ += mainEventChanceStep_;
      } else {
        presentation_ = 4;
        SetCurrentEvent(PickFromPool(fillerEvents_, true, nullptr, 3));
        mainEventChance_ += mainEventChanceStep_;
      }
    }
  }
  if (currentEvent_ != nullptr && runStartActions) currentEvent_->RunStartActions();
}

// Starts at a random index and wraps round once, so each event is tested at most once: with 5
// events and start 3 the order is 3, 4, 0, 1, 2. The first event that passes all tests wins, and
// null means that none did. A picked once event is removed from the pool, so a pick can change the
// pool.
EventAsset* EventManager::PickFromPool(Pool& pool, bool checkConditions, const ItemData* requiredItem, int window) {
  if (pool.empty()) return nullptr;
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  const int day = profile != nullptr ? profile->get_Day() : 1;
  const int count = static_cast<int>(pool.size());
  const int start = engine::Random::Range(0, count);
  for (int k = 0; k < count; ++k) {
    const std::size_t index = static_cast<std::size_t>((start + k) % count);
    EventAsset* event = pool[index];
    const bool itemOk = requiredItem == nullptr || event->GetRequestedCount(requiredItem->get_Id()) > 0;
    // Recent events are skipped before their conditions are evaluated, so they draw no random
    // numbers.
    if (!history_.empty() && !IsNotRecent(window, event)) continue;
    if (checkConditions) {
      // Evaluated even when the item test failed: conditions may draw random numbers.
      const bool available = event->IsAvailable(event, u"", day);
      if (!available || !itemOk) continue;
    } else if (!itemOk) {
      continue;
    }
    if (!event->get_Enabled()) continue;
    // Erasing shifts the indexes, which is harmless only because the function returns right after
    // it.
    if (event->get_Once()) pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    return event;
  }
  return nullptr;
}

// Looks at the newest record and up to window records before it. With 10 records and a window of 3
// it checks indexes 9 to 6, four in all. A negative window turns the check off. Events are
// compared by id, and a record with a null event matches nothing but still takes up a place.
bool EventManager::IsNotRecent(int window, const EventAsset* event) const {
  if (window < 0 || history_.empty()) return true;
  const int newest = static_cast<int>(history_.size()) - 1;
  for (int i = newest; i >= 0 && i >= newest - window; --i) {
    const EventAsset* e = history_[static_cast<std::size_t>(i)].get_Event();
    if (e != nullptr && e->get_Id() == event->get_Id()) return false;
  }
  return true;
}

void EventManager::SetCurrentEvent(EventAsset* event) {
  if (event != nullptr) event->Prepare();
  // The presenter shows the member panel, question overlay or event card from this state.
  if (event == nullptr || event->get_IsExpedition()) {
    presentation_ = 3;
    // A null event leaves currentEvent_ as it was; ResolveCurrentEvent is what clears it.
    if (event != nullptr) currentEvent_ = event;
    return;
  }
  currentEvent_ = event;
  // Order matters: a question is shown as 1 even if the caller asked for 4. A preset 4 then wins
  // over the item test, so a filler event that requests items is still shown as 4. Otherwise
  // events with items get 2 and those without get 4.
  if (event->get_Question()) presentation_ = 1;
  else if (presentation_ == 4) presentation_ = 4;
  else if (event->get_ItemCount() == 0) presentation_ = 4;
  else presentation_ = 2;
}

// Needs nobody away, day 2 or later and at least one expedition event. Without a profile the day
// counts as 1, so the answer is false.
bool EventManager::IsExpeditionPossible() const {
  const EventManager* self = this;
  SessionManager* session = const_cast<EventManager*>(self)->get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  const int day = profile != nullptr ? profile->get_Day() : 1;
  return awayMember_ == nullptr && day >= 2 && !expeditionEvents_.empty();
}

// Mode 1 rules the choice out. So does a current event that is itself an expedition or has a
// send-away action, since two ways to send someone would compete on one day.
bool EventManager::IsExpeditionChoiceOffered() const {
  SessionManager* session = const_cast<EventManager*>(this)->get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  if (profile != nullptr && profile->get_GameDefinition() != nullptr && profile->get_GameDefinition()->get_ModeType() == 1)
    return false;
  bool v = true;
  if (currentEvent_ != nullptr) v = !currentEvent_->get_IsExpedition() && !currentEvent_->HasSendAwayAction();
  if (!IsExpeditionPossible()) return false;
  // On a skipped day the choice needs a current event; on other days having none is enough.
  if (skipToday_) return currentEvent_ != nullptr ? v : false;
  return v;
}

// Works out whether the outcome is positive and whether anything was taken, records the event,
// then lets the event apply its outcome and after-actions. The result is the value of
// ResolveOutcome, or 0 for a null event.
int EventManager::ResolveEvent(EventAsset* event, int day, bool withIntro, bool protectMembers, bool prepareFirst) {
  if (event == nullptr) return 0;
  if (prepareFirst) event->Prepare();
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  ItemCatalogue* catalogue = session != nullptr ? session->get_ObjectRegistry() : nullptr;
  auto lose = [&](std::u16string_view name) {
    if (ItemData* item = catalogue != nullptr ? catalogue->FindByName(name) : nullptr) AddLostItem(item);
  };
  bool positive = false;
  bool changed = false;
  const int n = event->get_ItemCount();
  if (n > 0) {
    // Nothing was offered, so the outcome stays negative. An event that takes what it requests
    // still removes those items, and only the ones actually removed count as lost.
    if (offeredItem_ == nullptr && !offeredSupplyA_ && !offeredSupplyB_) {
      if (event->get_TakeRequested() && profile != nullptr) {
        for (int i = 0; i < n; ++i) {
          const std::u16string name = *event->GetItem(i);
          if (profile->RemoveItem(name, true)) lose(name), changed = true;
        }
      }
    } else if (offeredItem_ != nullptr) {
      const std::u16string offeredId = offeredItem_->get_Id();
      for (int i = 0; i < n; ++i) {
        const std::u16string name = *event->GetItem(i);
        // The outcome turns positive only if the offered item is among the requested ones. It is
        // used up only when the event consumes offers; the other requested items can be taken as
        // well.
        if (name == offeredId) {
          positive = true;
          if (event->get_ConsumeOffered()) {
            lose(offeredId);
            if (profile != nullptr) profile->RemoveItem(offeredId, event->get_RecordConsumed());
            changed = true;
          }
        } else if (event->get_TakeRequested() && profile != nullptr && profile->RemoveItem(name, true)) {
          lose(name);
          changed = true;
        }
      }
    }
    // Supplies change through a delta, not the stock itself: a request for 2 moves a delta of 0 to
    // -2. Both supplies can be offered for the same event.
    if (offeredSupplyA_) {
      supplyADelta_ -= static_cast<float>(event->GetRequestedCount(sim_names::kSupplyAItemName));
      positive = changed = true;
    }
    if (offeredSupplyB_) {
      supplyBDelta_ -= static_cast<float>(event->GetRequestedCount(sim_names::kSupplyBItemName));
      positive = changed = true;
    }
  } else {
    if (event->get_Question()) {
      // Any answer other than 1 counts as declined.
      if (answer_ == 1) {
        if (profile != nullptr) profile->get_RunStatistics().AddAcceptedQuestions(1);
        positive = true;
        ++yesCount_;
      } else {
        if (profile != nullptr) profile->get_RunStatistics().AddDeclinedQuestions(1);
        positive = false;
        ++noCount_;
      }
    } else {
      // An expedition succeeds only if someone is away; an event with neither items nor a question
      // is positive.
      positive = event->get_IsExpedition() ? awayMember_ != nullptr : true;
    }
    changed = false;
    // Without requested items an offer has no meaning. Clearing it here makes the calls below see
    // an empty id and no supplies.
    offeredItem_ = nullptr;
    offeredSupplyA_ = offeredSupplyB_ = false;
  }
  if (IsOrdinaryEvent(event)) history_.emplace_back(event, positive, day, event->get_Once());
  const std::u16string offeredId = offeredItem_ != nullptr ? offeredItem_->get_Id() : std::u16string();
  const int effects =
      event->ResolveOutcome(positive, offeredId, offeredSupplyA_, offeredSupplyB_, changed, withIntro, protectMembers);
  event->RunAfterActions(offeredId);
  // Listed once: an event resolved again while listed must not run its delayed actions twice.
  if (event->HasDelayedActions() &&
      std::find(delayedEvents_.begin(), delayedEvents_.end(), event) == delayedEvents_.end())
    delayedEvents_.push_back(event);
  return effects;
}

// The current event is cleared only after it is resolved. With no current event the result is 0.
int EventManager::ResolveCurrentEvent(int day, bool withIntro) {
  const int count = ResolveEvent(currentEvent_, day, withIntro, false, false);
  currentEvent_ = nullptr;
  return count;
}

// Counts days from the latest record of each listed event: resolved on day 5 and run on day 8
// gives 3. An event leaves the list on the first call that finds nothing pending for it.
int EventManager::RunDelayedActions() {
  const int today = Today();
  int total = 0;
  for (std::size_t i = 0; i < delayedEvents_.size();) {
    EventAsset* event = delayedEvents_[i];
    const EventRecord* record = nullptr;
    // Searches from the newest record, so an event resolved twice counts from its last resolution.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it)
      if (it->get_Event() != nullptr && it->get_Event()->get_Id() == event->get_Id()) {
        record = &*it;
        break;
      }
    // Without a usable day there is nothing to count from, so the event stays listed.
    if (record == nullptr || record->get_Day() < 0) {
      ++i;
      continue;
    }
    const int daysSince = today - record->get_Day();
    if (event->HasPendingDelayed(daysSince)) {
      total += event->RunDelayedActions(daysSince);
      ++i;
    } else {
      delayedEvents_.erase(delayedEvents_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  return total;
}

bool EventManager::RollNightEvent(int nights, int day) {
  const int r = engine::Random::Range(0, 100);
  // The limit itself passes, unlike in the main event roll. With a base of 10, a step of 5 and 3
  // nights, rolls up to 25 let the night event through.
  if (r > nightChanceBase_ + nightChanceStep_ * nights) return false;
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  // Holding the guard item stops the event after a successful roll, and its name is kept in
  // nightGuardItem_, which is saved.
  if (profile != nullptr && profile->HasItem(sim_names::kNightGuardItemName, false)) {
    nightGuardItem_ = sim_names::kNightGuardItemName;
    return false;
  }
  return TriggerNightEvent(day, u"");
}

// An empty id draws from the night pool with conditions and the repeat check; a given id is looked
// up without either test here. The event is resolved at once and does not become the current
// event.
bool EventManager::TriggerNightEvent(int day, std::u16string_view id) {
  EventAsset* event = id.empty() ? PickFromPool(nightEvents_, true, nullptr, 3) : FindInList(nightEvents_, id);
  if (event == nullptr) return false;
  ResolveEvent(event, day, false, false, false);
  return true;
}

void EventManager::TriggerSpecialA() { ResolveEvent(FindEvent(sim_names::kSpecialEventA), Today(), true, false, false); }
void EventManager::TriggerSpecialB() { ResolveEvent(FindEvent(sim_names::kSpecialEventB), Today(), true, false, false); }

// ResolveEvent uses this to keep the two special events and the opening event out of the history.
bool EventManager::IsOrdinaryEvent(const EventAsset* event) {
  if (event == nullptr) return false;
  const std::u16string& id = event->get_Id();
  return id != sim_names::kSpecialEventA && id != sim_names::kSpecialEventB && id != sim_names::kOpeningEvent;
}

// Day logic of one character: the daily update with its countdowns to death, the check
// days, and expeditions (departure, days away, the return with its rolls and items).

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/random.h"
#include "engine/text/format.h"
#include "framework/achievement_store.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/settings_manager.h"
#include "screens/journal/journal_view.h"
#include "simulation/character_registry.h"
#include "simulation/character_stats.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/item_slot.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace {

// Runs one character's day: check days, stat changes, countdowns to death, and expeditions from
// departure to homecoming. SendAway marks the member as away and packs the items. DailyUpdate then
// only counts the days down and reports when they are up, and ReturnFromAway settles survival,
// applies the results and runs the DailyUpdate that the member missed. Both directions share state
// with the session's EventManager, whose away member, texts and report number are read and reset
// during a return. Random draws, limits and day counts come from the CharacterRegistry.
AchievementStore* Achievements() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? &settings->get_Achievements() : nullptr;
}

// Does nothing when there is no settings manager, so callers need no check of their own.
void AddPref(std::u16string_view key) {
  if (AchievementStore* store = Achievements()) store->AddToPref(key, engine::Value(1));
}

// A journal line on the session's presenter (ignored without one).
void Line(SessionManager* session, std::u16string_view text, int kind, int a, int b) {
  if (session == nullptr || text.empty()) return;
  if (JournalView* presenter = session->get_Presenter()) presenter->AddLine(text, kind, a, b, false);
}

std::u16string ItemLine(std::u16string_view sign, std::u16string_view name) {
  return engine::FormatOrRaw(sim_names::kOutcomeFormat, std::u16string(sign), 1, std::u16string(name));
}

// Gives -1 for a name outside the family table, so callers must test the sign before using the
// result as an index.
int FamilyIndex(std::u16string_view name) {
  for (std::size_t i = 0; i < sim_names::kFamilyNames.size(); ++i)
    if (sim_names::kFamilyNames[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

// The first named character gets both bounds shifted by 10, so the default 5 and 8 become 15 and
// 18. With day 12 and a drawn interval of 6, the next check falls on day 18.
int CharacterStats::ScheduleNextCheck(int day) {
  const int s = name_ == sim_names::kCharacterName1 ? 10 : 0;
  const int interval = engine::Random::Range(checkIntervalMin_ + s, checkIntervalMax_ + s);
  nextCheckDay_ = day + interval;
  return interval;
}

// Without a session the value comes from a default-constructed registry, so the countdown still
// starts from a defined number.
void CharacterStats::ResetLowACountdown() {
  SessionManager* session = get_Session();
  lowACountdown_ = session != nullptr ? session->get_Registry().get_LowADays() : CharacterRegistry().get_LowADays();
}

void CharacterStats::ResetAfflictedCountdown() {
  SessionManager* session = get_Session();
  afflictedCountdown_ =
      session != nullptr ? session->get_Registry().get_AfflictedDays() : CharacterRegistry().get_AfflictedDays();
}

void CharacterStats::RollLowDEventCountdown() {
  SessionManager* session = get_Session();
  // Stands in for the session's registry when there is none; it must outlive the reference bound
  // on the next line.
  const CharacterRegistry defaults;
  const CharacterRegistry& t = session != nullptr ? session->get_Registry() : defaults;
  lowDEventCountdown_ = engine::Random::Range(t.get_LowDEventMin(), t.get_LowDEventMax());
}

void CharacterStats::RollLowDDeathCountdown() {
  SessionManager* session = get_Session();
  const CharacterRegistry defaults;
  const CharacterRegistry& t = session != nullptr ? session->get_Registry() : defaults;
  lowDDeathCountdown_ = engine::Random::Range(t.get_LowDDeathMin(), t.get_LowDDeathMax());
}

// Held at the int's end: an event sets the count to any int.
void CharacterStats::CountCheck() {
  checkCount_ = engine::Mathf::AddHeld(checkCount_, 1);
}

// True once the trip's days are used up. The count is not stopped at 0, so further calls go
// negative and still give true.
bool CharacterStats::CountDownAway() { return --daysLeftAway_ <= 0; }

bool CharacterStats::SetDaysLeftAway(int days) {
  // A member at home is left unchanged, and the result tells the caller so. daysAwayTotal_ keeps
  // the length drawn at departure, so the drain after the return does not follow this change.
  if (isAway_) daysLeftAway_ = days;
  return isAway_;
}

// The order matters: check day and day limit first, even for a member who is away, then stat C,
// the countdowns to death, the day's gains and losses, and last the low flags. The countdowns
// therefore work on the flags as they stood before this day's stat changes. The returned argument
// is written only for a member who is away, so the caller must initialise it.
void CharacterStats::DailyUpdate(int day, CharacterRegistry& registry, bool& returned) {
  if (isDead_ || !updatesDaily_) return;
  SessionManager* session = get_Session();
  const bool mode1 = ModeType() == 1;
  const int today = Today();

  if (day >= nextCheckDay_) {
    CountCheck();
    ScheduleNextCheck(day);
    if (!isAway_ && !isInactive_ && session != nullptr) session->SetObjectShown(registry.PickDecor(name_), true);
  }
  // The limit day itself still passes: with a limit of 20 the flag goes up on day 21.
  if (dayLimit_ < day && !isPastDayLimit_ && !isLocked_) isPastDayLimit_ = true, changedDayLimit_ = true;
  if (isAway_) {
    --daysLeftAway_;
    // Only reports that the trip is over; isAway_ stays set until the return is settled. A count
    // of 1 drops to 0 here and gives true. The early exit leaves the four stats untouched while
    // the member is away.
    returned = daysLeftAway_ < 1;
    return;
  }
  if (isInactive_) return;

  // Read before stat A changes; the affliction read here also decides the stat-B gain.
  const bool afflictedAtStart = isAfflicted_;
  // Fixed before low stat C can pull stat A down. With A at 60, a threshold of 50 and a loss of 20
  // below, A falls to 40, yet the day still counts as good and the gain applies.
  const bool goodDay = !afflictedAtStart && (statA_ >= thresholdA_ || isLowA_);

  // Drain levels 0 and 1 let stat C recover; from 2 on, the loss grows with the level, so level 3
  // costs three steps.
  if (drainLevel_ < 2) AddStatC(registry.get_RecoveryC());
  else AddStatC(-drainLevel_ * registry.get_DrainStepC());

  if (statC_ < thresholdC_ || IsStatCCritical()) {
    // The shortfall of C is taken from A: C at 30 with a threshold of 50 lowers A by 20. Death by
    // cause 1 needs both stats at 0.
    AddStatA(statC_ - thresholdC_);
    if (statC_ == 0 && statA_ == 0 && !isDead_) {
      if (!mode1) Kill(1);
    } else {
      changedC_ = true;
    }
  } else if (IsStatCBelowHalfway()) {
    changedC_ = true;
  }

  if (IsCriticalHalfway() || IsCriticalNearLimit()) {
    changedCritical_ = true;
    // The limit itself is survived, since only a count above it kills. In mode 1 the marker is
    // still set but nobody dies, as with the other countdowns here.
    if (criticalCount_ > registry.get_CriticalLimit() && !mode1) Kill(2);
  }

  // Runs only while the flag is up and stat A is at 0; any day that breaks either condition
  // restores the full number of days.
  if (isLowA_ && statA_ == 0) {
    --lowACountdown_;
    // Gives the day back on the day of return, because ReturnFromAway sets returnDay_ before it
    // calls this update.
    if (returnDay_ == today) ++lowACountdown_;
    if (lowACountdown_ <= 0 && !mode1) Kill(3);
    else if (IsLowAWarning()) changedLowA_ = true;
  } else {
    lowACountdown_ = registry.get_LowADays();
  }

  if (!isLocked_ && isLowD_) {
    --lowDEventCountdown_;
    // Testing for exactly 0 raises the event once per spell: the count goes on below 0 and is
    // drawn again only when the flag clears or the character is locked.
    if (lowDEventCountdown_ == 0 && !mode1 && session != nullptr) {
      const int index = FamilyIndex(name_);
      const std::u16string_view id = index >= 0 ? sim_names::kLowDEvents[static_cast<std::size_t>(index)] : u"";
      EventManager& events = session->get_Events();
      if (EventAsset* event = events.FindEvent(id)) events.ResolveEvent(event, today, true, false, false);
    }
    --lowDDeathCountdown_;
    if (lowDDeathCountdown_ > 0 || mode1) {
      if (IsLowDWarning()) changedLowD_ = true;
    } else if (returnDay_ == today || returnDay_ + 1 == today) {
      ++lowDDeathCountdown_;
    } else if (Kill(10) && session != nullptr) {
      session->SetObjectShownByName(name_, false, nullptr);
    }
  } else {
    // Drawn anew on each day without an active spell, so a new spell starts from the values drawn
    // on the last such day.
    lowDEventCountdown_ = engine::Random::Range(registry.get_LowDEventMin(), registry.get_LowDEventMax());
    lowDDeathCountdown_ = engine::Random::Range(registry.get_LowDDeathMin(), registry.get_LowDDeathMax());
  }

  if (isAfflicted_ && statA_ == 0) {
    --afflictedCountdown_;
    if (returnDay_ == today) ++afflictedCountdown_;
    if (afflictedCountdown_ <= 0 && !mode1) Kill(4);
    else if (IsAfflictedWarning()) changedAfflicted_ = true;
  } else {
    afflictedCountdown_ = registry.get_AfflictedDays();
  }

  // Tests the flag rather than the Kill calls, because Kill can refuse. A character who is still
  // alive goes on to the day's stat changes.
  if (isDead_) return;

  if (isLowA_) {
    AddStatA(engine::Random::Range(registry.get_LowALossMin(), registry.get_LowALossMax()));
    // Both losses apply when the character is low and afflicted, each with its own draw.
    if (isAfflicted_) AddStatA(engine::Random::Range(registry.get_AfflictedLossMin(), registry.get_AfflictedLossMax()));
  } else if (isAfflicted_) {
    AddStatA(engine::Random::Range(registry.get_AfflictedLossMin(), registry.get_AfflictedLossMax()));
  } else if (goodDay) {
    AddStatA(engine::Random::Range(registry.get_GainAMin(), registry.get_GainAMax()));
  }
  if (!afflictedAtStart) AddStatB(engine::Random::Range(registry.get_GainBMin(), registry.get_GainBMax()));

  // Each flag follows its stat in both directions and sets its change marker only when it flips,
  // so an unchanged state is not reported again. Reaching the threshold exactly clears the flag. A
  // locked character keeps its flags whatever the stats say.
  if (!isLocked_) {
    if (statD_ < thresholdD_ && !isLowD_) isLowD_ = true, changedLowD_ = true;
    else if (statD_ >= thresholdD_ && isLowD_) isLowD_ = false, changedLowD_ = true;
    if (statB_ < thresholdB_ && !isLowB_) isLowB_ = true, changedLowB_ = true;
    else if (statB_ >= thresholdB_ && isLowB_) isLowB_ = false, changedLowB_ = true;
    if (statA_ < thresholdA_ && !isLowA_) isLowA_ = true, changedLowA_ = true;
    else if (statA_ >= thresholdA_ && isLowA_) isLowA_ = false, changedLowA_ = true;
  }
}

// Ends the trip without a homecoming: no rolls, no results and no return day. The event manager's
// away member is cleared only if it is this character, so another one's trip is not disturbed.
void CharacterStats::LeaveExpedition() {
  if (!isAway_) return;
  if (SessionManager* session = get_Session()) {
    EventManager& events = session->get_Events();
    if (events.get_AwayMember() == this) events.set_AwayMember(nullptr);
  }
  isAway_ = false;
  leftQuietly_ = false;
  daysLeftAway_ = 0;
  daysAwayTotal_ = 0;
}

void CharacterStats::SendAway(int minDays, int maxDays, bool skipReturnEvent, bool safeReturn, bool leftQuietly) {
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  if (profile != nullptr) profile->get_RunStatistics().AddExpeditions(1);
  AddPref(sim_names::kExpeditionsKey);
  if (!leftQuietly && session != nullptr) session->QueueCueAExact(sim_names::kDepartureSound, 999);
  if (session != nullptr) session->get_Events().set_AwayMember(this);
  leftQuietly_ = leftQuietly;
  isAway_ = true;
  skipReturnEvent_ = skipReturnEvent;
  safeReturn_ = safeReturn;
  ++expeditionCount_;
  // An event's trip may be any number of days: held to what a save keeps, so the bound
  // above it has room and the return's sums on the days (the drain, today minus the
  // days) stay inside an int.
  const int lo = std::clamp(minDays, -kMaxSavedCounter, kMaxSavedCounter);
  const int hi = std::clamp(maxDays, -kMaxSavedCounter, kMaxSavedCounter);
  // The total is kept beside the running count because the return needs the full length after the
  // count has reached 0. Adding 1 lets the longest stay itself be drawn.
  daysLeftAway_ = daysAwayTotal_ = engine::Random::Range(lo, hi + 1);
  if (session != nullptr) {
    const std::optional<std::u16string>& text = session->get_Events().get_MemberTextB();
    JournalView* presenter = session->get_Presenter();
    // The departure's own text opens the day's journal (it goes before the first line).
    if (presenter != nullptr && text.has_value() && !text->empty() && *text != sim_names::kSilentMemberText)
      presenter->InsertLineBetween(*text, 11, 2, 0, 0, 1, false);
  }
  // The items packed in the journal's slots go along and leave the shelter.
  if (session != nullptr) {
    ProfileStore* store = session->get_Profile();
    for (const auto& ref : session->get_Presenter()->get_CharacterSlots()) {
      ItemSlot* slot = ref.get();
      const ItemData* item = slot != nullptr ? slot->get_Item() : nullptr;
      if (item == nullptr) continue;
      // The item is recorded and taken out of the profile before the slot is cleared, since the
      // pointer was obtained from that slot.
      AddCarriedItem(item);
      if (store != nullptr) store->RemoveItem(item->get_Id(), false);
      slot->Clear();
    }
  }
  if (!carriedItems_.empty()) itemReportPending_ = true, itemsGained_ = false;
  const int family = FamilyIndex(name_);
  if (family >= 0) AddPref(sim_names::kExpeditionKeys[static_cast<std::size_t>(family)]);
}

// The chance is the mean of stats A, B and D plus a registry draw and the bonus. Stats of 60, 45
// and 75 give 60 before the draw and the bonus. Mode 1 starts from 100, so only a negative bonus
// can make the roll fail. A failed roll is still rescued when the event manager holds a counter.
bool CharacterStats::RollReturnChance(long long bonus) const {
  SessionManager* session = get_Session();
  const CharacterRegistry defaults;
  const CharacterRegistry& t = session != nullptr ? session->get_Registry() : defaults;
  // The base is drawn even for a locked character; only the chance draw is skipped.
  const int base = ModeType() == 1
                       ? 100
                       : (statA_ + statB_ + statD_) / 3 + engine::Random::Range(t.get_ReturnRollMin(), t.get_ReturnRollMax());
  if (isLocked_) return true;
  if (engine::Random::Range(0, 100) < bonus + base) return true;
  return session != nullptr && session->get_Events().HasCounter();
}

// Takes the report number and texts out of the event manager first, so they cannot count for a
// later return. Then come up to three tests: the countdown death, a forced death and the return
// roll. Only a member who passes them gets the return results.
void CharacterStats::ReturnFromAway(bool forced) {
  if (!isAway_) return;
  SessionManager* session = get_Session();
  if (session == nullptr) return;
  EventManager& em = session->get_Events();
  const int today = Today();
  daysLeftAway_ = 0;
  returnDay_ = today;
  em.set_ReturnedMember(this);
  // Wide: the report number is an event's amount, any int, and the names add to it.
  long long bonus = em.get_ReportNumber();
  em.set_ReportNumber(0);
  const std::u16string returnText = em.get_MemberTextA();
  em.set_MemberTextA(u"");
  em.set_MemberTextB(std::nullopt);
  const bool protect = em.HasCounter();
  for (const std::u16string& name : em.get_ReturnBonusNames())
    if (HasCarriedItem(name)) bonus += em.get_ReturnBonusPerName();

  bool died = false;
  // The && chain makes the member roll only when nothing else spares the character. If Kill
  // refuses, died stays false and the later tests still run.
  if (!isLocked_ && em.IsCountdownOver() && !safeReturn_ && !protect && !em.RollMemberChance(bonus))
    died = Kill(9);
  if (!died && forced) {
    Kill(8);
    // Cleared here because a refused Kill leaves a living character, whom the update below would
    // otherwise treat as still travelling.
    isAway_ = false;
    died = true;
  }
  // The roll comes before the safeReturn_ test, so a safe return uses up the same random draws.
  if (!died && !RollReturnChance(bonus) && !safeReturn_) {
    Kill(8);
    isAway_ = false;
    died = true;
  }
  if (!died) ApplyReturnResults(session, returnText);
  // Tests isDead_, not died, because died also covers a failed return in which Kill refused. An
  // event among the results may have killed the member as well.
  if (!isDead_) {
    bool unused = false;
    DailyUpdate(today, session->get_Registry(), unused);
  }
  // Reset only now, because the results read both flags and the item losses still look up the away
  // member.
  safeReturn_ = false;
  leftQuietly_ = false;
  em.set_AwayMember(nullptr);
}

// Step 9 of a return: the member came back alive.
void CharacterStats::ApplyReturnResults(SessionManager* session, const std::u16string& returnText) {
  EventManager& em = session->get_Events();
  ProfileStore* profile = session->get_Profile();
  ItemCatalogue* catalogue = session->get_ObjectRegistry();
  const int today = Today();
  // An empty text falls back to the character's own return keys, the silent marker writes no line,
  // and anything else is shown as it is.
  if (returnText.empty()) {
    std::vector<std::u16string> keys(returnKeys_.begin(), returnKeys_.end());
    Line(session, em.PickTextPool4(keys), 12, 2, 0);
  } else if (returnText != sim_names::kSilentMemberText) {
    Line(session, returnText, 12, 2, 0);
  }

  const std::u16string guard = em.get_NightGuardItem();
  if (!guard.empty() && catalogue != nullptr) {
    if (ItemData* item = catalogue->FindByName(guard)) {
      Line(session, em.PickTextPool7({std::u16string(sim_names::kKeyGuardA), std::u16string(sim_names::kKeyGuardB)}),
           15, 1, 0);
      // The guard entry is cleared only when the profile really gave up the item; otherwise it
      // stays set for a later return.
      if (profile != nullptr && profile->RemoveItem(item->get_Id(), false)) {
        Line(session, ItemLine(sim_names::kMinusText, item->get_Name()), 6, 3, 0);
        em.set_NightGuardItem(u"");
      }
    }
  }
  // A safe return does not advance the countdown at all, since the flag is tested first.
  if (!safeReturn_ && em.AdvanceCountdown()) {
    std::vector<std::u16string> countdown(countdownKeys_.begin(), countdownKeys_.end());
    Line(session, em.PickTextPool4(countdown), 15, 2, 0);
    em.AddTextEntry(em.PickTextPool5(countdown), today, 100);
  }
  // Must be cleared before the results end, or the DailyUpdate that follows would take its away
  // branch and skip the day's stats.
  isAway_ = false;
  if (!skipReturnEvent_) {
    const bool protect = em.HasCounter();
    const int n = em.ResolveEvent(em.PickExpeditionEvent(), today, true, protect, false);
    em.ResolveEvent(em.FindEvent(sim_names::kReturnEvent), today, true, protect, false);
    if (n == 0) {
      std::vector<std::u16string> fallback(fallbackKeys_.begin(), fallbackKeys_.end());
      Line(session, em.PickTextPool6(fallback), 15, 2, 0);
    }
  }
  skipReturnEvent_ = false;
  // The events just resolved can kill the member, who then brings nothing home and is not counted
  // as a return.
  if (isDead_) return;

  if (!leftQuietly_) session->QueueCueBExact(sim_names::kReturnSound, 999);
  if (!safeReturn_) {
    AddStatB(engine::Random::Range(em.get_ReturnDeltaMin(), em.get_ReturnDeltaMax()));
    const bool guarded = HasCarriedItem(sim_names::kGuardItemName);
    // Asks whether the fixed event day falls on or after the departure: back on day 40 after 6
    // days, an event day of 34 or later selects chance A, and 33 selects chance B.
    const int chance = em.get_FixedEventDay() >= today - daysAwayTotal_ ? em.get_ReturnChanceA() : em.get_ReturnChanceB();
    const CharacterRegistry& t = session->get_Registry();
    // The guard item makes the chance 0, which no draw can fall below, while the draw itself still
    // takes place. A member already low on A is spared the injury.
    if (engine::Random::Range(0, 100) < (guarded ? 0 : chance) && !isLowA_) {
      // The settings are amounts of loss, so negating them swaps their order: 10 and 20 become -10
      // and -20, and min and max restore an ascending range.
      const int a = -t.get_ReturnInjuryMin(), b = -t.get_ReturnInjuryMax();
      AddStatA(engine::Random::Range(std::min(a, b), std::max(a, b)));
      // An injury that brings stat A to 0 leaves 15 instead.
      if (statA_ == 0) statA_ = 15;
    }
    // The length of the trip becomes the drain, and the DailyUpdate that follows uses it at once.
    // With a threshold of 50, a step of 2 and 6 days away, C goes from 50 to 38 and A loses 12.
    drainLevel_ = daysAwayTotal_;
    statC_ = thresholdC_;
  }
  criticalCount_ = 0;

  // Runs backwards so that removing the current entry does not shift those still to be visited.
  for (std::size_t i = carriedItems_.size(); i-- > 0;) {
    // A loss can take two carried copies (the one lost and the one TakeItem finds), so an
    // index past the shortened list is skipped rather than read.
    if (i >= carriedItems_.size()) continue;
    const std::u16string id = carriedItems_[i];
    // Drawn before the other conditions, so every entry visited uses one draw whether or not it
    // can be lost.
    const int draw = engine::Random::Range(0, 100);
    ItemData* item = catalogue != nullptr ? catalogue->FindByName(id) : nullptr;
    if (draw < em.get_ReturnItemChance() && item != nullptr && profile != nullptr && !profile->HasItem(id, false)) {
      if (CharacterStats* away = em.get_AwayMember()) away->RemoveCarriedItem(id);
      if (profile->TakeItem(id)) profile->AddItemCount(id, 1);
      Line(session, em.PickTextPool4({std::u16string(sim_names::kKeyLostItem), id}), 14, 1, 0);
      Line(session, ItemLine(sim_names::kMinusText, item->get_Name()), 6, 3, 0);
    }
  }
  if (!carriedItems_.empty()) {
    for (const std::u16string& id : carriedItems_) {
      ItemData* item = catalogue != nullptr ? catalogue->FindByName(id) : nullptr;
      // An id the profile already holds is passed over, and the clearing below drops it without a
      // journal line.
      if (item == nullptr || profile == nullptr || profile->HasItem(id, false)) continue;
      profile->AddItem(id, 1, false);
      // Placed after the return's lines (kind 12) rather than at the end of the day's text.
      if (JournalView* presenter = session->get_Presenter())
        presenter->InsertLineBetween(ItemLine(sim_names::kPlusText, item->get_Name()), 6, 0,
                                     static_cast<int>(sim_names::kOutcomeSeparator.size()), 12, 1, false);
    }
    ClearCarriedItems();
  }
  if (profile != nullptr) profile->get_RunStatistics().AddReturns(1);
}

/*
 * Fills the event pools with private copies of the loaded assets, then serves lookups that can
 * also remove what they find. Scheduling by id runs through such a lookup, so pools must be filled
 * first; the event found joins the queue with a due day set on it. The pools and the queue hold
 * plain pointers into one owning list, which is why an event can leave a pool and still be used.
 * The current day, the profile and the answer notification are reached through a cached session
 * link that may be empty, so callers here handle null.
 */
#include "simulation/event_manager.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/random.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "framework/localization_table.h"
#include "framework/profile_store.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "simulation/event_asset.h"
#include "simulation/s_difficulty_data.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "simulation/text_variant_pool.h"

EventManager::EventManager() {
  // The four family names take slots 0 to 3 and the fixed keys 4 to 6, filling all seven pairs.
  for (std::size_t i = 0; i < 4; ++i)
    keyPairs_[i] = {std::u16string(sim_names::kFamilyNames[i]), u"entry_member"};
  keyPairs_[4] = {u"entry_supplies", u"entry_shared"};
  keyPairs_[5] = {u"entry_items", u"entry_shared"};
  keyPairs_[6] = {u"entry_event", u"entry_shared"};
  mainEventChance_ = mainEventChanceReset_;
}

// Defined here because the header only forward-declares EventAsset, and destroying the owning
// pointers needs the complete type.
EventManager::~EventManager() = default;

// [SECTION] journal start and the session link

SessionManager* EventManager::get_Session() {
  // The locator is asked only while the cached link is empty. The result can still be null, and
  // then the next call asks again.
  if (SessionManager* session = session_.get()) return session;
  SessionManager* found = ServiceLocator::Get<SessionManager>();
  session_ = found;
  return session_.get();
}

void EventManager::AddEvents(int category, const std::vector<std::shared_ptr<EventAsset>>& assets, bool reset) {
  Pool* pool = nullptr;
  switch (category) {
    case kScenario: pool = &scenarioEvents_; break;
    case kMain: pool = &mainEvents_; break;
    case kKeyed: pool = &keyedEvents_; break;
    case kNight: pool = &nightEvents_; break;
    case kExpedition: pool = &expeditionEvents_; break;
    case kFiller: pool = &fillerEvents_; break;
    // A category without a pool, such as 3, adds nothing.
    default: return;
  }
  for (const auto& asset : assets) {
    if (asset == nullptr) continue;
    // The journal's own copy: nothing this game does reaches the shared asset.
    owned_.push_back(std::make_unique<EventAsset>(*asset));
    // The pointer stays valid as the owning list grows, since only the unique_ptr moves, not the
    // event it points to.
    EventAsset* copy = owned_.back().get();
    if (reset) copy->ResetWorkLists();
    pool->push_back(copy);
  }
}

// AddEvents appends, so this expects a manager whose pools are still empty. The scenario pool is
// filled only when the profile names an extra folder.
void EventManager::StartNewJournal() {
  using engine::Resources;
  AddEvents(kKeyed, Resources::LoadAll<EventAsset>(sim_names::kKeyedEventsFolder), true);
  AddEvents(kMain, Resources::LoadAll<EventAsset>(sim_names::kMainEventsFolder), true);
  AddEvents(kExpedition, Resources::LoadAll<EventAsset>(sim_names::kExpeditionEventsFolder), false);
  AddEvents(kFiller, Resources::LoadAll<EventAsset>(sim_names::kFillerEventsFolder), false);
  AddEvents(kNight, Resources::LoadAll<EventAsset>(sim_names::kNightEventsFolder), false);
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  if (profile != nullptr && !profile->get_ExtraEventsFolder().empty())
    AddEvents(kScenario, Resources::LoadAll<EventAsset>(engine::ToUtf8(profile->get_ExtraEventsFolder())), true);
  // These values are rolled only for a new game; when a saved one is continued they are left as
  // they are. Without a profile only the fixed day is rolled, and the chances keep their defaults.
  if (profile == nullptr || !profile->get_ContinueSaved()) {
    fixedEventDay_ = engine::Random::Range(fixedEventMinDay_, fixedEventMaxDay_);
    if (profile != nullptr) {
      returnChanceA_ = profile->GetDifficultyData().get_RecentChance().GetRandom();
      returnChanceB_ = profile->GetDifficultyData().get_LaterChance().GetRandom();
      countdownStartChanceStep_ = profile->GetDifficultyData().get_ChanceStep().GetRandom();
      returnItemChance_ = profile->GetDifficultyData().get_ItemChance().GetRandom();
    }
  }
  if (session != nullptr) Subscribe(session);
}

void EventManager::Subscribe(SessionManager* session) {
  // Keeps a repeated call from adding the listeners twice, which would run each trigger more than
  // once per signal.
  if (subscribed_) return;
  subscribed_ = true;
  session->get_DayComposed().AddListener(this, &EventManager::TriggerSpecialA);
  session->get_DayEnding().AddListener(this, &EventManager::TriggerSpecialB);
  session->get_Released().AddListener(this, &EventManager::ClearSessionCache);
}

// Runs when the session signals its release; the next get_Session then goes back to the locator.
void EventManager::ClearSessionCache() { session_.reset(); }

void EventManager::RestoreCurrentEvent() {
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  // Passes the stored event through its own setter again, so the current event must already be in
  // place when this is called.
  if (profile != nullptr && profile->get_ContinueSaved()) SetCurrentEvent(currentEvent_);
}

void EventManager::ResetDay() {
  presentation_ = 0;
  // Zero also re-arms SetAnswer, which signals only on the change from no answer to a first one.
  answer_ = 0;
  offeredItem_ = nullptr;
  offeredSupplyA_ = offeredSupplyB_ = false;
  chosenMember_ = nullptr;
}

int EventManager::Today() {
  SessionManager* session = get_Session();
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  // Without a profile the day counts as 1.
  return profile != nullptr ? profile->get_Day() : 1;
}

// [SECTION] lookups

EventAsset* EventManager::FindAndTake(Pool& list, std::u16string_view id) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    EventAsset* event = *it;
    if (event->get_Id() != id) continue;
    // Only one-time events leave the list; others stay and can be found again. The iterator is
    // invalid after the erase, so the loop must end here, while the event itself lives on in the
    // owning list.
    if (event->get_Once()) list.erase(it);
    return event;
  }
  return nullptr;
}

EventAsset* EventManager::FindInList(const Pool& list, std::u16string_view id) {
  for (EventAsset* event : list)
    if (event->get_Id() == id) return event;
  return nullptr;
}

EventAsset* EventManager::FindInPool(Pool& pool, int category, std::u16string_view id) {
  EventAsset* event = FindAndTake(pool, id);
  if (event != nullptr) event->set_Category(category);
  return event;
}

// The pool order decides which event wins when two pools share an id. This is more than a query: a
// one-time event found here is gone from its pool, and the event is stamped with that pool's
// category.
EventAsset* EventManager::FindEvent(std::u16string_view id) {
  if (EventAsset* e = FindInPool(scenarioEvents_, kScenario, id)) return e;
  if (EventAsset* e = FindInPool(keyedEvents_, kKeyed, id)) return e;
  if (EventAsset* e = FindInPool(mainEvents_, kMain, id)) return e;
  if (EventAsset* e = FindInPool(fillerEvents_, kFiller, id)) return e;
  if (EventAsset* e = FindInPool(expeditionEvents_, kExpedition, id)) return e;
  return FindInPool(nightEvents_, kNight, id);
}

// The first tag is required, while an empty second or third one matches anything. Unlike
// FindAndTake, a match is removed even if it is not a one-time event, and its category is not
// stamped.
EventAsset* EventManager::TakeByTags(Pool& list, std::u16string_view tag1, std::u16string_view tag2,
                                     std::u16string_view tag3) {
  if (tag1.empty()) return nullptr;
  for (auto it = list.begin(); it != list.end(); ++it) {
    EventAsset* e = *it;
    if (e->HasTag(tag1) && (tag2.empty() || e->HasTag(tag2)) && (tag3.empty() || e->HasTag(tag3))) {
      list.erase(it);
      return e;
    }
  }
  return nullptr;
}

EventAsset* EventManager::FindByTags(std::u16string_view tag1, std::u16string_view tag2, std::u16string_view tag3) {
  for (Pool* pool : {&scenarioEvents_, &keyedEvents_, &mainEvents_, &fillerEvents_, &expeditionEvents_, &nightEvents_})
    if (EventAsset* e = TakeByTags(*pool, tag1, tag2, tag3)) return e;
  return nullptr;
}

EventAsset* EventManager::FindScheduled(std::u16string_view id) const { return FindInList(scheduledEvents_, id); }

// The first record with this id decides. False can mean a negative outcome or no record at all;
// IsInHistory tells the two apart.
bool EventManager::GetHistoryOutcome(std::u16string_view id) const {
  for (const EventRecord& r : history_)
    if (r.get_Event() != nullptr && r.get_Event()->get_Id() == id) return r.get_Positive();
  return false;
}

bool EventManager::IsInHistory(std::u16string_view id) const {
  return std::any_of(history_.begin(), history_.end(),
                     [&](const EventRecord& r) { return r.get_Event() != nullptr && r.get_Event()->get_Id() == id; });
}

std::vector<std::u16string> EventManager::IdsOf(const Pool& pool) {
  std::vector<std::u16string> ids;
  for (const EventAsset* e : pool) ids.push_back(e->get_Id());
  return ids;
}

// [SECTION] scheduling

int EventManager::DayAfter(int day, long long days) {
  return engine::Mathf::AddHeld(day, days);
}

// A day of 0 or more is used as given. A negative one derives the day from today: on day 10 an
// event repeating every 3 days is due on day 13, and one that does not repeat is due on day 10.
// The day is stored on the event itself, so two queue entries for the same event share the day set
// last.
bool EventManager::Schedule(EventAsset* event, int day) {
  if (event == nullptr) return false;
  scheduledEvents_.push_back(event);
  if (day >= 0) event->set_NextDay(day);
  else event->set_NextDay(DayAfter(Today(), event->get_Repeats() ? event->get_RepeatDays() : 0));
  return true;
}

bool EventManager::ScheduleById(std::u16string_view id, int day) {
  if (id.empty()) return false;
  // A one-time event is taken from its pool here, so a second call finds it only if another copy
  // has the same id. An unknown id arrives as null and gives false.
  return Schedule(FindEvent(id), day);
}

bool EventManager::ScheduleByIdWithPriority(std::u16string_view id, int day, int priority) {
  if (id.empty()) return false;
  EventAsset* event = FindEvent(id);
  if (event != nullptr) event->set_Priority(priority);
  return Schedule(event, day);
}

// Removes the first matching entry only, and does not put a one-time event back into its pool.
bool EventManager::Unschedule(std::u16string_view id) {
  auto it = std::find_if(scheduledEvents_.begin(), scheduledEvents_.end(),
                         [&](const EventAsset* e) { return e->get_Id() == id; });
  if (it == scheduledEvents_.end()) return false;
  scheduledEvents_.erase(it);
  return true;
}

// The two days are rolled independently, so the events may share a day or come in either order.
void EventManager::ScheduleOpeningStory() {
  ScheduleById(sim_names::kOpeningStoryEvent1, engine::Random::Range(openingStoryMinDay_, openingStoryMaxDay_));
  ScheduleById(sim_names::kOpeningStoryEvent2, engine::Random::Range(openingStoryMinDay_, openingStoryMaxDay_));
}

// [SECTION] countdown

void EventManager::StartCountdown() { StartCountdownWith(engine::Random::Range(countdownMin_, countdownMax_)); }

// Replaces whatever was left of a running countdown.
void EventManager::StartCountdownWith(int days) {
  countdownActive_ = true;
  countdown_ = days;
}

// Returns whether a countdown is running after the call. Each failed roll raises the chance for
// the next call: with the default 0 and step 15, the first call cannot start one, the second needs
// a roll below 15 and the third below 30.
bool EventManager::AdvanceCountdown() {
  if (countdownActive_) {
    countdown_ -= countdownStep_;
    return true;
  }
  if (engine::Random::Range(0, 100) < countdownStartChance_) {
    StartCountdown();
    return true;
  }
  countdownStartChance_ += countdownStartChanceStep_;
  return false;
}

void EventManager::TickCountdown() {
  if (!countdownActive_ || countdown_ - 1 < 0) return;
  --countdown_;
  // Reached only on the step from 1 to 0, and later ticks return early, so ticking does not queue
  // the event again. The -1 lets Schedule work out the day from today.
  if (countdown_ == 0) ScheduleById(sim_names::kCountdownEvent, -1);
}

bool EventManager::RollMemberChance(long long bonus) const {
  // With the default chance of 25, a bonus of 10 passes on rolls below 35. A total of 0 or less
  // cannot pass.
  return engine::Random::Range(0, 100) < memberRollChance_ + bonus;
}

// [SECTION] text entries

void EventManager::AddTextEntry(std::u16string_view key, int day, int priority) {
  if (key.empty()) return;
  // The size before the insert serves as a zero-based index. Slots 0, 1 and 2 hold index, day and
  // priority as text, and GetTextEntries and GetEntryDay rely on that order.
  const std::u16string index = engine::ToText16(static_cast<int>(textEntries_.size()));
  const std::u16string dayText = engine::ToText16(day);
  const std::u16string priorityText = engine::ToText16(priority);
  textEntries_.emplace_back(std::u16string(key), &index, &dayText, &priorityText);
}

// The order of steps matters: sort by priority, cut, then restore the order of entry. With
// priorities 5, 1, 3 and a max of 2, entries 1 and 2 remain and come back in that order. Lower
// numbers are kept first, and a max of 0 or less keeps everything.
std::vector<TextVariant> EventManager::GetTextEntries(int max, bool sortByPriority, bool sortByIndex) const {
  std::vector<TextVariant> out = textEntries_;
  auto number = [](const TextVariant& v, int i) {
    const std::u16string* t = v.GetText(i);
    // A missing or unreadable number counts as 0.
    return t != nullptr ? engine::TryParseInt(*t).value_or(0) : 0;
  };
  if (sortByPriority)
    std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return number(a, 2) < number(b, 2); });
  if (max > 0 && max < static_cast<int>(out.size())) out.resize(static_cast<std::size_t>(max));
  if (sortByIndex)
    std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return number(a, 0) < number(b, 0); });
  return out;
}

std::u16string EventManager::LocalizeEntryKey(const TextVariant* entry) {
  if (entry == nullptr) return {};
  SettingsManager* settings = SettingsManager::Instance();
  // Falls back to the raw key when there are no settings to translate with.
  return settings != nullptr ? settings->get_Localization().GetText(entry->get_Key()) : entry->get_Key();
}

std::optional<std::u16string> EventManager::GetEntryDay(const TextVariant* entry) {
  if (entry == nullptr) return std::nullopt;
  const std::u16string* day = entry->GetText(1);
  if (day == nullptr) return std::nullopt;
  return *day;
}

void EventManager::set_TextPool(int index, std::shared_ptr<TextVariantPool> pool) {
  // An index outside the seven slots is ignored.
  if (index >= 0 && index < static_cast<int>(textPools_.size())) textPools_[static_cast<std::size_t>(index)] = std::move(pool);
}

std::u16string EventManager::PickFromFirstTextPool(const std::vector<std::u16string>& names, bool localize) const {
  if (textPools_[0] == nullptr) return {};
  return textPools_[0]->Pick(&names, u"", nullptr, localize);
}

std::u16string EventManager::PickFromPool(int poolIndex, const std::vector<std::u16string>& keys) const {
  // The index is not checked. The callers in the header pass 3 to 6, one less than the number in
  // their names.
  const auto& pool = textPools_[static_cast<std::size_t>(poolIndex)];
  if (pool == nullptr) return {};
  return pool->Pick(nullptr, u"", &keys, false);
}

// Uses the same slot as PickTextPool5, but hands the keys over as the first argument of Pick
// instead of the third.
std::u16string EventManager::ComposeFromKeys(const std::vector<std::u16string>& keys) const {
  const auto& pool = textPools_[4];
  if (pool == nullptr) return {};
  return pool->Pick(&keys, u"", nullptr, false);
}

// [SECTION] outcome tracking, counter and session values

void EventManager::ClearOutcomeTracking() {
  gainedItems_.clear();
  lostItems_.clear();
  supplyADelta_ = supplyBDelta_ = 0.0f;
}

void EventManager::AddToCounter(int n) {
  // Summed wide: an event's amount may be any int.
  counter_ = static_cast<int>(std::clamp(static_cast<long long>(counter_) + n, 0LL, 99LL));
}

// Reports the state before any consumption, so taking the last one returns true and leaves 0.
bool EventManager::TakeCounter(bool consume) {
  const bool had = counter_ > 0;
  if (counter_ >= 1 && consume) --counter_;
  return had;
}

void EventManager::IncrementVariable(std::u16string_view key) {
  const std::u16string k(key);
  // A missing key starts at 0, so its first increment gives 1. It also means the Find below cannot
  // come back null.
  if (!sessionVariables_.contains(k)) sessionVariables_.insert_or_assign(k, engine::Value(0));
  engine::Value* v = sessionVariables_.Find(k);
  // Held at the int's end: an event or a save may leave the value there.
  if (v->Is<int>()) *v = engine::Value(engine::Mathf::AddHeld(v->AsInt(), 1));
}

void EventManager::DecrementVariable(std::u16string_view key) {
  const std::u16string k(key);
  if (!sessionVariables_.contains(k)) sessionVariables_.insert_or_assign(k, engine::Value(0));
  engine::Value* v = sessionVariables_.Find(k);
  // Values of other types are left unchanged. A new key ends at -1, as there is no lower bound at
  // zero.
  if (v->Is<int>()) *v = engine::Value(engine::Mathf::AddHeld(v->AsInt(), -1));
}

// [SECTION] finale flags and the answer

bool EventManager::SetFinaleA(int value) {
  // The finales exclude one another: the first one set blocks the others here. Setting the same
  // one again is allowed and replaces its value. The plain flag setters skip this check.
  if (finaleB_ || finaleC_) return false;
  finaleA_ = true;
  finaleValue_ = value;
  return true;
}

bool EventManager::SetFinaleB(int value) {
  if (finaleC_ || finaleA_) return false;
  finaleB_ = true;
  finaleValue_ = value;
  return true;
}

void EventManager::SetAnswer(int value) {
  // Signals only when a first answer is given; changing it from 1 to 2 stays silent. The signal
  // goes out before the value is stored, so a listener reading the answer still sees 0.
  if (answer_ == 0 && value != 0)
    if (SessionManager* session = get_Session()) session->get_ChoicePromptHidden().Invoke();
  answer_ = value;
}

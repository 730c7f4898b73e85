/*
 * Decides whether an event can happen on a given day, prepares its working lists, runs its actions
 * and reports their effects in the journal. Prepare comes before a resolution: it copies the
 * authored lists, lets the setup commands extend the copies and then counts the requested items.
 * The run methods walk an action list in order and tell each action whether an earlier one took
 * effect. Supply changes and lost or gained items are read from the session's event manager, which
 * ComposeSummary turns into lines and then clears.
 */
#include "simulation/event_asset.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/json_read.h"
#include "engine/math/mathf.h"
#include "engine/random.h"
#include "engine/text/format.h"
#include "engine/text/utf16.h"
#include "framework/localization_table.h"
#include "framework/profile_store.h"
#include "framework/service_locator.h"
#include "screens/journal/journal_view.h"
#include "simulation/event_manager.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "world/character/item_catalogue.h"

namespace {

// The list must not be empty, since there would be no valid index to return; callers check first.
// The upper bound has to be exclusive: three entries need indices 0 to 2.
const std::u16string& RandomOf(const std::vector<std::u16string>& list) {
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// Without a session the day comes from the global profile store, and without a profile it is day
// 1.
int Today(SessionManager* session) {
  ProfileStore* profile = session != nullptr ? session->get_Profile() : ProfileStore::Instance();
  return profile != nullptr ? profile->get_Day() : 1;
}

// Empty text, a missing session or a missing presenter drops the line silently, so the effects of
// an action never depend on the journal being there.
void AddJournalLine(std::u16string_view text, int kind, int a, int b) {
  if (text.empty()) return;
  if (SessionManager* session = EventAsset::get_Session())
    if (JournalView* presenter = session->get_Presenter()) presenter->AddLine(text, kind, a, b, false);
}

}  // namespace

EventAsset::EventAsset() = default;
// Copies the run-time state too, such as nextDay_ and the working lists, not just the authored
// fields.
EventAsset::EventAsset(const EventAsset& other) = default;

SessionManager* EventAsset::get_Session() {
  // One cached reference serves all events. The result can be null, so callers test it.
  static engine::Ref<SessionManager> cache;
  return ServiceLocator::GetCached(cache);
}

// [SECTION] availability

bool EventAsset::IsAvailable(const EventAsset* context, std::u16string_view text, int day) const {
  // Both ends of the window are inclusive.
  if (day < firstDay_ || day > lastDay_) return false;
  // Zero means no next day is set. After SetNextDay(10) with repeatDays_ 5, day 14 is refused and
  // day 15 is allowed.
  if (nextDay_ != 0 && nextDay_ > day) return false;
  if (expedition_) {
    SessionManager* session = get_Session();
    if (session != nullptr && session->get_Events().HasAwayMember()) return false;
  }
  // The event passes when every required condition holds and, if there are optional ones, at least
  // one of them holds. For example, required true, optional false, optional true moves the result
  // through 1, 0 and 1.
  int result = -1;  // unset
  bool sawOptional = false;
  for (const EventCondition& c : conditions_) {
    const bool b = c.Evaluate(context, text, false);
    if (result < 0) result = b ? 1 : 0;
    if (c.get_Required()) {
      // One failed required condition settles the answer, whatever the optional ones gave so far.
      if (!b) return false;
      continue;
    }
    // The first optional condition can only lower the result; later ones raise it.
    if (!sawOptional) {
      sawOptional = true;
      if (!b) result = 0;
    } else if (b) {
      result = 1;
    }
  }
  // With no conditions the result is still -1, which counts as available.
  return result != 0;
}

// Applies the same day tests as IsAvailable, without the expedition check or the conditions. Keep
// the two in step.
bool EventAsset::IsInDayWindow(int day) const {
  return firstDay_ <= day && day <= lastDay_ && (nextDay_ == 0 || nextDay_ <= day);
}

// An event with a window of days 3 to 8 is past it from day 9. One that does not repeat also
// expires once its next day has gone by: with nextDay_ 5, that holds from day 6. A repeating event
// can only expire through its window.
bool EventAsset::IsExpired(int day) const {
  if (!expires_) return false;
  if (day > firstDay_ && day > lastDay_) return true;
  return repeatDays_ <= 0 && nextDay_ < day;
}

// [SECTION] preparation

void EventAsset::RebuildWorkLists() {
  introWork_ = introTexts_;
  // Tells a list that was built and is empty from one that was never built, which PickText would
  // fill on demand.
  introWorkMade_ = true;
  requestedWork_ = requestedItems_;
  positiveWork_ = positiveActions_;
}

// Restores the working lists without rolling delayed days or running commands. Requests and offers
// that commands added earlier are therefore gone afterwards.
void EventAsset::ResetWorkLists() {
  RebuildWorkLists();
  RecountItems();
}

void EventAsset::Prepare() {
  // Must come before the commands: they work on this event, and rebuilding later would wipe what
  // they added to the copies.
  RebuildWorkLists();
  for (EventAction& action : delayedActions_) action.PrepareRoll();
  for (const EventSetupCommand& command : commands_) command.Run(*this);
  // Offers draw new requests at every preparation, so their table is rebuilt with them.
  if (!commands_.empty()) itemTable_.clear();
  // Counts last, so that requests added by the commands are included.
  RecountItems();
}

void EventAsset::RecountItems() {
  // A table that is already filled is kept unless recountItems_ is set. Code that changes the
  // requests must therefore clear the table or rely on that flag.
  if (recountItems_) itemTable_.clear();
  if (!itemTable_.empty()) return;
  for (const std::u16string& name : requestedWork_) {
    // A linear search keeps the order of first appearance: requests a, b, a become a with 2, then
    // b with 1.
    auto it = std::find_if(itemTable_.begin(), itemTable_.end(), [&](const auto& e) { return e.first == name; });
    if (it == itemTable_.end()) itemTable_.emplace_back(name, 1);
    else ++it->second;
  }
}

// [SECTION] item table

const std::u16string* EventAsset::GetItem(int i) const {
  // The returned pointer refers into the table, so it is valid only until the table is next
  // changed.
  if (i < 0 || i >= static_cast<int>(itemTable_.size())) return nullptr;
  return &itemTable_[static_cast<std::size_t>(i)].first;
}

int EventAsset::GetRequestedCount(std::u16string_view name) const {
  for (const auto& e : itemTable_)
    if (e.first == name) return e.second;
  return 0;
}

// Adds an id at most once, so counts above 1 come from duplicates in the authored list. The item
// table is not updated here.
void EventAsset::AddRequestedId(std::u16string_view id) {
  if (std::find(requestedWork_.begin(), requestedWork_.end(), id) == requestedWork_.end())
    requestedWork_.emplace_back(id);
}

void EventAsset::AddRequestedItem(const ItemData* item) {
  if (item != nullptr) AddRequestedId(item->get_Id());
}

// [SECTION] texts and tags

std::u16string EventAsset::PickText(bool localize) {
  // Lets an event that was never prepared still give a text.
  if (!introWorkMade_) introWork_ = introTexts_, introWorkMade_ = true;
  if (introWork_.empty()) return {};
  // Draws anew on each call, so two calls for the same event can give different lines.
  const std::u16string& text = RandomOf(introWork_);
  return localize ? LocalizationTable::Lookup(text) : text;
}

std::u16string EventAsset::PickOutcomeKey(bool positive) const {
  const auto& list = positive ? positiveKeys_ : negativeKeys_;
  return list.empty() ? std::u16string() : RandomOf(list);
}

std::u16string EventAsset::PickCaption() const { return captions_.empty() ? std::u16string() : RandomOf(captions_); }

std::u16string EventAsset::PickEntryName() const {
  return entryNames_.empty() ? std::u16string() : RandomOf(entryNames_);
}

// Compares exactly. An unfilled tag slot holds an empty string, so pass a tag that is not empty.
bool EventAsset::HasTag(std::u16string_view tag) const {
  return std::any_of(tags_.begin(), tags_.end(), [&](const std::u16string& t) { return t == tag; });
}

// [SECTION] actions and outcomes

int EventAsset::RunStartActions() {
  // Conditions are tested right before each action, not all up front, so an earlier action's
  // effect can decide whether a later one runs. No outcome lines are written here.
  int count = 0;
  for (EventAction& action : startActions_)
    if (action.ConditionsMet(this, u"", false) && action.Execute(count > 0, false)) ++count;
  return count;
}

// Works like RunStartActions, but the conditions also see the given text.
int EventAsset::RunAfterActions(std::u16string_view text) {
  int count = 0;
  for (EventAction& action : afterActions_)
    if (action.ConditionsMet(this, text, false) && action.Execute(count > 0, false)) ++count;
  return count;
}

int EventAsset::ResolveOutcome(bool positive, std::u16string_view text, bool supplyA, bool supplyB, bool changed,
                               bool withIntro, bool protectMembers) {
  // A named item wins over the supply flags, and supply B wins if both flags are set. The
  // conditions then see supplies as if they were an offered item.
  std::u16string offered(text);
  if (offered.empty()) {
    if (supplyB) offered = sim_names::kSupplyBItemName;
    else if (supplyA) offered = sim_names::kSupplyAItemName;
  }
  AddOutcomeEntry(positive);
  OutcomeCounters counters;
  // Covers an event resolved without preparation by falling back to the authored actions. The
  // negative list has no working copy and runs directly.
  if (positive && positiveWork_.empty() && !positiveActions_.empty()) positiveWork_ = positiveActions_;
  std::vector<EventAction>& list = positive ? positiveWork_ : negativeActions_;
  // The loop holds a reference into the list, so nothing that an action triggers may add to or
  // rebuild that same list.
  for (EventAction& action : list)
    if (action.ConditionsMet(this, offered, changed) && action.Execute(counters.effects > 0, protectMembers))
      ComposeActionLines(action, withIntro, counters);
  // Writes whatever tracked changes the actions' own lines have not already reported and cleared.
  ComposeSummary();
  return counters.effects;
}

int EventAsset::RunDelayedActions(int daysSince) {
  OutcomeCounters counters;
  // The day must match exactly: an action with roll 3 runs only in the call for day 3, and a
  // skipped day is not caught up.
  for (EventAction& action : delayedActions_)
    if (action.get_Roll() == daysSince && action.ConditionsMet(this, u"", false) &&
        action.Execute(counters.effects > 0, false))
      ComposeActionLines(action, false, counters);
  ComposeSummary();
  return counters.effects;
}

// The current day still counts as pending: a roll of 3 gives true for days 0 to 3 and false from
// day 4.
bool EventAsset::HasPendingDelayed(int daysSince) const {
  return std::any_of(delayedActions_.begin(), delayedActions_.end(),
                     [&](const EventAction& a) { return a.get_Roll() >= daysSince; });
}

int EventAsset::GetDelayedDay(int i) const {
  if (i < 0 || i >= static_cast<int>(delayedActions_.size())) return -1;
  return delayedActions_[static_cast<std::size_t>(i)].get_Roll();
}

// Replaces the rolled day until the next Prepare, which rolls every delayed action again.
bool EventAsset::SetDelayedDay(int i, int value) {
  if (i < 0 || i >= static_cast<int>(delayedActions_.size())) return false;
  delayedActions_[static_cast<std::size_t>(i)].set_Roll(value);
  return true;
}

// Looks at the authored lists, so actions that setup commands added to the positive working list
// are not considered.
bool EventAsset::HasSendAwayAction() const {
  auto sends = [](const EventAction& a) { return a.get_Kind() == EventActionKind::SendAway; };
  return std::any_of(positiveActions_.begin(), positiveActions_.end(), sends) ||
         std::any_of(negativeActions_.begin(), negativeActions_.end(), sends);
}

void EventAsset::AddOutcomeEntry(bool positive) {
  // Events with priority zero or below leave no text entry; AddActionEntry follows the same rule.
  if (priority_ <= 0) return;
  if (SessionManager* session = get_Session())
    session->get_Events().AddTextEntry(PickOutcomeKey(positive), Today(session), priority_);
}

void EventAsset::AddActionEntry(const EventAction& action) {
  if (priority_ <= 0) return;
  if (SessionManager* session = get_Session())
    session->get_Events().AddTextEntry(action.get_NoteKey(), Today(session), priority_);
}

// Called after an action has taken effect. For one action the order in the journal is intro, the
// action's own text, then its outcome line.
void EventAsset::ComposeActionLines(const EventAction& action, bool withIntro, OutcomeCounters& counters) {
  if (withIntro && counters.actionTextLines == 0) AddJournalLine(PickText(false), 5, 2, 0);
  if (!action.get_Text().empty()) {
    ++counters.actionTextLines;
    AddJournalLine(action.get_Text(), 7, 0, 0);
    AddActionEntry(action);
  }
  if (ComposeOutcomeLine(action)) ++counters.outcomeLines;
  // Counts the action even if it wrote nothing. The callers pass this count on to the next Execute
  // as earlierDone.
  ++counters.effects;
}

void EventAsset::AddOutcomeLine(std::u16string_view sign, float amount, std::u16string_view name) {
  // The cast cuts off fractions, so callers hand in whole amounts.
  const std::u16string line =
      engine::FormatOrRaw(sim_names::kOutcomeFormat, std::u16string(sign), static_cast<int>(amount), std::u16string(name));
  AddJournalLine(line, 6, 0, static_cast<int>(sim_names::kOutcomeSeparator.size()));
}

// Returns false when the kind has no outcome line or its item is unknown.
bool EventAsset::ComposeOutcomeLine(const EventAction& action) {
  using K = EventActionKind;
  const float amount = static_cast<float>(action.get_Amount() == 0 ? 1 : action.get_Amount());
  // Searches by the resolved target, because the authored one may be a keyword. It has to run
  // before the action executes again and resolves a new target.
  auto itemName = [&]() -> const ItemData* {
    SessionManager* session = get_Session();
    ItemCatalogue* catalogue = session != nullptr ? session->get_ObjectRegistry() : nullptr;
    return catalogue != nullptr ? catalogue->FindByName(action.get_ResolvedTarget()) : nullptr;
  };
  switch (action.get_Kind()) {
    case K::AddStockA: AddOutcomeLine(sim_names::kPlusText, amount, LocalizationTable::Lookup(sim_names::kSupplyADisplayKey)); return true;
    case K::TakeStockA: AddOutcomeLine(sim_names::kMinusText, amount, LocalizationTable::Lookup(sim_names::kSupplyADisplayKey)); return true;
    case K::AddStockB: AddOutcomeLine(sim_names::kPlusText, amount, LocalizationTable::Lookup(sim_names::kSupplyBDisplayKey)); return true;
    case K::TakeStockB: AddOutcomeLine(sim_names::kMinusText, amount, LocalizationTable::Lookup(sim_names::kSupplyBDisplayKey)); return true;
    case K::UseItem:
    case K::RemoveItem:
    case K::GainItem: {
      const ItemData* item = itemName();
      if (item == nullptr) return false;
      AddOutcomeLine(action.get_Kind() == K::GainItem ? sim_names::kPlusText : sim_names::kMinusText, amount,
                     item->get_Name());
      return true;
    }
    // One amount and one name cannot describe these kinds, so their lines come from the changes
    // the event manager tracked.
    case K::LoseEverything:
    case K::LoseRandomItems:
    case K::GainMissingItem:
      ComposeSummary();
      return true;
    default:
      return false;
  }
}

// Can run several times during one resolution, once for each action that loses or gains items in
// bulk and once at the end.
void EventAsset::ComposeSummary() {
  SessionManager* session = get_Session();
  if (session == nullptr) return;
  EventManager& events = session->get_Events();
  auto supplyLine = [&](float delta, std::u16string_view key) {
    // A change that is practically zero gets no line.
    if (engine::Mathf::Approximately(delta, 0.0f)) return;
    // The sign is carried by the text, so the amount is made positive. Rounding goes upwards
    // before that: 1.25 is shown as plus 2, and -1.25 as minus 1.
    AddOutcomeLine(delta > 0.0f ? sim_names::kPlusText : sim_names::kMinusText, std::fabs(std::ceil(delta)),
                   LocalizationTable::Lookup(key));
  };
  supplyLine(events.get_SupplyADelta(), sim_names::kSupplyADisplayKey);
  supplyLine(events.get_SupplyBDelta(), sim_names::kSupplyBDisplayKey);
  // Each entry gets its own line with amount 1, so losing two of the same item gives two lines.
  for (const ItemData* item : events.get_LostItems()) AddOutcomeLine(sim_names::kMinusText, 1.0f, item->get_Name());
  for (const ItemData* item : events.get_GainedItems()) AddOutcomeLine(sim_names::kPlusText, 1.0f, item->get_Name());
  // Without this, the next call would report the same changes again.
  events.ClearOutcomeTracking();
}

// [SECTION] authoring

void EventAsset::AddText(std::vector<std::u16string>& list) { list.emplace_back(); }
void EventAsset::RemoveLastText(std::vector<std::u16string>& list) {
  if (!list.empty()) list.pop_back();
}
// The returned reference is valid only until the list grows or shrinks past it.
EventAction& EventAsset::AddAction(std::vector<EventAction>& list) { return list.emplace_back(); }
void EventAsset::RemoveLastAction(std::vector<EventAction>& list) {
  if (!list.empty()) list.pop_back();
}
void EventAsset::RemoveAction(std::vector<EventAction>& list, const EventAction* action) {
  // Compares addresses, so the pointer must refer to an element of this list. Null or a pointer to
  // a copy removes nothing. Erasing shifts the later actions down, which invalidates pointers to
  // them.
  const auto it = std::find_if(list.begin(), list.end(), [action](const EventAction& a) { return &a == action; });
  if (it != list.end()) list.erase(it);
}
EventCondition& EventAsset::AddCondition() { return conditions_.emplace_back(); }
void EventAsset::RemoveLastCondition() {
  if (!conditions_.empty()) conditions_.pop_back();
}
EventSetupCommand& EventAsset::AddCommand() { return commands_.emplace_back(); }
void EventAsset::RemoveLastCommand() {
  if (!commands_.empty()) commands_.pop_back();
}

std::vector<std::u16string> EventAsset::DescribeConditions() const {
  std::vector<std::u16string> out;
  for (const EventCondition& c : conditions_) out.push_back(c.Describe());
  return out;
}

bool EventAsset::ReadJson(const nlohmann::json& data, std::string& error) {
  // The only check that rejects an event, made before any field is written. Elsewhere a text, flag
  // or list of the wrong type is skipped.
  if (!data.is_object() || !data.contains("id") || !data["id"].is_string()) {
    error = "an event needs a text id";
    return false;
  }
  auto text = [&](const char* key, std::u16string& out) {
    if (auto it = data.find(key); it != data.end() && it->is_string()) out = engine::ToUtf16(it->get<std::string>());
  };
  auto integer = [&](const char* key, int& out) {
    if (auto it = data.find(key); it != data.end()) engine::ReadInt(*it, out);
  };
  auto boolean = [&](const char* key, bool& out) {
    if (auto it = data.find(key); it != data.end() && it->is_boolean()) out = it->get<bool>();
  };
  // Lists are appended to while single values are overwritten, so read into a fresh asset; a
  // second read would double the lists.
  auto texts = [&](const char* key, std::vector<std::u16string>& out) {
    if (auto it = data.find(key); it != data.end() && it->is_array())
      for (const auto& t : *it)
        if (t.is_string()) out.push_back(engine::ToUtf16(t.get<std::string>()));
  };
  // An element is added before its entry is read, so each array entry takes a place in the list.
  auto actions = [&](const char* key, std::vector<EventAction>& out) {
    if (auto it = data.find(key); it != data.end() && it->is_array())
      for (const auto& a : *it) out.emplace_back().ReadJson(a);
  };
  text("id", id_);
  boolean("enabled", enabled_);
  integer("firstDay", firstDay_);
  integer("lastDay", lastDay_);
  integer("repeatDays", repeatDays_);
  boolean("consumeOffered", consumeOffered_);
  boolean("recordConsumed", recordConsumed_);
  boolean("takeRequested", takeRequested_);
  boolean("question", question_);
  boolean("expedition", expedition_);
  boolean("expeditionFlagA", expeditionFlagA_);
  boolean("expeditionFlagB", expeditionFlagB_);
  boolean("hidePanelPart", hidePanelPart_);
  boolean("recallsMember", recallsMember_);
  integer("expeditionDays", expeditionDays_);
  // Extra tags beyond the fixed slots are ignored. An entry that is not text leaves its own slot
  // unchanged, and later tags keep their positions.
  if (auto it = data.find("tags"); it != data.end() && it->is_array())
    for (std::size_t i = 0; i < it->size() && i < tags_.size(); ++i)
      if ((*it)[i].is_string()) tags_[i] = engine::ToUtf16((*it)[i].get<std::string>());
  texts("positiveKeys", positiveKeys_);
  texts("negativeKeys", negativeKeys_);
  texts("introTexts", introTexts_);
  texts("captions", captions_);
  texts("entryNames", entryNames_);
  texts("requestedItems", requestedItems_);
  if (auto it = data.find("conditions"); it != data.end() && it->is_array())
    for (const auto& c : *it) conditions_.emplace_back().ReadJson(c);
  actions("positiveActions", positiveActions_);
  actions("negativeActions", negativeActions_);
  integer("priority", priority_);
  boolean("once", once_);
  boolean("expires", expires_);
  boolean("recountItems", recountItems_);
  actions("startActions", startActions_);
  actions("afterActions", afterActions_);
  actions("delayedActions", delayedActions_);
  if (auto it = data.find("commands"); it != data.end() && it->is_array())
    for (const auto& c : *it) commands_.emplace_back().ReadJson(c);
  // Uses the id read above, so the asset's name and its id agree.
  set_name(engine::ToUtf8(id_));
  return true;
}

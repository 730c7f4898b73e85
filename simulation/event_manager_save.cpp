// The event manager's block of the save stream. Values whose event or item no longer
// exists are read and dropped, so everything after them stays aligned.

#include <algorithm>
#include <utility>

#include "engine/debug.h"
#include "simulation/character_registry.h"
#include "simulation/character_stats.h"
#include "simulation/event_asset.h"
#include "simulation/event_manager.h"
#include "simulation/session_manager.h"
#include "world/character/item_catalogue.h"

// Writes the manager's state as a flat sequence of values and restores it in two stages. ReadSaved
// fills a SavedBlock without touching the manager, and ApplySaved then turns the stored ids and
// names back into pointers, so a block that fails to read changes nothing. No field names are
// stored, so Save and ReadSaved must list the same values in the same order. Each list is preceded
// by its count, and an empty text stands for a missing event or member.
void EventManager::Save(engine::BinaryWriter& w) const {
  w.WriteText(currentEvent_ != nullptr ? currentEvent_->get_Id() : std::u16string());
  w.WriteInt32(expeditionBreakFirstDay_);
  w.WriteInt32(mainEventFirstDay_);
  w.WriteInt32(mainEventChance_);
  w.WriteInt32(promptedItemChance_);
  w.WriteInt32(countdownStartChance_);
  w.WriteInt32(memberRollChance_);
  w.WriteBool(skipToday_);
  w.WriteInt32(static_cast<std::int32_t>(scheduledEvents_.size()));
  for (const EventAsset* e : scheduledEvents_) {
    w.WriteText(e->get_Id());
    w.WriteInt32(e->get_NextDay());
  }
  w.WriteBool(finaleA_);
  w.WriteBool(finaleB_);
  w.WriteBool(countdownActive_);
  w.WriteInt32(countdown_);
  w.WriteInt32(fixedEventDay_);
  w.WriteText(awayMember_ != nullptr ? awayMember_->get_Name() : std::u16string());
  w.WriteInt32(reportNumber_);
  w.WriteInt32(yesCount_);
  w.WriteInt32(noCount_);
  w.WriteInt32(counter_);
  w.WriteText(nightGuardItem_);
  w.WriteInt32(static_cast<std::int32_t>(history_.size()));
  for (const EventRecord& r : history_) {
    // A record without an event is still written, under an empty id, so the count above stays true
    // and its day and outcome survive.
    w.WriteText(r.get_Event() != nullptr ? r.get_Event()->get_Id() : std::u16string());
    w.WriteBool(r.get_Positive());
    w.WriteInt32(r.get_Day());
    w.WriteBool(r.get_Once());
  }
  w.WriteInt32(static_cast<std::int32_t>(textEntries_.size()));
  for (const TextVariant& t : textEntries_) t.Save(w);
  w.WriteInt32(static_cast<std::int32_t>(sessionVariables_.size()));
  for (const auto& [key, value] : sessionVariables_) {
    w.WriteText(key);
    // Each value is written in its own type, because ReadSaved picks the read by the tag it finds.
    // A value of any other type is written as text and comes back as text.
    if (value.Is<bool>()) w.WriteBool(value.AsBool());
    else if (value.Is<int>()) w.WriteInt32(value.AsInt());
    else if (value.Is<float>()) w.WriteFloat(value.AsFloat());
    else w.WriteText(value.ToText());
  }
  w.WriteInt32(static_cast<std::int32_t>(gainedItems_.size()));
  for (const ItemData* item : gainedItems_) w.WriteText(item->get_Id());
  w.WriteInt32(static_cast<std::int32_t>(lostItems_.size()));
  for (const ItemData* item : lostItems_) w.WriteText(item->get_Id());
  w.WriteFloat(supplyADelta_);
  w.WriteFloat(supplyBDelta_);
  w.WriteText(memberTextA_);
  // The flag keeps an absent text apart from one that is present but empty.
  w.WriteBool(memberTextB_.has_value());
  if (memberTextB_) w.WriteText(*memberTextB_);
  w.WriteInt32(static_cast<std::int32_t>(delayedEvents_.size()));
  for (const EventAsset* e : delayedEvents_) {
    w.WriteText(e->get_Id());
    // The days are written by position, since ApplySaved puts each one back into the slot of the
    // same index.
    w.WriteInt32(e->get_DelayedCount());
    for (int i = 0; i < e->get_DelayedCount(); ++i) w.WriteInt32(e->GetDelayedDay(i));
  }
  w.WriteText(returnedMember_ != nullptr ? returnedMember_->get_Name() : std::u16string());
}

namespace {

// Reads values one by one; the first failure sticks and every later read gives zeros.
struct Reader {
  // A reference, so that reads made directly on the stream, as for the text entries, and reads
  // made here advance the same position.
  engine::BinaryReader& r;
  bool ok = true;
  int Int() {
    auto v = r.ReadInt32();
    if (!v) ok = false;
    return v ? *v : 0;
  }
  // A day, chance or counter of the journal: one that no game reaches fails the block
  // (the night's sums of such values would leave an int).
  int Number() {
    const int n = Int();
    // Both limits are themselves accepted. An out-of-range number is still returned, but the
    // cleared flag makes ReadSaved fail, so it is not applied.
    if (n < -CharacterStats::kMaxSavedCounter || n > CharacterStats::kMaxSavedCounter) ok = false;
    return n;
  }
  bool Bool() {
    auto v = r.ReadBool();
    if (!v) ok = false;
    return v ? *v : false;
  }
  float Float() {
    auto v = r.ReadFloat();
    if (!v) ok = false;
    return v ? *v : 0.0f;
  }
  std::u16string Text() {
    auto v = r.ReadText(EventManager::kMaxSavedText);
    if (!v) ok = false;
    return v ? *v : std::u16string();
  }
  // A count that a real save can hold; anything else fails the block.
  int Count(int max) {
    const int n = Int();
    if (n < 0 || n > max) ok = false;
    // Gives 0 after any earlier failure too, not just for a bad count, so the loop that follows
    // does not run.
    return ok ? n : 0;
  }
};

}  // namespace

// On failure the manager keeps its state, but the stream may be left in the middle of the block.
bool EventManager::Load(engine::BinaryReader& reader) {
  SavedBlock block;
  if (!ReadSaved(reader, block)) return false;
  ApplySaved(std::move(block));
  return true;
}

// Mirrors Save value by value; a field added to one must be added to the other at the same place.
// Every loop also tests the flag, so a damaged entry ends its list early, and the result is
// decided once at the end.
bool EventManager::ReadSaved(engine::BinaryReader& reader, SavedBlock& b) {
  Reader in{reader};
  b.currentId = in.Text();
  b.expeditionBreakFirstDay = in.Number();
  b.mainEventFirstDay = in.Number();
  b.mainEventChance = in.Number();
  b.promptedItemChance = in.Number();
  b.countdownStartChance = in.Number();
  b.memberRollChance = in.Number();
  b.skipToday = in.Bool();
  const int scheduled = in.Count(kMaxSavedEvents);
  for (int i = 0; i < scheduled && in.ok; ++i) {
    std::u16string id = in.Text();
    const int day = in.Number();
    b.scheduled.push_back({std::move(id), day});
  }
  b.finaleA = in.Bool();
  b.finaleB = in.Bool();
  b.countdownActive = in.Bool();
  b.countdown = in.Number();
  b.fixedEventDay = in.Number();
  b.awayMember = in.Text();
  b.reportNumber = in.Number();
  b.yesCount = in.Number();
  b.noCount = in.Number();
  b.counter = in.Number();
  b.nightGuardItem = in.Text();
  const int records = in.Count(kMaxSavedEntries);
  // Reserves only after the count has passed its limit, so a damaged count cannot ask for a huge
  // allocation.
  if (in.ok) b.history.reserve(static_cast<std::size_t>(records));
  for (int i = 0; i < records && in.ok; ++i) {
    std::u16string id = in.Text();
    const bool positive = in.Bool();
    const int day = in.Number();
    const bool once = in.Bool();
    b.history.push_back({std::move(id), positive, day, once});
  }
  const int entries = in.Count(kMaxSavedEntries);
  if (in.ok) b.textEntries.reserve(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries && in.ok; ++i) {
    TextVariant entry;
    // The entry reads from the stream itself, past the Reader, so its failure has to be carried
    // over to the flag by hand.
    if (!entry.Load(reader)) in.ok = false;
    else b.textEntries.push_back(std::move(entry));
  }
  const int values = in.Count(kMaxSavedValues);
  for (int i = 0; i < values && in.ok; ++i) {
    std::u16string key = in.Text();
    // Peeking leaves the tag in place for the typed read that follows. If no tag can be read,
    // Bytes stands in for it, which falls to the default case and fails the block.
    switch (reader.PeekTag().value_or(engine::StreamTag::Bytes)) {
      case engine::StreamTag::Bool: b.sessionValues.emplace_back(std::move(key), engine::Value(in.Bool())); break;
      // Uses Int rather than Number, so a session value may take the full range of an int.
      case engine::StreamTag::Int32: b.sessionValues.emplace_back(std::move(key), engine::Value(in.Int())); break;
      case engine::StreamTag::Float: b.sessionValues.emplace_back(std::move(key), engine::Value(in.Float())); break;
      case engine::StreamTag::Text: b.sessionValues.emplace_back(std::move(key), engine::Value(in.Text())); break;
      default: in.ok = false; break;
    }
  }
  // Gained items come before lost items, as in Save.
  for (std::vector<std::u16string>* list : {&b.gainedItems, &b.lostItems}) {
    const int count = in.Count(kMaxSavedValues);
    for (int i = 0; i < count && in.ok; ++i) list->push_back(in.Text());
  }
  b.supplyADelta = in.Float();
  b.supplyBDelta = in.Float();
  b.memberTextA = in.Text();
  if (in.Bool()) b.memberTextB = in.Text();
  const int delayed = in.Count(kMaxSavedEvents);
  for (int i = 0; i < delayed && in.ok; ++i) {
    SavedBlock::Delayed entry;
    entry.id = in.Text();
    const int k = in.Count(kMaxSavedEvents);
    for (int j = 0; j < k && in.ok; ++j) entry.days.push_back(in.Number());
    b.delayed.push_back(std::move(entry));
  }
  b.returnedMember = in.Text();
  if (!in.ok) engine::Debug::LogError("Event manager: the saved block does not read");
  return in.ok;
}

// The order of steps matters: the schedule must be filled before the history, which may look
// events up in it, and the history before the delayed events, which are found through it. Lists
// are appended to and not cleared, so whatever they already hold stays in front of the saved
// entries.
void EventManager::ApplySaved(SavedBlock&& b) {
  SessionManager* session = get_Session();
  CharacterRegistry* registry = session != nullptr ? &session->get_Registry() : nullptr;
  ItemCatalogue* catalogue = session != nullptr ? session->get_ObjectRegistry() : nullptr;
  // An empty name, an unknown name and a missing registry all end up as no member.
  auto member = [&](const std::u16string& name) -> CharacterStats* {
    return registry != nullptr && !name.empty() ? registry->FindByName(name, false) : nullptr;
  };

  // An empty id leaves the current event as it is instead of clearing it.
  if (!b.currentId.empty()) currentEvent_ = FindEvent(b.currentId);
  expeditionBreakFirstDay_ = b.expeditionBreakFirstDay;
  mainEventFirstDay_ = b.mainEventFirstDay;
  mainEventChance_ = b.mainEventChance;
  promptedItemChance_ = b.promptedItemChance;
  countdownStartChance_ = b.countdownStartChance;
  memberRollChance_ = b.memberRollChance;
  skipToday_ = b.skipToday;
  for (const SavedBlock::Scheduled& s : b.scheduled) {
    // When the scheduled event is also the current one, the same object is used for both, so its
    // next day is set on the event being shown.
    EventAsset* e = currentEvent_ != nullptr && currentEvent_->get_Id() == s.id ? currentEvent_ : FindEvent(s.id);
    if (e != nullptr) {
      e->set_NextDay(s.nextDay);
      scheduledEvents_.push_back(e);
    }
  }
  finaleA_ = b.finaleA;
  finaleB_ = b.finaleB;
  countdownActive_ = b.countdownActive;
  countdown_ = b.countdown;
  fixedEventDay_ = b.fixedEventDay;
  awayMember_ = member(b.awayMember);
  reportNumber_ = b.reportNumber;
  yesCount_ = b.yesCount;
  noCount_ = b.noCount;
  counter_ = b.counter;
  nightGuardItem_ = std::move(b.nightGuardItem);
  history_.reserve(history_.size() + b.history.size());
  for (const SavedBlock::Record& r : b.history) {
    // An event found neither by FindEvent nor in the schedule restored above gives a null pointer.
    // The record is kept all the same, so the others keep their distance from the newest one,
    // which IsNotRecent counts.
    EventAsset* e = r.id.empty() ? nullptr : FindEvent(r.id);
    if (e == nullptr && !r.id.empty()) e = FindScheduled(r.id);
    history_.emplace_back(e, r.positive, r.day, r.once);
  }
  textEntries_.reserve(textEntries_.size() + b.textEntries.size());
  for (TextVariant& entry : b.textEntries) textEntries_.push_back(std::move(entry));
  // A saved value replaces one with the same key; keys that are not in the save stay.
  for (auto& [key, value] : b.sessionValues) sessionVariables_.insert_or_assign(std::move(key), std::move(value));
  for (auto [names, list] : {std::pair{&b.gainedItems, &gainedItems_}, std::pair{&b.lostItems, &lostItems_}}) {
    for (const std::u16string& id : *names) {
      // Without a catalogue every saved item is dropped.
      if (const ItemData* item = catalogue != nullptr ? catalogue->FindByName(id) : nullptr) list->push_back(item);
    }
  }
  supplyADelta_ = b.supplyADelta;
  supplyBDelta_ = b.supplyBDelta;
  memberTextA_ = std::move(b.memberTextA);
  memberTextB_ = std::move(b.memberTextB);
  for (const SavedBlock::Delayed& d : b.delayed) {
    EventAsset* e = nullptr;
    // There is no early exit, so the last match, the newest record, wins. A delayed event without
    // a record is dropped, because RunDelayedActions would have no day to count from.
    for (const EventRecord& r : history_)
      if (r.get_Event() != nullptr && r.get_Event()->get_Id() == d.id) e = r.get_Event();
    if (e == nullptr) continue;
    // Keeps the rule of ResolveEvent that an event is listed once.
    if (std::find(delayedEvents_.begin(), delayedEvents_.end(), e) == delayedEvents_.end()) delayedEvents_.push_back(e);
    // A negative day is skipped and its slot left alone, but the index still advances: days 3, -1
    // and 7 set slots 0 and 2.
    for (std::size_t j = 0; j < d.days.size(); ++j)
      if (d.days[j] >= 0) e->SetDelayedDay(static_cast<int>(j), d.days[j]);
  }
  returnedMember_ = member(b.returnedMember);
}

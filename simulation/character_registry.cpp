/*
 * Keeps the characters in a main and a second list and answers questions about them by name, by
 * slot or at random. owned_ holds the records, while main_, second_ and loaded_ hold plain
 * pointers into it, so adding, removing and loading must change owned_, loaded_ and one list
 * together. Slots are names looked up in main_, not positions in it. RunDailyUpdates moves the
 * main list through one night, and Save and ReadSaved share one field order. Scene objects must be
 * handed in before the records that should bind to them are set up.
 */
#include "simulation/character_registry.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/random.h"

CharacterRegistry::CharacterRegistry() { main_.reserve(4); }

// [SECTION] lookups

CharacterStats* CharacterRegistry::FindByName(std::u16string_view name, bool second) const {
  // AddToList keeps a name unique within one list, but ApplySaved appends without that test; where
  // a name occurs twice, the earlier record wins.
  for (CharacterStats* c : second ? second_ : main_)
    if (c->get_Name() == name) return c;
  return nullptr;
}

bool CharacterRegistry::IsActive(const CharacterStats* c) {
  return c != nullptr && !c->get_IsDead() && !c->get_IsAway() && !c->get_IsInactive();
}

bool CharacterRegistry::IsActiveByName(std::u16string_view name) const { return IsActive(FindByName(name, false)); }

bool CharacterRegistry::IsAliveInSecond(std::u16string_view name) const {
  for (const CharacterStats* c : second_)
    if (c->get_Name() == name && !c->get_IsDead()) return true;
  return false;
}

// Null means either an index outside slotNames_ or a slot name that no main-list record carries.
CharacterStats* CharacterRegistry::GetBySlot(int index) const {
  if (index < 0 || index >= static_cast<int>(slotNames_.size())) return nullptr;
  return FindByName(slotNames_[static_cast<std::size_t>(index)], false);
}

bool CharacterRegistry::IsInSlots(const CharacterStats* record) const {
  if (record == nullptr) return false;
  for (int i = 0; i < 4; ++i) {
    const CharacterStats* c = GetBySlot(i);
    if (c == nullptr) return false;
    if (c->get_Name() == record->get_Name()) return true;
  }
  return false;
}

CharacterStats* CharacterRegistry::FirstLivingInSlots() const {
  for (int i = 0; i < 4; ++i) {
    CharacterStats* c = GetBySlot(i);
    if (c != nullptr && !c->get_IsDead()) return c;
  }
  return nullptr;
}

// With noneAlive, true means that no slot holds a living character; without it, living ones are
// allowed as long as they are inactive. Slots without a record are skipped, so an empty group
// gives true.
bool CharacterRegistry::AllActiveMatch(bool noneAlive) const {
  for (int i = 0; i < 4; ++i) {
    const CharacterStats* c = GetBySlot(i);
    if (c == nullptr || c->get_IsDead()) continue;
    if (noneAlive || !c->get_IsInactive()) return false;
  }
  return true;
}

bool CharacterRegistry::AnySlotActive() const {
  for (int i = 0; i < 4; ++i)
    if (IsActive(GetBySlot(i))) return true;
  return false;
}

bool CharacterRegistry::AnyLowAActive() const {
  for (const CharacterStats* c : main_)
    if (c->get_IsLowA() && IsActive(c)) return true;
  return false;
}

CharacterStats* CharacterRegistry::PickRandomMember(bool excludeAway) const {
  const int count = static_cast<int>(main_.size());
  if (count == 0) return nullptr;
  // The upper bound is exclusive, so the start is a valid index. From there the loop steps round
  // the list once: with four records and a start of 3 it tries 3, 0, 1, 2 and returns the first
  // that qualifies.
  int index = engine::Random::Range(0, count);
  for (int tried = 0; tried < count; ++tried) {
    CharacterStats* c = main_[static_cast<std::size_t>(index)];
    if (!c->get_IsDead() && !c->get_IsInactive() && (!c->get_IsAway() || !excludeAway)) return c;
    index = (index + 1) % count;
  }
  return nullptr;
}

engine::GameObject* CharacterRegistry::PickDecor(std::u16string_view name) const {
  for (const SDecorInfo& info : decor_) {
    if (info._characterName != name) continue;
    // The first entry for the name decides, even when it has no objects; the test keeps an index
    // from being drawn for an empty list.
    if (info._decor.empty()) return nullptr;
    return info._decor[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(info._decor.size())))].get();
  }
  return nullptr;
}

// [SECTION] scene objects

void CharacterRegistry::SetSceneRoot(std::u16string_view name, engine::GameObject* object) {
  auto it = std::find_if(sceneRoots_.begin(), sceneRoots_.end(), [&](const SceneRoot& r) { return r.character == name; });
  if (it == sceneRoots_.end()) it = sceneRoots_.insert(sceneRoots_.end(), SceneRoot{std::u16string(name), {}, {}});
  // The name is copied now so that FindSceneRoot can notice a later rename. A null object still
  // makes an entry, so get_HasSceneRoots turns true and the lookup answers null for this
  // character.
  it->objectName = object != nullptr ? object->name() : std::string();
  it->object = engine::Ref<engine::GameObject>(object);
}

engine::GameObject* CharacterRegistry::FindSceneRoot(std::u16string_view name) const {
  for (const SceneRoot& root : sceneRoots_) {
    if (root.character != name) continue;
    engine::GameObject* object = root.object.get();
    // A renamed, deactivated or destroyed object is no longer what a search would find.
    if (object == nullptr || !object->activeInHierarchy() || object->name() != root.objectName) return nullptr;
    return object;
  }
  return nullptr;
}

// [SECTION] filling

bool CharacterRegistry::AddToList(std::u16string_view name, bool alive, List& list, bool updatesDaily) {
  for (const CharacterStats* c : list)
    if (c->get_Name() == name) return false;
  // The record goes into owned_ first, then the lists take its pointer. Setup comes last and is
  // asked for all three parts: fresh countdown, scene binding and rolled thresholds.
  owned_.push_back(std::make_unique<CharacterStats>(name, !alive, alive, updatesDaily));
  CharacterStats* record = owned_.back().get();
  list.push_back(record);
  loaded_.push_back(record);
  record->Setup(true, true, true);
  return true;
}

bool CharacterRegistry::AddCharacter(std::u16string_view name, bool alive, bool toSecond) {
  return AddToList(name, alive, toSecond ? second_ : main_, !toSecond);
}

bool CharacterRegistry::RemoveFromList(std::u16string_view name, List& list) {
  auto it = std::find_if(list.begin(), list.end(), [&](const CharacterStats* c) { return c->get_Name() == name; });
  if (it == list.end()) return false;
  // The pointer is taken before the erase, and both lists let go of it before owned_ destroys the
  // record, so neither is left with a dangling pointer.
  CharacterStats* record = *it;
  list.erase(it);
  loaded_.erase(std::remove(loaded_.begin(), loaded_.end(), record), loaded_.end());
  owned_.erase(std::remove_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == record; }),
               owned_.end());
  return true;
}

bool CharacterRegistry::RemoveCharacter(std::u16string_view name, bool fromSecond) {
  return RemoveFromList(name, fromSecond ? second_ : main_);
}

bool CharacterRegistry::ApplyCarriedOver(CharacterStats& record, bool clearDeath) {
  CharacterStats* target = FindByName(record.get_Name(), false);
  if (target == nullptr) return false;
  target->CopyFrom(record);
  // The record passed in is cleared, not the target, which keeps the death state it has just
  // copied.
  if (clearDeath) record.ClearDeath();
  return true;
}

// [SECTION] the night

void CharacterRegistry::RunDailyUpdates(int day, bool& returned) {
  int dead = 0;
  CharacterStats* last = nullptr;
  // A shock dealt in this loop reaches records earlier in the list after their own update and
  // later ones before it, so list order affects the night's result.
  for (CharacterStats* c : main_) {
    c->DailyUpdate(day, *this, returned);
    if (c->get_IsDead()) {
      ++dead;
      // The marker stays until the death is told, so the shock repeats on nights that
      // pass without a journal entry.
      if (c->get_ChangedDead())
        for (CharacterStats* other : main_)
          if (other != c) other->ApplyDeathShock();
    }
    if (!c->get_IsDead() && !c->get_IsInactive()) last = c;
  }
  // Example: four records with three dead leave one, and its stat D is set to 0 unless its low
  // flag is already set. If that one is inactive, last stays null and nothing happens.
  if (lastSurvivorRule_ && static_cast<int>(main_.size()) == dead + 1 && last != nullptr)
    last->SetLowDByStat(true, true, true);
}

// [SECTION] save block

void CharacterRegistry::Save(engine::BinaryWriter& writer) const {
  writer.WriteInt32(static_cast<std::int32_t>(main_.size()));
  for (const CharacterStats* c : main_) c->Save(writer);
  writer.WriteInt32(static_cast<std::int32_t>(second_.size()));
  for (const CharacterStats* c : second_) c->Save(writer);
  writer.WriteBool(lastSurvivorRule_);
  writer.WriteBool(dayOneRule_);
}

bool CharacterRegistry::Load(engine::BinaryReader& reader) {
  SavedBlock block;
  if (!ReadSaved(reader, block)) return false;
  ApplySaved(std::move(block));
  return true;
}

bool CharacterRegistry::ReadSaved(engine::BinaryReader& reader, SavedBlock& block) {
  // Main list first, then second, as Save writes them. A false return may leave block half filled;
  // Load then drops it without touching the registry.
  for (auto& list : block.lists) {
    auto count = reader.ReadInt32();
    if (!count || *count < 0 || *count > kMaxSavedCharacters) return false;
    for (int i = 0; i < *count; ++i) {
      auto record = std::make_unique<CharacterStats>();
      if (!record->ReadSaved(reader)) return false;
      list.push_back(std::move(record));
    }
  }
  auto lastSurvivor = reader.ReadBool();
  auto dayOne = reader.ReadBool();
  if (!lastSurvivor || !dayOne) return false;
  block.lastSurvivorRule = *lastSurvivor;
  block.dayOneRule = *dayOne;
  return true;
}

void CharacterRegistry::ApplySaved(SavedBlock&& block) {
  for (auto& list : block.lists)
    for (auto& record : list) record->Setup(false, true, false);
  // The lists are appended to, not replaced.
  for (int which = 0; which < 2; ++which) {
    // The raw pointers are taken before the move, because record is null afterwards.
    for (auto& record : block.lists[which]) {
      (which == 0 ? main_ : second_).push_back(record.get());
      loaded_.push_back(record.get());
      owned_.push_back(std::move(record));
    }
  }
  lastSurvivorRule_ = block.lastSurvivorRule;
  dayOneRule_ = block.dayOneRule;
}

// [SECTION] props

bool CharacterRegistry::AddPropToCharacter(std::u16string_view name, std::shared_ptr<CharacterPropRecord> prop) {
  // A name may stand in both lists; then just the main-list record gets the prop.
  CharacterStats* record = FindByName(name, false);
  if (record == nullptr) record = FindByName(name, true);
  if (record == nullptr) return false;
  record->FileProp(std::move(prop));
  return true;
}

void CharacterRegistry::RefreshAllProps(bool second) {
  for (CharacterStats* record : GetList(second)) {
    if (record != nullptr) record->RefreshProps();
  }
}

void CharacterRegistry::RefreshPropsOf(std::u16string_view name, bool second) {
  if (CharacterStats* record = FindByName(name, second)) record->RefreshProps();
}

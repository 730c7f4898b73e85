/*
 * Draws game objects by weight from one table or from several joined end to end. Both draws hand
 * their entries to weighted_draw::Pick with the weight for main path or branch, so entry order and
 * table order affect the result for a given random stream.
 */
#include "layout_generator/data/weighted_object_table.h"

#include "layout_generator/data/random_stream.h"
#include "layout_generator/data/weighted_table.h"

std::shared_ptr<engine::AnimationCurve> WeightedObjectEntry::FlatDepthCurve() {
  // Built on the first call and shared afterwards, so changing this curve through one entry
  // changes it for the others.
  static const auto curve = std::make_shared<engine::AnimationCurve>(engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f));
  return curve;
}

engine::GameObject* WeightedObjectTable::GetRandom(RandomStream& random, bool isOnMainPath, bool remove,
                                                   float /*normalizedDepth*/) {
  const auto weightOf = [isOnMainPath](const WeightedObjectEntry& entry) { return entry.GetWeight(isOnMainPath); };
  // With weights 1, 0, 3 and a NextDouble of 0.5, the remainder starts at 2, drops to 1, passes
  // the zero entry and lands on the third.
  const std::size_t index = weighted_draw::Pick(random, Entries, weightOf);
  if (index == weighted_draw::kNone) return nullptr;
  engine::GameObject* chosen = Entries[index].Value.get();
  // Erased only after the value is read, since later entries move down.
  if (remove) Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(index));
  return chosen;
}

engine::GameObject* WeightedObjectTable::GetRandomFromTables(RandomStream& random, bool isOnMainPath,
                                                             const std::vector<const WeightedObjectTable*>& tables,
                                                             float /*normalizedDepth*/) {
  std::vector<const WeightedObjectEntry*> all;
  for (const WeightedObjectTable* table : tables) {
    if (table == nullptr) continue;
    for (const WeightedObjectEntry& entry : table->Entries) all.push_back(&entry);
  }
  const std::size_t index =
      weighted_draw::Pick(random, all, [isOnMainPath](const WeightedObjectEntry* entry) { return entry->GetWeight(isOnMainPath); });
  return index == weighted_draw::kNone ? nullptr : all[index]->Value.get();
}

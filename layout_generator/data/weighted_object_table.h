#pragma once
// Tables of game objects (tile prefabs, lock prefabs, props) with one weight for
// main-path use and one for branch use, drawn from the generator's random stream. Entry
// order is the designer's order and decides where a draw lands; nothing sorts a table.
#include <memory>
#include <vector>

#include "engine/animation_curve.h"
#include "engine/game_object.h"
#include "engine/ref.h"

class RandomStream;

struct WeightedObjectEntry {
  engine::Ref<engine::GameObject> Value;
  float MainWeight = 1.0f;
  float BranchWeight = 1.0f;
  // Kept with the entry for the designer; draws do not read them.
  bool ScaleByDepth = false;
  std::shared_ptr<engine::AnimationCurve> DepthCurve = FlatDepthCurve();

  WeightedObjectEntry() = default;
  explicit WeightedObjectEntry(engine::GameObject* value) : Value(value) {}
  WeightedObjectEntry(engine::GameObject* value, float mainWeight, float branchWeight)
      : Value(value), MainWeight(mainWeight), BranchWeight(branchWeight) {}

  float GetWeight(bool isOnMainPath) const { return isOnMainPath ? MainWeight : BranchWeight; }

  // The flat line from (0, 1) to (1, 1), shared by every entry that keeps the default.
  static std::shared_ptr<engine::AnimationCurve> FlatDepthCurve();
};

class WeightedObjectTable {
 public:
  std::vector<WeightedObjectEntry> Entries;

  // New entries with the same values; curves are shared, not copied.
  WeightedObjectTable Clone() const { return *this; }

  // One NextDouble (even for an empty table); the entry whose weight for the path kind
  // the scaled draw falls into, or null. `remove` takes the chosen entry out. The depth
  // does not change the draw.
  engine::GameObject* GetRandom(RandomStream& random, bool isOnMainPath, bool remove, float normalizedDepth);

  // The same draw over the entries of all tables, one after the other; nothing removed.
  static engine::GameObject* GetRandomFromTables(RandomStream& random, bool isOnMainPath,
                                                 const std::vector<const WeightedObjectTable*>& tables,
                                                 float normalizedDepth);
};

/*
 * Settles a tile's variable furnishings with weighted draws that depend on where the tile was
 * placed. A tile without a placement record counts as off the main path at depth 0. One component
 * thins out objects already in the tile, the other adds a new one.
 */
#include "layout_generator/data/props.h"

#include <algorithm>
#include <vector>

#include "engine/object.h"
#include "engine/transform.h"
#include "layout_generator/data/tile.h"
#include "layout_generator/data/tile_placement.h"

void LocalPropSet::Process(RandomStream& random, Tile& tile) {
  const TilePlacement* placement = tile.get_Placement();
  const bool onMainPath = placement != nullptr && placement->IsOnMainPath;
  const float depth = placement != nullptr ? placement->get_NormalizedDepth() : 0.0f;
  // The draws use a copy, so Props still lists every candidate for the destroying loop below.
  WeightedObjectTable work = Props.Clone();
  // A count of 5 with 3 entries becomes 3; a negative one becomes 0, and then no object is kept.
  const int n = std::clamp(Count.GetRandom(random), 0, static_cast<int>(Props.Entries.size()));
  std::vector<engine::GameObject*> keep;
  for (int i = 0; i < n; ++i) keep.push_back(work.GetRandom(random, onMainPath, true, depth));
  for (const WeightedObjectEntry& entry : Props.Entries) {
    engine::GameObject* object = entry.Value.get();
    if (object == nullptr) continue;
    if (std::find(keep.begin(), keep.end(), object) == keep.end()) engine::Object::DestroyImmediate(object);
  }
}

void RandomPrefab::Process(RandomStream& random, Tile& tile) {
  if (Props.Entries.empty()) return;
  const TilePlacement* placement = tile.get_Placement();
  const bool onMainPath = placement != nullptr && placement->IsOnMainPath;
  const float depth = placement != nullptr ? placement->get_NormalizedDepth() : 0.0f;
  engine::GameObject* prefab = Props.GetRandom(random, onMainPath, true, depth);
  if (prefab == nullptr) return;
  engine::GameObject* instance = engine::Object::Instantiate(*prefab);
  if (instance == nullptr) return;
  instance->transform()->SetParent(transform(), true);
  // Set after parenting, because a local position is relative to the parent.
  instance->transform()->set_localPosition(engine::Vector3(0.0f, 0.0f, 0.0f));
}

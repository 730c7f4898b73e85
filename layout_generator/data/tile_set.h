#pragma once
// Tile sets and archetypes: the designer's assets that say which tile prefabs fill a
// stretch of the house and how much it branches.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layout_generator/data/seeded_range.h"
#include "layout_generator/data/weighted_object_table.h"

// Lock prefabs that fit doorways of one socket.
struct LockPrefabEntry {
  std::int32_t Socket = 0;
  WeightedObjectTable Prefabs;
};

struct TileSet {
  std::string Name;
  WeightedObjectTable TileWeights;
  std::vector<LockPrefabEntry> LockPrefabs;
};

struct DungeonArchetype {
  std::string Name;
  // Null entries are missing tile sets (the validator reports them).
  std::vector<std::shared_ptr<TileSet>> TileSets;
  // Kept with the asset; the generator does not draw from it.
  SeededIntRange BranchingDepth{2, 4};
  // How many branch tiles the branch phase adds at each main-path tile of this archetype.
  SeededIntRange BranchCount{0, 2};
};

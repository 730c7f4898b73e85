#pragma once
// The generator's record of one placed tile: its instance, its doorways (joined and
// not), its depths along the main path and its branch, and the box it occupies.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/math/bounds.h"
#include "engine/ref.h"

class Doorway;
class RandomStream;
class Tile;
class TileProxy;
struct DungeonArchetype;
struct TileSet;

class TilePlacement : public std::enable_shared_from_this<TilePlacement> {
 public:
  // Instantiates the proxy's prefab (inactive once the record is made) and records its
  // active doorways, in hierarchy order.
  static std::shared_ptr<TilePlacement> Create(const TileProxy& proxy, bool isOnMainPath,
                                               std::shared_ptr<DungeonArchetype> archetype, std::shared_ptr<TileSet> tileSet);

  std::vector<engine::Ref<Doorway>> UsedDoorways;
  std::vector<engine::Ref<Doorway>> UnusedDoorways;
  std::vector<engine::Ref<Doorway>> AllDoorways;

  std::int32_t PathDepth = 0;
  float NormalizedPathDepth = 0.0f;
  std::int32_t BranchDepth = 0;
  float NormalizedBranchDepth = 0.0f;
  bool IsOnMainPath = false;
  engine::Bounds Bounds;

  engine::GameObject* get_Instance() const { return instance_.get(); }
  Tile* get_Tile() const;
  std::int32_t get_Depth() const { return IsOnMainPath ? PathDepth : BranchDepth; }
  float get_NormalizedDepth() const { return IsOnMainPath ? NormalizedPathDepth : NormalizedBranchDepth; }

  void RecalculateBounds(bool ignoreSecondaryRenderers);
  // An index into AllDoorways drawn from the unused doorways (or all of them), or -1
  // without a draw when the source is empty.
  int PickRandomDoorwayIndex(RandomStream& random, bool unusedOnly) const;
  Doorway* PickRandomDoorway(RandomStream& random, bool unusedOnly) const;
  // Removes the conditional objects of joined and unjoined doorways; marks every
  // doorway finalised.
  void FinaliseDoorways();

  // The instance's doorway that stands where `prefabDoorway` stands in `prefab` (the same
  // child path and the same place among that object's doorways), or null.
  Doorway* CounterpartOf(const Doorway& prefabDoorway, const engine::GameObject& prefab) const;

 private:
  TilePlacement() = default;

  engine::Ref<engine::GameObject> instance_;
  engine::Ref<Tile> tile_;
};

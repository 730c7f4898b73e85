#pragma once
// The variable furnishings of a tile: sets that keep some of their objects, spots that
// add one weighted prefab, and global props that compete across the whole house.
#include <cstdint>
#include <memory>

#include "engine/animation_curve.h"
#include "engine/component.h"
#include "layout_generator/data/seeded_range.h"
#include "layout_generator/data/weighted_object_table.h"

class RandomStream;
class Tile;

class PropComponent : public engine::Component {
 public:
  // Called once per generation by the finishing pass, on the tile's instance.
  virtual void Process(RandomStream& /*random*/, Tile& /*tile*/) {}

 protected:
  PropComponent() = default;
  PropComponent(const PropComponent&) = default;
};

class LocalPropSet final : public PropComponent {
 public:
  LocalPropSet() = default;
  LocalPropSet(const LocalPropSet&) = default;

  // Objects inside the tile to choose among.
  WeightedObjectTable Props;
  SeededIntRange Count{1, 1};

  // Keeps Count of the objects, chosen by weight, and destroys the rest at once.
  void Process(RandomStream& random, Tile& tile) override;
};

class RandomPrefab final : public PropComponent {
 public:
  RandomPrefab() = default;
  RandomPrefab(const RandomPrefab&) = default;

  WeightedObjectTable Props;

  // Adds one prefab chosen by weight at this object's place, as its child.
  void Process(RandomStream& random, Tile& tile) override;
};

class GlobalProp final : public engine::Component {
 public:
  GlobalProp() = default;
  GlobalProp(const GlobalProp&) = default;

  std::int32_t PropId = 0;
  float MainWeight = 1.0f;
  float BranchWeight = 1.0f;
  std::shared_ptr<engine::AnimationCurve> DepthCurve = WeightedObjectEntry::FlatDepthCurve();
};

#pragma once
// The level record of a game definition: which house to build (the fixed prefab, or the
// layout flow handed to the house generator), the player prefabs of the two player
// characters and the fixed house's variants.
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"

class DungeonFlow;

struct SLevelData {
  // References to live prefab templates and assets: none once they are destroyed.
  using ObjectRef = engine::Ref<engine::Object>;

  ObjectRef _housePrefab;
  // The flow asset of the house generator; none for a fixed-house level.
  std::shared_ptr<DungeonFlow> _layoutFlow;
  ObjectRef _playerPrefabOne;
  ObjectRef _playerPrefabTwo;
  ObjectRef _spare;
  std::vector<ObjectRef> _variants;

  engine::Object* get_HousePrefab() const { return _housePrefab.get(); }
  void set_HousePrefab(ObjectRef value) { _housePrefab = std::move(value); }
  const std::shared_ptr<DungeonFlow>& get_LayoutFlow() const { return _layoutFlow; }
  void set_LayoutFlow(std::shared_ptr<DungeonFlow> value) { _layoutFlow = std::move(value); }
  engine::Object* get_PlayerPrefabOne() const { return _playerPrefabOne.get(); }
  void set_PlayerPrefabOne(ObjectRef value) { _playerPrefabOne = std::move(value); }
  engine::Object* get_PlayerPrefabTwo() const { return _playerPrefabTwo.get(); }
  void set_PlayerPrefabTwo(ObjectRef value) { _playerPrefabTwo = std::move(value); }
  void set_Variants(std::vector<ObjectRef> value) { _variants = std::move(value); }

  // None when there are no variants or the index is not below their count.
  engine::Object* GetVariant(int index) const;
  // None without variants; else one drawn with Random::Range(0, count).
  engine::Object* GetRandomVariant() const;
};

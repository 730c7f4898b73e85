#pragma once
// A small world for generator tests: a player, an inactive holder of tile prefabs (the
// generator instantiates them as it would prefab assets), square rooms with doorways on
// chosen sides, and a log capture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/player.h"
#include "engine/transform.h"
#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/dungeon_flow.h"
#include "layout_generator/data/tile.h"
#include "layout_generator/data/tile_set.h"

namespace layout_test {

// Sides of a square room, by the direction its doorway faces.
inline const engine::Vector3 kEast{1.0f, 0.0f, 0.0f};
inline const engine::Vector3 kWest{-1.0f, 0.0f, 0.0f};
inline const engine::Vector3 kNorth{0.0f, 0.0f, 1.0f};
inline const engine::Vector3 kSouth{0.0f, 0.0f, -1.0f};

struct DoorwayPlan {
  engine::Vector3 facing;
  int socket = 0;
};

class LayoutTest : public ::testing::Test {
 protected:
  static constexpr float kRoomSize = 10.0f;
  static constexpr float kRoomHeight = 4.0f;

  void SetUp() override {
    logToken_ = engine::Debug::AddListener([this](engine::LogType type, const std::string& message) {
      if (type == engine::LogType::Error) errors.push_back(message);
      if (type == engine::LogType::Warning) warnings.push_back(message);
    });
    prefabs_ = engine::GameObject::Create("Prefabs");
    prefabs_->SetActive(false);
  }
  void TearDown() override { engine::Debug::RemoveListener(logToken_); }

  // A square room prefab: a box collider for its bounds and one doorway child per plan,
  // standing on the room's edge and facing out.
  engine::GameObject* Room(const std::string& name, const std::vector<DoorwayPlan>& doorways) {
    engine::GameObject* room = engine::GameObject::Create(name, prefabs_->transform());
    auto* box = room->AddComponent<engine::BoxCollider>();
    box->set_center(engine::Vector3(0.0f, kRoomHeight / 2.0f, 0.0f));
    box->set_size(engine::Vector3(kRoomSize, kRoomHeight, kRoomSize));
    room->AddComponent<Tile>();
    int index = 0;
    for (const DoorwayPlan& plan : doorways) {
      engine::GameObject* child = engine::GameObject::Create(name + " door " + std::to_string(index++), room->transform());
      child->transform()->set_localPosition(plan.facing * (kRoomSize / 2.0f));
      child->transform()->set_localRotation(engine::Quaternion::LookRotation(plan.facing));
      child->AddComponent<Doorway>()->Socket = plan.socket;
    }
    return room;
  }

  // A room with a doorway on each of the four sides.
  engine::GameObject* Crossing(const std::string& name, int socket = 0) {
    return Room(name, {{kEast, socket}, {kWest, socket}, {kNorth, socket}, {kSouth, socket}});
  }

  static std::shared_ptr<TileSet> SetOf(const std::string& name, const std::vector<engine::GameObject*>& prefabs) {
    auto set = std::make_shared<TileSet>();
    set->Name = name;
    for (engine::GameObject* prefab : prefabs) set->TileWeights.Entries.emplace_back(prefab);
    return set;
  }

  static std::shared_ptr<DungeonArchetype> ArchetypeOf(const std::vector<std::shared_ptr<TileSet>>& sets,
                                                       SeededIntRange branchCount = {0, 0}) {
    auto archetype = std::make_shared<DungeonArchetype>();
    archetype->TileSets = sets;
    archetype->BranchCount = branchCount;
    return archetype;
  }

  // The default graph (start at 0, goal at 1, one line) with every node and the line
  // drawing from `tiles`, and a fixed length.
  static std::shared_ptr<DungeonFlow> LineFlow(const std::shared_ptr<TileSet>& tiles, int length,
                                               SeededIntRange branchCount = {0, 0}) {
    auto flow = DungeonFlow::Create();
    flow->Reset();
    flow->Length = {length, length};
    for (auto& node : flow->Nodes) node->TileSets = {tiles};
    flow->Lines.front()->Archetypes = {ArchetypeOf({tiles}, branchCount)};
    return flow;
  }

  std::vector<std::string> errors;
  std::vector<std::string> warnings;

  engine::Player player;
  engine::GameObject* prefabs_ = nullptr;

 private:
  engine::Debug::ListenerToken logToken_ = 0;
};

}  // namespace layout_test

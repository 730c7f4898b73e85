#pragma once
// A point of a tile where another tile may attach. Its transform gives the doorway's
// place (the middle of the opening's bottom edge), its forward axis points out of the
// tile and its up axis up.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"

class Tile;

class Doorway final : public engine::Component {
 public:
  Doorway() = default;
  Doorway(const Doorway&) = default;

  // Two doorways may be joined only when their sockets connect.
  std::int32_t Socket = 0;
  // Candidates for the door object placed when this doorway is joined.
  std::vector<engine::Ref<engine::GameObject>> DoorPrefabs;
  // Objects of the tile that stay only while the doorway is joined.
  std::vector<engine::Ref<engine::GameObject>> InUseOnlyObjects;
  // Objects of the tile that stay only while the doorway is unused (a wall closing it).
  std::vector<engine::Ref<engine::GameObject>> UnusedOnlyObjects;
  // The opening's width and height, in world units.
  engine::Vector2 Size{1.0f, 2.0f};
  // The door object of the joint; both doorways of one connection share it.
  engine::Ref<engine::GameObject> DoorInstance;
  // Set once, when the doorways of its tile are finalised.
  bool Finalised = false;

  Tile* get_Tile() const;
  void set_Tile(Tile* tile);
  void set_DoorInstance(engine::GameObject* door) { DoorInstance = engine::Ref<engine::GameObject>(door); }
  // Destroys the door object at once (a lock takes its place); the field keeps its value.
  void DestroyDoorInstance();

 private:
  engine::Ref<Tile> tile_;
};

#pragma once
// Room tiles built from a data description: a square floor, solid walls with an opening
// per doorway (closed by a solid wall filler while the doorway stays unused), furniture kept at
// random, and the doorways themselves. The library owns the meshes and materials and
// keeps the built rooms as prefabs under an inactive holder, where the generator finds
// them.
//
// The description (JSON):
//   { "height": 3,
//     "rooms": [ { "name": "hall", "size": [8, 8], "colour": [r, g, b],
//                  "mayRotate": true,
//                  "doorways": [ { "side": "north", "offset": 0, "socket": 0 } ],
//                  "furniture": { "keep": [1, 2],
//                                 "pieces": [ { "at": [x, z], "size": [w, d], "colour": [r, g, b] } ] } } ] }
// Sides are "north" (+z), "south", "east" (+x) and "west"; offsets run along the wall
// from its middle. Sizes are in world units, colours 0..1.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/math/color.h"
#include "engine/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

class TileLibrary {
 public:
  // Limits that keep a damaged file from building something absurd.
  static constexpr std::size_t kMaxRooms = 256;
  static constexpr std::size_t kMaxDoorways = 16;
  static constexpr std::size_t kMaxPieces = 32;
  static constexpr float kMaxExtent = 100.0f;
  static constexpr float kDoorWidth = 2.0f;
  static constexpr float kWallThickness = 0.3f;
  // Walls are drawn cut away at this height (they stop the character and the line of
  // sight at the room's full height): the level's camera looks in at a slant, and walls
  // drawn full height hid the floor, the items and the character along them.
  static constexpr float kShownWallHeight = 1.2f;

  TileLibrary();
  ~TileLibrary();
  TileLibrary(const TileLibrary&) = delete;
  TileLibrary& operator=(const TileLibrary&) = delete;

  // Builds the rooms of a description; false with `error` set (and nothing built) when
  // it does not read.
  bool Load(std::string_view json, std::string& error);

  // The room prefab named `name`, or null.
  engine::GameObject* Find(std::string_view name) const;
  std::size_t size() const { return rooms_.size(); }

 private:
  struct Piece;
  engine::Material* MaterialFor(const engine::Color& colour);
  // Flat pieces show their top only; standing ones (the walls) also their four sides down
  // to the floor, so a wall seen at a slant still stands where its foot is.
  engine::Mesh* QuadsMesh(const std::vector<Piece>& quads, bool standing);
  engine::GameObject* Drawn(const std::string& name, engine::Transform* parent, const std::vector<Piece>& quads,
                            const engine::Color& colour, bool standing = false);
  // Makes what `drawn` shows of the pieces solid: the walls keep the character out.
  static void Solid(engine::GameObject& drawn, const std::vector<Piece>& pieces);

  engine::Ref<engine::GameObject> holder_;
  std::vector<engine::Ref<engine::GameObject>> rooms_;
  std::vector<std::unique_ptr<engine::Mesh>> meshes_;
  std::vector<std::unique_ptr<engine::Material>> materials_;
  std::vector<engine::Color> materialColours_;
};

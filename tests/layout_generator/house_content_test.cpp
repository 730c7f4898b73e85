// The game's own house: its rooms and flow read from the shipped data, generated for
// many seeds, checked for overlaps and drawn from above.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/physics/box_collider.h"
#include "engine/transform.h"
#include "layout_generator/data/doorway.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "layout_generator/data/dungeon_flow_validator.h"
#include "layout_generator/data/flow_reader.h"
#include "layout_generator/data/generated_dungeon.h"
#include "layout_generator/data/tile_library.h"
#include "layout_generator/data/tile_placement.h"
#include "tests/layout_generator/layout_fixture.h"

namespace {

using layout_test::LayoutTest;

// Loads the rooms and the flow that the game ships and tests them as content: houses for many
// seeds, the rooms' colliders, their drawn meshes and a picture from above. SetUp fills the
// library before it reads the flow, because the reader turns tile names into rooms through
// library.Find. House checks work on tile bounds and joints after a generation, while the wall
// checks look at the library's rooms directly. The plain tests at the end hand malformed text to
// both readers and expect a refusal with a message.
class HouseContentTest : public LayoutTest {
 protected:
  // The base SetUp runs first, before anything is loaded from the engine's resources.
  void SetUp() override {
    LayoutTest::SetUp();
    const auto rooms = engine::Resources::Load<engine::TextAsset>("house/rooms");
    const auto flowText = engine::Resources::Load<engine::TextAsset>("house/house_flow");
    // A fatal failure in SetUp keeps gtest from running the test body, so the cases can use
    // library and flow without checking them again.
    ASSERT_TRUE(rooms && flowText);
    std::string error;
    ASSERT_TRUE(library.Load(rooms->bytes(), error)) << error;
    flow = FlowReader::Read(flowText->bytes(), [this](std::string_view name) { return library.Find(name); }, error);
    ASSERT_TRUE(flow) << error;
  }

  // The number of tiles the level expects: the path length and the first archetype's
  // branch count, both at their maxima.
  int ExpectedTiles() const { return flow->Length.Max + flow->GetStartNode().front()->BranchCount.Max; }

  // Declared before flow, so it is destroyed after it.
  TileLibrary library;
  std::shared_ptr<DungeonFlow> flow;
};

TEST_F(HouseContentTest, TheShippedFlowValidatesAndBuildsHousesWithoutOverlaps) {
  EXPECT_TRUE(DungeonFlowValidator(flow).Validate());
  EXPECT_EQ(library.size(), 8u);
  // One generator serves all seeds, so each run also has to replace the house of the run before.
  DungeonGenerator generator;
  generator.Flow = flow;
  int matching = 0;
  const int houses = 40;
  for (int seed = 1; seed <= houses; ++seed) {
    SCOPED_TRACE(seed);
    ASSERT_TRUE(generator.Generate(seed));
    const auto tiles = generator.get_CurrentDungeon()->get_AllTiles();
    // A house with another number of tiles is only counted here; the share of matching houses is
    // judged after the loop.
    if (static_cast<int>(tiles.size()) == ExpectedTiles()) ++matching;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      engine::Bounds a = tiles[i]->get_Placement()->Bounds;
      // Extents are half sizes, so this pulls each face in by 0.05 and rooms that only touch are
      // not reported.
      a.extents = a.extents - engine::Vector3(0.05f, 0.05f, 0.05f);
      for (std::size_t j = i + 1; j < tiles.size(); ++j) {
        EXPECT_FALSE(a.Intersects(tiles[j]->get_Placement()->Bounds)) << "tiles " << i << " and " << j;
      }
    }
    for (const DoorwayConnection& joint : generator.get_CurrentDungeon()->get_Connections()) {
      // Joined doorways must stand on the same spot: a squared distance of 1e-6 allows a gap of
      // 0.001.
      EXPECT_LT((joint.A->transform()->position() - joint.B->transform()->position()).sqrMagnitude(), 1e-6f);
    }
  }
  // The level falls back to a fixed house when the count differs; most houses match.
  std::cout << matching << " of " << houses << " houses have the expected " << ExpectedTiles() << " tiles\n";
  // At least 30 of the 40 houses have to match.
  EXPECT_GE(matching, houses * 3 / 4);
  EXPECT_TRUE(errors.empty());
}

// The walls are solid: every doorway of every room stands in an opening of its wall,
// which its filler closes while the doorway is unused.
TEST_F(HouseContentTest, EveryDoorwayStandsInAnOpeningOfItsSolidWallThatItsFillerCloses) {
  // A point inside a box is its own closest point, so a distance near zero means it lies within.
  // Only colliders on the object itself count, not those of its children, which keeps walls and
  // fillers apart.
  auto inside = [](engine::GameObject& object, const engine::Vector3& point) {
    for (engine::BoxCollider* box : object.GetComponents<engine::BoxCollider>()) {
      if ((box->ClosestPoint(point) - point).sqrMagnitude() < 1e-6f) return true;
    }
    return false;
  };
  for (const char* name : {"porch", "hall", "corridor", "living room", "kitchen", "bedroom", "bathroom", "shelter"}) {
    SCOPED_TRACE(name);
    engine::GameObject* room = library.Find(name);
    ASSERT_NE(room, nullptr);
    engine::Transform* walls = room->transform()->Find(std::string(name) + " walls");
    ASSERT_NE(walls, nullptr);
    // The argument true takes in doorways on inactive objects as well.
    for (Doorway* doorway : room->GetComponentsInChildren<Doorway>(true)) {
      SCOPED_TRACE(doorway->gameObject()->name());
      // Half way through the wall's thickness, a metre up, at the doorway and beside it.
      const engine::Vector3 facing = doorway->transform()->forward();
      // The facing direction turned by a quarter on the floor: facing (0, 0, 1) gives (1, 0, 0),
      // which runs along the wall.
      const engine::Vector3 along(facing.z, 0.0f, -facing.x);
      const engine::Vector3 at = doorway->transform()->position() - facing * 0.15f + engine::Vector3(0, 1, 0);
      EXPECT_FALSE(inside(*walls->gameObject(), at)) << "the wall is open at its doorway";
      // The check for exactly one filler comes before front(), which needs a list that is not
      // empty.
      ASSERT_EQ(doorway->UnusedOnlyObjects.size(), 1u);
      EXPECT_TRUE(inside(*doorway->UnusedOnlyObjects.front().get(), at)) << "the filler closes it";
      for (float side : {-1.0f, 1.0f}) {
        // Half the door's width reaches the edge of the opening, and 0.25 more lands just past it,
        // once on each side.
        const engine::Vector3 beside = at + along * (side * (TileLibrary::kDoorWidth / 2.0f + 0.25f));
        const bool elsewhere = inside(*walls->gameObject(), beside);
        // Beside the opening stands wall, unless another opening or the corner is there.
        if (!elsewhere) {
          bool opening = false;
          for (Doorway* other : room->GetComponentsInChildren<Doorway>(true)) {
            // The point lies 1 above the doorway's own position, so for another doorway at the
            // same height the limit of 1.5 leaves about 1.12 along the floor.
            opening = opening || (other != doorway && (other->transform()->position() - beside).magnitude() < 1.5f);
          }
          // The corner test compares with the room's collider size, so the point has to be in the
          // room's own coordinates.
          const engine::Vector3 local = room->transform()->InverseTransformPoint(beside);
          const auto* box = room->GetComponent<engine::BoxCollider>();
          // Both coordinates must come within 0.3 of the room's edge or go past it. In a room 4 by
          // 4 that means more than 1.7 from the middle along x and along z; near one edge alone
          // there should still be wall.
          const bool pastCorner = std::abs(local.x) > box->size().x / 2.0f - 0.3f && std::abs(local.z) > box->size().z / 2.0f - 0.3f;
          EXPECT_TRUE(opening || pastCorner) << "no wall beside the opening at " << side;
        }
      }
    }
  }
}

// The walls and the doorways' fillers are drawn as blocks standing on the floor, cut away
// below the room's height: seen at the level camera's slant, a wall drawn as its top alone
// at full height floated over the next room's floor and read as a wall through that room.
// Every face is wound to be seen from outside its block, and each of the four sides is there.
TEST_F(HouseContentTest, WallsAndFillersAreDrawnStandingFromTheFloorToTheirTop) {
  for (const char* name : {"porch", "hall", "corridor", "living room", "kitchen", "bedroom", "bathroom", "shelter"}) {
    SCOPED_TRACE(name);
    engine::GameObject* room = library.Find(name);
    ASSERT_NE(room, nullptr);
    // Walls are drawn up to the lower of the room's height and kShownWallHeight, so a low room
    // keeps its own height.
    const float height = std::min(room->GetComponent<engine::BoxCollider>()->size().y, TileLibrary::kShownWallHeight);
    std::vector<engine::MeshFilter*> drawn;
    drawn.push_back(room->transform()->Find(std::string(name) + " walls")->GetComponent<engine::MeshFilter>());
    for (Doorway* doorway : room->GetComponentsInChildren<Doorway>(true)) {
      drawn.push_back(doorway->UnusedOnlyObjects.front()->GetComponent<engine::MeshFilter>());
    }
    for (const engine::MeshFilter* filter : drawn) {
      SCOPED_TRACE(filter->gameObject()->name());
      const engine::Mesh* mesh = filter->sharedMesh();
      ASSERT_NE(mesh, nullptr);
      EXPECT_NEAR(mesh->bounds().min().y, 0.0f, 1e-4f) << "down to the floor";
      EXPECT_NEAR(mesh->bounds().max().y, height, 1e-4f) << "up to the top";
      const auto& vertices = mesh->vertices();
      const auto& normals = mesh->normals();
      const std::vector<int> triangles = mesh->triangles();
      // Counts triangles by the side they face, in the order -z, +z, -x, +x.
      int sides[4] = {0, 0, 0, 0};
      // Three indices make a triangle; the bound i + 2 keeps the last read inside the list.
      for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = static_cast<std::size_t>(triangles[i]);
        // The cross product of two edges follows the order of the corners. A positive dot product
        // with the stored normal means winding and normal agree; a triangle with two corners
        // swapped would give a negative one.
        const engine::Vector3 turn = engine::Vector3::Cross(vertices[static_cast<std::size_t>(triangles[i + 1])] - vertices[a],
                                                            vertices[static_cast<std::size_t>(triangles[i + 2])] - vertices[a]);
        EXPECT_GT(engine::Vector3::Dot(turn, normals[a]), 0.0f) << "triangle " << i / 3 << " faces out";
        const engine::Vector3 n = normals[a];
        // Only normals that point clearly sideways are counted. A top face with normal (0, 1, 0)
        // passes all four tests uncounted.
        if (n.z < -0.5f) ++sides[0];
        if (n.z > 0.5f) ++sides[1];
        if (n.x < -0.5f) ++sides[2];
        if (n.x > 0.5f) ++sides[3];
      }
      for (int side = 0; side < 4; ++side) EXPECT_GT(sides[side], 0) << "side " << side;
    }
  }
}

TEST_F(HouseContentTest, AHouseDrawnFromAboveShowsEveryRoomWhereItsTileStands) {
  DungeonGenerator generator;
  generator.Flow = flow;
  ASSERT_TRUE(generator.Generate(3));
  const auto tiles = generator.get_CurrentDungeon()->get_AllTiles();
  // Starts from the first tile's box and not from a default one, so the result takes in nothing
  // but tiles.
  engine::Bounds all = tiles[0]->get_Placement()->Bounds;
  for (const auto& tile : tiles) all.Encapsulate(tile->get_Placement()->Bounds);

  constexpr int kPixels = 600;
  engine::Screen::SetResolution(kPixels, kPixels);
  auto* camera = engine::GameObject::Create("Top camera")->AddComponent<engine::Camera>();
  camera->set_orthographic(true);
  // The orthographic size is half the view's height, and the square picture makes it half the
  // width too. The larger extent therefore fits everything, and the extra 1 leaves a rim of
  // background: extents of 10 and 7 give 11, a view 22 wide.
  const float half = std::max(all.extents.x, all.extents.z) + 1.0f;
  camera->set_orthographicSize(half);
  camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  camera->set_backgroundColor(engine::Color(0.1f, 0.12f, 0.1f, 1.0f));
  camera->transform()->set_position(engine::Vector3(all.center.x, 50.0f, all.center.z));
  // Looking straight down, the usual up direction would be parallel to the view, so +z is given as
  // up and points to the top of the picture.
  camera->transform()->set_rotation(engine::Quaternion::LookRotation(engine::Vector3(0, -1, 0), engine::Vector3(0, 0, 1)));
  // The camera hangs at height 50, so a far plane at 100 takes in the floor.
  camera->set_farClipPlane(100.0f);
  engine::SoftwareRenderer renderer;
  engine::Image image;
  renderer.RenderFrame(image);
  const std::filesystem::path file = engine::Application::persistentDataPath() / "house_from_above.png";
  // Write's result is true on failure, so false means the picture was saved.
  ASSERT_FALSE(engine::PngWriter::Write(file, image));
  // When the variable is set, it gives the folder that receives a copy of the picture, replacing
  // one of the same name. Otherwise the picture stays only in the persistent data folder.
  if (const char* keep = std::getenv("SHELTER_KEEP_SCREENSHOTS")) {
    std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(), std::filesystem::copy_options::overwrite_existing);
  }
  // The rim around the house keeps this corner pixel free of rooms, so it shows the background as
  // rendered and needs no conversion from the clear colour.
  const engine::Rgba8 background = image.at(0, 0);
  for (const auto& tile : tiles) {
    // A point of the floor just inside a corner, away from the walls and the furniture.
    const engine::Bounds box = tile->get_Placement()->Bounds;
    const engine::Vector3 probe = box.min() + engine::Vector3(0.6f, 0.0f, 0.6f);
    const engine::Vector3 s = camera->WorldToScreenPoint(probe);
    const int x = static_cast<int>(s.x);
    // Screen y grows upwards and image rows run downwards: a screen y of 0 is row 599.
    const int y = kPixels - 1 - static_cast<int>(s.y);
    // Stops before at() is asked for a pixel outside the picture.
    ASSERT_TRUE(x >= 0 && x < kPixels && y >= 0 && y < kPixels);
    // A pixel unlike the background shows that something is drawn where the tile should stand, not
    // which room it is.
    EXPECT_FALSE(image.at(x, y) == background) << tile->gameObject()->name();
  }
  // The resolution is shared by the whole program, so the square size must not carry over into
  // later tests.
  engine::Screen::SetResolution(1024, 768);
}

TEST(FlowReader, RefusesWhatItCannotRead) {
  engine::Player player;
  // A lookup that knows no tile, so the row that names one has to be refused.
  const auto none = [](std::string_view) -> engine::GameObject* { return nullptr; };
  // Numbers get two rows: 1e999 is beyond the range of a double, and 99999999999 does not fit a
  // 32-bit int. Neither may reach the flow as a position or a length.
  struct Row {
    const char* name;
    const char* json;
  } rows[] = {
      {"not JSON", "{"},
      {"not an object", "[1]"},
      {"no length", R"({"tileSets":{},"nodes":[],"lines":[]})"},
      {"unknown tile", R"({"length":[1,2],"tileSets":{"a":{"tiles":[{"tile":"x"}]}},"nodes":[],"lines":[]})"},
      {"unknown tile set", R"({"length":[1,2],"tileSets":{},"nodes":[{"position":0,"tileSets":["a"]}],"lines":[]})"},
      {"unknown archetype", R"({"length":[1,2],"tileSets":{},"nodes":[],"lines":[{"position":0,"length":1,"archetypes":["h"]}]})"},
      {"bad node type", R"({"length":[1,2],"tileSets":{},"nodes":[{"type":"x","position":0,"tileSets":[]}],"lines":[]})"},
      {"infinite position", R"({"length":[1,2],"tileSets":{},"nodes":[{"position":1e999,"tileSets":[]}],"lines":[]})"},
      {"huge length", R"({"length":[1,99999999999],"tileSets":{},"nodes":[],"lines":[]})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string error;
    // A refusal gives no flow at all, not a partly filled one, and says why in error.
    EXPECT_EQ(FlowReader::Read(row.json, none, error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

TEST(TileLibrary, RefusesBadRoomsAndBuildsNothingThen) {
  engine::Player player;
  // The value 1e300 fits a double but not a float, whose largest value is about 3.4e38, so the
  // size has to be checked before it is narrowed. The last row starts with a good room and then
  // repeats its name.
  struct Row {
    const char* name;
    const char* json;
  } rows[] = {
      {"no rooms", "{}"},
      {"nameless room", R"({"rooms":[{"size":[4,4],"colour":[1,1,1]}]})"},
      {"tiny room", R"({"rooms":[{"name":"a","size":[1,4],"colour":[1,1,1]}]})"},
      {"size beyond a float", R"({"rooms":[{"name":"a","size":[1e300,4],"colour":[1,1,1]}]})"},
      {"colour out of range", R"({"rooms":[{"name":"a","size":[4,4],"colour":[2,1,1]}]})"},
      {"doorway beyond its wall", R"({"rooms":[{"name":"a","size":[4,4],"colour":[1,1,1],"doorways":[{"side":"north","offset":3}]}]})"},
      {"unknown side", R"({"rooms":[{"name":"a","size":[4,4],"colour":[1,1,1],"doorways":[{"side":"up"}]}]})"},
      {"piece outside", R"({"rooms":[{"name":"a","size":[4,4],"colour":[1,1,1],"furniture":{"keep":[1,1],"pieces":[{"at":[3,0],"size":[1,1],"colour":[0,0,0]}]}}]})"},
      {"twice", R"({"rooms":[{"name":"a","size":[4,4],"colour":[1,1,1]},{"name":"a","size":[4,4],"colour":[1,1,1]}]})"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new library for each row, so the final size comes from this load alone.
    TileLibrary library;
    std::string error;
    EXPECT_FALSE(library.Load(row.json, error));
    EXPECT_FALSE(error.empty());
    // Loading is all or nothing: when the second of two rooms is refused, the good first one is
    // not kept either.
    EXPECT_EQ(library.size(), 0u);
  }
}

}  // namespace

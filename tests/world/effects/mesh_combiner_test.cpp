// Mesh combining: names and batches, the vertex limit of a batch, grid cells, where the
// sources go afterwards (never destroyed unless asked), and undoing with its warnings.
#include "world/effects/mesh_combiner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/player.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/transform.h"

namespace {

using engine::GameObject;

// A mesh of `vertices` vertices (a multiple of 3), one triangle per three.
std::unique_ptr<engine::Mesh> MeshOf(int vertices, int subMeshes = 1) {
  auto mesh = std::make_unique<engine::Mesh>("part");
  std::vector<engine::Vector3> v(static_cast<std::size_t>(vertices));
  // X runs through 0, 1, 2 and y through 0, 1, so a part's largest x is 2, on which the bounds
  // check of the two cubes relies.
  for (int i = 0; i < vertices; ++i) v[static_cast<std::size_t>(i)] = engine::Vector3(static_cast<float>(i % 3), static_cast<float>(i % 2), 0.0f);
  mesh->SetVertices(v);
  std::vector<int> t(static_cast<std::size_t>(vertices));
  for (int i = 0; i < vertices; ++i) t[static_cast<std::size_t>(i)] = i;
  // Each sub-mesh gets the same triangles, so they all share the full set of vertices.
  for (int s = 0; s < subMeshes; ++s) mesh->SetTriangles(t, s);
  return mesh;
}

// Gives each test its own player, a list of logged warnings, two named materials and a 24-vertex
// mesh. The names matter because they appear in the names of the combined objects.
class MeshCombinerTest : public testing::Test {
 protected:
  void SetUp() override {
    token = engine::Debug::AddListener([this](engine::LogType type, const std::string& text) {
      if (type == engine::LogType::Warning) warnings.push_back(text);
    });
    stone = std::make_unique<engine::Material>(nullptr, "Stone");
    wood = std::make_unique<engine::Material>(nullptr, "Wood");
    cube = MeshOf(24);
  }
  // The listener holds a pointer to this fixture, so it must be removed before the fixture goes.
  void TearDown() override { engine::Debug::RemoveListener(token); }

  GameObject* Part(const char* name, engine::Mesh* mesh, std::vector<engine::Material*> materials,
                   const engine::Vector3& at = {}, engine::Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    // The position is set after parenting and is a world position, so a part lands at the same
    // place under any parent.
    o->transform()->set_position(at);
    o->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh);
    o->AddComponent<engine::MeshRenderer>()->set_sharedMaterials(materials);
    return o;
  }
  static std::vector<std::string> ChildNames(GameObject* root) {
    std::vector<std::string> names;
    // Names come in child order, so comparing the lists checks the order of the batches too.
    for (int i = 0; i < root->transform()->childCount(); ++i) names.push_back(root->transform()->GetChild(i)->gameObject()->name());
    return names;
  }

  engine::Player player;
  engine::Debug::ListenerToken token = 0;
  std::vector<std::string> warnings;
  std::unique_ptr<engine::Material> stone, wood;
  std::unique_ptr<engine::Mesh> cube;
};

TEST_F(MeshCombinerTest, TwoCubesOfOneMaterialBecomeOneObjectAndTheCubesGoBack) {
  GameObject* room = GameObject::Create("Room");
  GameObject* a = Part("A", cube.get(), {stone.get()}, {2, 0, 0}, room->transform());
  GameObject* b = Part("B", cube.get(), {stone.get()}, {-2, 0, 0});
  // The three flags destroy the sources, record the combine for undoing and split by grid cell;
  // the last number is the cell size.
  GameObject* result = MeshCombineUtility::Combine({a, b}, false, false, false, 0, 0.0f);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->name(), "Combined meshes 0");
  EXPECT_EQ(ChildNames(result), std::vector<std::string>{"Combined Stone_0"});
  const engine::Mesh* combined = result->transform()->GetChild(0)->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_NE(combined, nullptr);
  // Both cubes keep all their vertices: 24 + 24 = 48.
  EXPECT_EQ(combined->vertexCount(), 48);
  // Part A sits at x = 2 and its mesh reaches 2 further, giving 4. Each source's placement is thus
  // baked into the combined vertices.
  EXPECT_FLOAT_EQ(combined->bounds().max().x, 4.0f);
  // The sources are hidden, not removed; left enabled they would be drawn on top of the combined
  // copy.
  EXPECT_FALSE(a->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(b->GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_EQ(a->transform()->parent(), room->transform());
  EXPECT_EQ(b->transform()->parent(), nullptr) << "from the top level back to the top level";
  EXPECT_EQ(MeshCombineUtility::get_ResultRoots().size(), 1u);
  EXPECT_EQ(result->transform()->parent(), MeshCombineUtility::get_Holder()->transform());
}

TEST_F(MeshCombinerTest, ABatchHoldsAtMostSixtyFiveThousandFiveHundredAndThirtySixVertices) {
  // This leaves room for exactly one cube: 65512 + 24 = 65536, whose highest index, 65535, still
  // fits in 16 bits. A second cube would make 65560 and has to open a new batch.
  const std::unique_ptr<engine::Mesh> big = MeshOf(65536 - 24);
  struct Row {
    const char* name;
    int cubes;
    std::vector<std::string> objects;
  };
  const Row rows[] = {
      {"exactly the limit", 1, {"Combined Stone_0"}},
      {"one cube more", 2, {"Combined Stone_0", "Combined Stone_1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The big part goes first, so the first cube fills batch 0 to the limit and any further cube
    // moves on to batch 1.
    std::vector<GameObject*> parts = {Part("Big", big.get(), {stone.get()})};
    for (int i = 0; i < row.cubes; ++i) parts.push_back(Part("Cube", cube.get(), {stone.get()}));
    GameObject* result = MeshCombineUtility::Combine(parts, true, false, false, 0, 0.0f);
    player.Step();  // the sources are destroyed at the end of the frame
    EXPECT_EQ(ChildNames(result), row.objects);
    // The first batch is full in both rows: the overflowing cube is moved whole, and nothing
    // already placed is taken out.
    EXPECT_EQ(result->transform()->GetChild(0)->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 65536);
  }
}

TEST_F(MeshCombinerTest, SubMeshesGoToTheirMaterialsAndOddSlotsAreSkipped) {
  const std::unique_ptr<engine::Mesh> two = MeshOf(6, 2);
  // Slots are paired with sub-meshes by position. The third names stone again but has no sub-mesh,
  // so it must add nothing.
  GameObject* both = Part("Both", two.get(), {stone.get(), wood.get(), stone.get()});  // a third slot, no sub-mesh
  GameObject* empty = Part("NoMaterial", cube.get(), {nullptr});
  // This child has a mesh but no renderer, hence no material to sort it by. It hangs under a part
  // being combined and must not upset the result.
  GameObject* bare = GameObject::Create("NoRenderer", both->transform());
  bare->AddComponent<engine::MeshFilter>()->set_sharedMesh(cube.get());
  GameObject* result = MeshCombineUtility::Combine({both, empty}, false, false, false, 0, 0.0f);
  EXPECT_EQ(ChildNames(result), (std::vector<std::string>{"Combined Stone_0", "Combined Wood_0"}));
  // Six vertices show that stone received the first sub-mesh only; using the surplus slot as well
  // would raise the count.
  EXPECT_EQ(result->transform()->GetChild(0)->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 6);
  // A part with no usable material yields no combined object, yet it is still hidden like the
  // others.
  EXPECT_FALSE(empty->GetComponent<engine::MeshRenderer>()->enabled());
}

TEST_F(MeshCombinerTest, GridCellsSplitByTheFloorOfPositionOverCellSize) {
  const std::pair<float, int> cells[] = {{-0.5f, -1}, {0.5f, 0}, {10.0f, 1}, {-10.0f, -1}, {-10.5f, -2}};
  for (const auto& [x, cell] : cells) {
    SCOPED_TRACE(x);
    // Rounding must go down, not towards zero: -0.5 / 10 is -0.05 and gives -1, while truncation
    // would merge it with cell 0. A position on a border, such as 10, belongs to the upper cell.
    EXPECT_EQ(MeshCombineUtility::CellIndex(x, 10.0f), cell);
  }
  // The parts are only 1 unit apart but on either side of x = 0, so they fall into cells -1 and 0.
  GameObject* left = Part("Left", cube.get(), {stone.get()}, {-0.5f, 0, 3});
  GameObject* right = Part("Right", cube.get(), {stone.get()}, {0.5f, 0, 3});
  GameObject* result = MeshCombineUtility::Combine({left, right}, false, false, true, 0, 10.0f);
  EXPECT_EQ(ChildNames(result), (std::vector<std::string>{"Combined cell", "Combined cell"}));
  // With a grid the batches lie one level deeper, under their cell object, and each cell holds one
  // part here.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ChildNames(result->transform()->GetChild(i)->gameObject()).size(), 1u);

  // No cell size: a warning, then everything at once.
  warnings.clear();
  GameObject* whole = MeshCombineUtility::Combine({left, right}, false, false, true, 0, 0.0f);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(ChildNames(whole), std::vector<std::string>{"Combined Stone_0"});
}

TEST_F(MeshCombinerTest, CollectingByTagAndLayerListsAnObjectOnceAndItGoesBackToItsParent) {
  GameObject* room = GameObject::Create("Room");
  GameObject* shelf = Part("Shelf", cube.get(), {stone.get()}, {}, room->transform());
  // The shelf matches by tag and by layer, the lamp by layer alone. Adding both searches together
  // without removing duplicates would give 72 vertices instead of 48.
  shelf->set_tag("Static");
  shelf->set_layer(31);
  GameObject* lamp = Part("Lamp", cube.get(), {stone.get()});
  lamp->set_layer(31);
  auto* combiner = GameObject::Create("Combiner")->AddComponent<MeshCombiner>();
  combiner->combineByTag = combiner->combineByLayer = true;
  combiner->tag = "Static";
  // The shift is unsigned because bit 31 is the sign bit of an int. The mask becomes negative, so
  // layer matching must test the bit and not whether the mask is above 0.
  combiner->layerMask = static_cast<int>(1u << 31);
  GameObject* result = combiner->Combine();
  ASSERT_NE(result, nullptr);
  const engine::Mesh* combined = result->transform()->GetChild(0)->GetComponent<engine::MeshFilter>()->sharedMesh();
  EXPECT_EQ(combined->vertexCount(), 48) << "the shelf once, the lamp once";
  // A source listed twice could be recorded with a temporary parent as its home; it has to return
  // to the room.
  EXPECT_EQ(shelf->transform()->parent(), room->transform());
  // When a combiner component exists, its own object serves as the holder of results.
  EXPECT_EQ(MeshCombineUtility::get_Holder(), combiner->gameObject());
}

TEST_F(MeshCombinerTest, UndoingRestoresTheSourcesAndNeverDestroysThem) {
  warnings.clear();
  MeshCombineUtility::Uncombine(nullptr);
  GameObject* loose = Part("Loose", cube.get(), {stone.get()});
  GameObject* unrecorded = MeshCombineUtility::Combine({loose}, false, false, false, 0, 0.0f);
  // The combine above was made without recording, and this test has recorded none so far.
  MeshCombineUtility::Uncombine(unrecorded);
  GameObject* orphan = Part("Orphan", cube.get(), {stone.get()});
  GameObject* batched = Part("Batched", cube.get(), {stone.get()});
  batched->GetComponent<engine::MeshRenderer>()->set_isPartOfStaticBatch(true);
  GameObject* result = MeshCombineUtility::Combine({loose, orphan, batched}, false, true, false, 0, 0.0f);
  // The same call now meets an existing record that belongs to another result, which earns a
  // different warning. With the null case, that makes three distinct texts.
  MeshCombineUtility::Uncombine(unrecorded);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0], warnings[1]);
  EXPECT_NE(warnings[1], warnings[2]);
  EXPECT_NE(warnings[0], warnings[2]);
  EXPECT_EQ(batched->transform()->parent(), nullptr) << "a statically batched source stays where it is";

  // A source that ended up under the result (moved there since) is freed before the
  // result goes.
  orphan->transform()->SetParent(result->transform()->GetChild(0), true);
  const engine::Ref<GameObject> held(result);
  MeshCombineUtility::Uncombine(result);
  // A second undo of the same result finds it on its way out.
  warnings.clear();
  // Destruction waits for the end of the frame, so the result still exists here, and undoing it
  // again must warn instead of restoring twice.
  MeshCombineUtility::Uncombine(result);
  EXPECT_EQ(warnings.size(), 1u);
  player.Step();
  EXPECT_FALSE(static_cast<bool>(held));
  for (GameObject* source : {loose, orphan}) {
    ASSERT_FALSE(source->isDestroyed()) << source->name();
    // The loose part was already hidden by the unrecorded combine before the recorded one, and
    // undoing still makes it visible.
    EXPECT_TRUE(source->GetComponent<engine::MeshRenderer>()->enabled());
  }
  // The orphan returns to the top level, where it was when combined, not to the parent it was
  // given later.
  EXPECT_EQ(orphan->transform()->parent(), nullptr);
}

}  // namespace

// The generator's attempt loop, its status events and the main path.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/object.h"
#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/core/runtime_dungeon.h"
#include "layout_generator/data/generated_dungeon.h"
#include "layout_generator/data/tile_placement.h"
#include "layout_generator/data/tile_proxy.h"
#include "tests/layout_generator/layout_fixture.h"
#include "support/cat.h"

namespace {

using layout_test::kEast;
using layout_test::kNorth;
using layout_test::kSouth;
using layout_test::kWest;
using layout_test::LayoutTest;

// Drives the generator through whole runs and checks the order of its status events, the tiles on
// the main path and what is left behind after a failure. Watch records the statuses, so it has to
// be called before Generate. A run builds its tiles under RootObject and lists them in the current
// dungeon, and the cases read both once Generate has returned. Failures are provoked by spoiled
// flows, by a room nothing can attach to and by a phase that throws.
class GeneratorTest : public LayoutTest {
 protected:
  // The listener captures the fixture, which outlives the generator because that is a local of the
  // test body. It only appends, so a test that generates again clears statuses itself.
  void Watch(DungeonGenerator& generator) {
    generator.OnGenerationStatusChanged.AddListener(
        [this](DungeonGenerator&, GenerationStatus status) { statuses.push_back(status); });
  }
  std::vector<GenerationStatus> statuses;
};

TEST_F(GeneratorTest, ASuccessfulGenerationReportsEachPhaseOnceAndCompletesLast) {
  auto flow = LineFlow(SetOf("rooms", {Crossing("room")}), 5);
  DungeonGenerator generator;
  generator.Flow = flow;
  Watch(generator);
  ASSERT_TRUE(generator.Generate(5));
  EXPECT_EQ(statuses, (std::vector<GenerationStatus>{GenerationStatus::Preparing, GenerationStatus::BuildingMainPath,
                                                     GenerationStatus::BuildingBranches, GenerationStatus::Finishing,
                                                     GenerationStatus::Completed}));
  // Generate with a seed leaves RandomizeSeed off and the number in Seed, besides reporting it as
  // the seed used.
  EXPECT_FALSE(generator.RandomizeSeed);
  EXPECT_EQ(generator.Seed, 5);
  EXPECT_EQ(generator.get_UsedSeed(), 5);
  GeneratedDungeon* dungeon = generator.get_CurrentDungeon();
  ASSERT_NE(dungeon, nullptr);
  // Five tiles in a row need four joints, and this flow adds no branch tiles to either count.
  EXPECT_EQ(dungeon->get_MainPathTiles().size(), 5u);
  EXPECT_EQ(dungeon->get_Connections().size(), 4u);
  // Proxies exist only while a run is going on; a finished run leaves none.
  EXPECT_TRUE(generator.get_TileProxies().empty());
  EXPECT_EQ(generator.DepthToMainPathIndex(0.5f), 2);  // (5 - 1) * 0.5
  for (const auto& tile : dungeon->get_AllTiles()) EXPECT_TRUE(tile->gameObject()->activeInHierarchy());
  // Placed tiles never overlap beyond their faces.
  const auto tiles = dungeon->get_AllTiles();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    for (std::size_t j = i + 1; j < tiles.size(); ++j) {
      engine::Bounds a = tiles[i]->get_Placement()->Bounds;
      // Joined rooms share a face, so one box of the pair is shrunk to 98 percent to keep mere
      // touching from counting as an overlap.
      a.set_size(a.size() * 0.98f);
      EXPECT_FALSE(a.Intersects(tiles[j]->get_Placement()->Bounds)) << i << " and " << j;
    }
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(GeneratorTest, MainPathPlanTakesNodesAtTheFirstSlotThatReachesThem) {
  // With length 5 the slots lie at depths 0, 0.25, 0.5, 0.75 and 1, and each slot takes at most
  // one node. A node at 0.3 is first reached by slot 2, at 0.5. One at 0.4 is reached there too,
  // but has to wait for slot 3. With two nodes at 1, slot 4 takes N0 and the goal needs a sixth
  // slot.
  struct Row {
    const char* name;
    std::vector<float> extraNodes;
    std::vector<const char*> expected;  // node label, or "-" for a line slot
  } rows[] = {
      {"start, three line slots, goal", {}, {"Start", "-", "-", "-", "Goal"}},
      {"a node at 0.5 takes slot 2", {0.5f}, {"Start", "-", "N0", "-", "Goal"}},
      {"nodes at 0.3 and 0.4 push the line slots back", {0.3f, 0.4f}, {"Start", "-", "N0", "N1", "Goal"}},
      {"two nodes at 1 lengthen the path", {1.0f}, {"Start", "-", "-", "-", "N0", "Goal"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto tiles = SetOf("rooms", {Crossing("room")});
    auto flow = LineFlow(tiles, 5);
    // Extra nodes go before the goal in the list, so the goal stays the last of the
    // position-ordered nodes.
    std::unique_ptr<FlowNode> goal = std::move(flow->Nodes.back());
    // Moving the goal out leaves a null pointer at the end of the list, which has to go before
    // AddNode appends behind it.
    flow->Nodes.pop_back();
    for (std::size_t i = 0; i < row.extraNodes.size(); ++i) {
      FlowNode& node = flow->AddNode();
      node.Position = row.extraNodes[i];
      node.Label = test_support::Cat("N", std::to_string(i));
      node.TileSets = {tiles};
    }
    flow->Nodes.push_back(std::move(goal));
    DungeonGenerator generator;
    generator.Flow = flow;
    ASSERT_TRUE(generator.Generate(1));
    const auto path = generator.get_CurrentDungeon()->get_MainPathTiles();
    ASSERT_EQ(path.size(), row.expected.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
      const FlowNode* node = path[i]->get_Node();
      EXPECT_EQ(node != nullptr ? node->Label : std::string("-"), row.expected[i]) << "slot " << i;
      // Each tile of the path comes from a node or from a line, never from both and never from
      // neither.
      EXPECT_EQ(path[i]->get_Line() == nullptr, node != nullptr) << "slot " << i;
      // Depth is measured over the tiles actually placed: in the path lengthened to six, slot 1
      // lies at 1 / 5 = 0.2 and not at 0.25.
      EXPECT_FLOAT_EQ(path[i]->get_Placement()->NormalizedPathDepth, static_cast<float>(i) / static_cast<float>(path.size() - 1));
    }
  }
}

TEST_F(GeneratorTest, AMainPathThatAlwaysFailsMakesTwentyOneAttemptsThenFails) {
  // A room without doorways: the first tile stands, nothing can attach to it.
  auto flow = LineFlow(SetOf("closed", {Room("closed", {})}), 3);
  DungeonGenerator generator;
  generator.Flow = flow;
  Watch(generator);
  EXPECT_FALSE(generator.Generate(9));
  std::vector<GenerationStatus> expected;
  // Each attempt starts again at Preparing, and Failed comes once, after the last. The first
  // attempt is not a retry, so 21 attempts make a RetryCount of 20.
  for (int i = 0; i < 21; ++i) {
    expected.push_back(GenerationStatus::Preparing);
    expected.push_back(GenerationStatus::BuildingMainPath);
  }
  expected.push_back(GenerationStatus::Failed);
  EXPECT_EQ(statuses, expected);
  EXPECT_EQ(generator.get_Stats().RetryCount, 20);
  // The whole run reports one error, not one for each attempt.
  EXPECT_EQ(errors.size(), 1u);
  // The dungeon object remains after a failure but is empty, and the first tile that stood in each
  // attempt is gone from the root as well.
  EXPECT_EQ(generator.get_CurrentDungeon()->get_AllTiles().size(), 0u);
  EXPECT_EQ(generator.RootObject->transform()->childCount(), 0);

  // MaxAttempts limits the retries, so 0 still allows one attempt.
  generator.MaxAttempts = 0;
  statuses.clear();
  EXPECT_FALSE(generator.Generate());
  EXPECT_EQ(statuses, (std::vector<GenerationStatus>{GenerationStatus::Preparing, GenerationStatus::BuildingMainPath,
                                                     GenerationStatus::Failed}));
}

TEST_F(GeneratorTest, PlansThatCanNeverReachTheirGoalFailInsteadOfRunningOn) {
  struct Row {
    const char* name;
    // Each function spoils one thing in a flow that would otherwise generate. Length gets the same
    // minimum and maximum, so the seed has no say in it.
    void (*spoil)(DungeonFlow&);
  } rows[] = {
      {"length 0", [](DungeonFlow& f) { f.Length = {0, 0}; }},
      {"negative length", [](DungeonFlow& f) { f.Length = {-4, -4}; }},
      {"goal above 1", [](DungeonFlow& f) { f.Nodes.back()->Position = 1.5f; }},
      {"length 1 divides by zero", [](DungeonFlow& f) { f.Length = {1, 1}; }},
      {"no nodes", [](DungeonFlow& f) { f.Nodes.clear(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto flow = LineFlow(SetOf("rooms", {Crossing("room")}), 5);
    row.spoil(*flow);
    DungeonGenerator generator;
    generator.Flow = flow;
    // Keeps each row short: the first attempt and two retries at most.
    generator.MaxAttempts = 2;
    EXPECT_FALSE(generator.Generate(3));
    EXPECT_EQ(generator.get_Status(), GenerationStatus::Failed);
  }
}

TEST_F(GeneratorTest, AnInvalidFlowFailsWithoutTouchingTheScene) {
  auto flow = LineFlow(SetOf("rooms", {Crossing("room")}), 5);
  flow->Lines[0]->Archetypes.clear();
  DungeonGenerator generator;
  generator.Flow = flow;
  Watch(generator);
  EXPECT_FALSE(generator.Generate(4));
  // Validation comes before Preparing, so Failed is the only event, and neither a root object nor
  // a random source has been made.
  EXPECT_EQ(statuses, (std::vector<GenerationStatus>{GenerationStatus::Failed}));
  EXPECT_FALSE(generator.RootObject);
  EXPECT_EQ(generator.get_RandomSource(), nullptr);
}

// Throws in the branch phase, when the main path already stands, so there are tiles and proxies to
// clear away.
class ThrowingGenerator : public DungeonGenerator {
 protected:
  void BuildBranches(bool) override { throw std::runtime_error("broken asset"); }
};

TEST_F(GeneratorTest, AnExceptionFromAPhaseFailsTheGenerationAndClearsTheHouse) {
  auto flow = LineFlow(SetOf("rooms", {Crossing("room")}), 4);
  ThrowingGenerator generator;
  generator.Flow = flow;
  Watch(generator);
  // The exception does not leave Generate; it comes back as false, and its text is kept in the one
  // error reported.
  EXPECT_FALSE(generator.Generate(2));
  EXPECT_EQ(statuses.back(), GenerationStatus::Failed);
  EXPECT_EQ(generator.get_CurrentDungeon()->get_AllTiles().size(), 0u);
  EXPECT_EQ(generator.RootObject->transform()->childCount(), 0);
  EXPECT_TRUE(generator.get_TileProxies().empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken asset"), std::string::npos);
}

TEST_F(GeneratorTest, ASecondGenerationReusesTheResultAndTheDrawnArchetype) {
  auto tiles = SetOf("rooms", {Crossing("room")});
  auto flow = LineFlow(tiles, 4);
  // Gives the line two archetypes to draw from. With only one, the check that the drawn archetype
  // stays the same would hold by itself.
  flow->Lines[0]->Archetypes.push_back(ArchetypeOf({tiles}));
  DungeonGenerator generator;
  generator.Flow = flow;
  ASSERT_TRUE(generator.Generate(1));
  GeneratedDungeon* first = generator.get_CurrentDungeon();
  DungeonArchetype* archetype = generator.get_CurrentArchetype();
  // The reference turns false once its tile is destroyed, which shows that the second run removed
  // the first house.
  const engine::Ref<Tile> oldTile = first->get_AllTiles()[0];
  ASSERT_TRUE(generator.Generate(2));
  // The same dungeon object is filled again, so a pointer to it survives a new run while
  // references to its tiles do not.
  EXPECT_EQ(generator.get_CurrentDungeon(), first);
  EXPECT_EQ(generator.get_CurrentArchetype(), archetype);
  EXPECT_FALSE(oldTile);
  EXPECT_EQ(first->get_AllTiles().size(), 4u);
  // Index 2 on a path of 4 gives 2 / 4: the division is by the length, not by the last index.
  EXPECT_FLOAT_EQ(generator.MainPathIndexToDepth(2), 0.5f);
}

TEST_F(GeneratorTest, APrefabListedTwiceGetsTwoProxies) {
  engine::GameObject* room = Crossing("room");
  auto flow = LineFlow(SetOf("rooms", {room, room}), 3);
  // Counts the proxies from inside the run, since the list is empty again when Generate returns,
  // and then lets the base class build the path as usual.
  class Peek : public DungeonGenerator {
   public:
    std::size_t proxies = 0;
   protected:
    bool BuildMainPath() override {
      proxies = get_TileProxies().size();
      return DungeonGenerator::BuildMainPath();
    }
  } generator;
  generator.Flow = flow;
  ASSERT_TRUE(generator.Generate(3));
  // Two nodes and one archetype each list the set of two entries.
  EXPECT_EQ(generator.proxies, 6u);
  // Unlike the proxies, the prefab list is still there after the run, and it keeps repeats too.
  EXPECT_EQ(generator.get_TilePrefabs().size(), 6u);
}

TEST_F(GeneratorTest, RuntimeDungeonBuildsUnderItsOwnObjectUnlessARootIsSet) {
  auto flow = LineFlow(SetOf("rooms", {Crossing("room")}), 3);
  engine::GameObject* level = engine::GameObject::Create("Level");
  auto* runtime = level->AddComponent<RuntimeDungeon>();
  runtime->Generator->Flow = flow;
  runtime->Generator->RandomizeSeed = false;
  // The step starts the component, which generates by itself. Its generator was given no root, so
  // it takes the component's own object, and the three tiles become children of it.
  player.Step();
  EXPECT_EQ(runtime->Generator->RootObject.get(), level);
  EXPECT_EQ(level->transform()->childCount(), 3);

  engine::GameObject* other = engine::GameObject::Create("Other");
  auto* idle = other->AddComponent<RuntimeDungeon>();
  // Has to be cleared before the next step, because that step would start the generation. The
  // generator then stays Idle and builds nothing, although it has a flow.
  idle->GenerateOnStart = false;
  idle->Generator->Flow = flow;
  player.Step();
  EXPECT_EQ(idle->Generator->get_Status(), GenerationStatus::Idle);
  EXPECT_EQ(other->transform()->childCount(), 0);
}

}  // namespace

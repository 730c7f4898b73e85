// The flow: lines by depth, the validator's checks, keys and unique names.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "layout_generator/data/dungeon_flow.h"
#include "layout_generator/data/dungeon_flow_validator.h"
#include "layout_generator/data/key_catalogue.h"
#include "tests/layout_generator/layout_fixture.h"

namespace {

using layout_test::LayoutTest;

// Checks the data side of the layout generator: the lookup of a line by depth, the validator's
// verdicts, handles that point at a node by index, and the numbering of keys and names. The flow
// cases build a flow by hand or through the fixture's LineFlow, then read the result together with
// the errors and warnings lists that the fixture supplies. Those lists keep growing during a test,
// so a case that counts messages after earlier ones clears them first.
class DungeonFlowTest : public LayoutTest {};

TEST_F(DungeonFlowTest, LineAtDepth) {
  auto flow = DungeonFlow::Create();
  FlowLine& first = flow->AddLine();
  first.Position = 0.0f;
  first.Length = 0.5f;
  FlowLine& second = flow->AddLine();
  second.Position = 0.5f;
  second.Length = 0.5f;
  // Depth 0.5 is both the end of the first line and the start of the second, and it belongs to the
  // second. Depths outside 0 to 1 go to the nearest end: -3 gives the first line, 7 the last.
  struct Row {
    float depth;
    FlowLine* expected;
  } rows[] = {{0.5f, &second}, {0.49f, &first}, {1.0f, &second}, {-3.0f, &first}, {0.0f, &first}, {7.0f, &second}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.depth);
    EXPECT_EQ(flow->GetLineAtDepth(row.depth), row.expected);
  }
  EXPECT_TRUE(errors.empty());

  // A lone line of length 0.5 leaves the rest of the path uncovered, so 0.7 finds nothing. NaN
  // finds nothing either, and the two lookups together leave two errors.
  auto half = DungeonFlow::Create();
  FlowLine& only = half->AddLine();
  only.Length = 0.5f;
  EXPECT_EQ(half->GetLineAtDepth(0.7f), nullptr);
  EXPECT_EQ(half->GetLineAtDepth(std::numeric_limits<float>::quiet_NaN()), nullptr);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(DungeonFlowTest, ResetGivesTheDefaultGraphWhichValidatesOnceFilled) {
  auto flow = DungeonFlow::Create();
  flow->Reset();
  ASSERT_EQ(flow->Nodes.size(), 2u);
  EXPECT_EQ(flow->Nodes[0]->NodeType, FlowNodeType::Start);
  EXPECT_EQ(flow->Nodes[1]->Position, 1.0f);
  ASSERT_EQ(flow->Lines.size(), 1u);
  EXPECT_EQ(flow->Lines[0]->Length, 1.0f);
  // The default graph has its shape but no archetypes or tile sets yet, so it does not validate.
  EXPECT_FALSE(DungeonFlowValidator(flow).Validate());

  auto tiles = SetOf("rooms", {Crossing("room")});
  flow->Lines[0]->Archetypes = {ArchetypeOf({tiles})};
  // Archetypes alone are not enough: both nodes still lack tile sets.
  EXPECT_FALSE(DungeonFlowValidator(flow).Validate());
  for (auto& node : flow->Nodes) node->TileSets = {tiles};
  // Drops what the two failed validations reported, so the last check sees only the final one.
  errors.clear();
  EXPECT_TRUE(DungeonFlowValidator(flow).Validate());
  EXPECT_TRUE(errors.empty());
}

TEST_F(DungeonFlowTest, ValidatorFailsOnTheFirstErrorAndOnlyWarnsAboutDeadEntries) {
  auto tiles = SetOf("rooms", {Crossing("room")});
  struct Row {
    const char* name;
    void (*spoil)(DungeonFlow&, const std::shared_ptr<TileSet>&);
    bool valid;
    std::size_t warnings;
  } rows[] = {
      {"line without archetypes", [](DungeonFlow& f, const auto&) { f.Lines[0]->Archetypes.clear(); }, false, 0},
      {"missing archetype", [](DungeonFlow& f, const auto&) { f.Lines[0]->Archetypes.push_back(nullptr); }, false, 0},
      {"node without tile sets", [](DungeonFlow& f, const auto&) { f.Nodes[1]->TileSets.clear(); }, false, 0},
      {"missing tile set", [](DungeonFlow& f, const auto&) { f.Nodes[0]->TileSets.push_back(nullptr); }, false, 0},
      {"empty tile set", [](DungeonFlow& f, const auto&) { f.Nodes[0]->TileSets.push_back(std::make_shared<TileSet>()); }, false, 0},
      {"dead entry warns once per use",
       [](DungeonFlow& f, const auto& t) {
         // The weights are zeroed in a copy, because the line's archetype still uses the original
         // set and must add no warning. Both nodes use the copy, so its one dead entry gives 2
         // warnings while the flow stays valid.
         auto dead = std::make_shared<TileSet>(*t);
         dead->TileWeights.Entries[0].MainWeight = 0.0f;
         dead->TileWeights.Entries[0].BranchWeight = 0.0f;
         f.Nodes[0]->TileSets = {dead};
         f.Nodes[1]->TileSets = {dead};
       },
       true, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row spoils a fresh, valid flow, so its verdict comes from that one change.
    auto flow = LineFlow(tiles, 3);
    row.spoil(*flow, tiles);
    errors.clear();
    warnings.clear();
    EXPECT_EQ(DungeonFlowValidator(flow).Validate(), row.valid);
    EXPECT_EQ(errors.size(), row.valid ? 0u : 1u);
    EXPECT_EQ(warnings.size(), row.warnings);
  }
  EXPECT_FALSE(DungeonFlowValidator(nullptr).Validate());
}

TEST_F(DungeonFlowTest, StartNodeListsEveryArchetypeAndHandlesResolveByIndex) {
  auto tiles = SetOf("rooms", {Crossing("room")});
  auto flow = LineFlow(tiles, 3);
  auto shared = flow->Lines[0]->Archetypes[0];
  // A second line with the same archetype shows that repeats are kept: GetStartNode gives it once
  // per line, and the tile sets number 4, one from each of the two nodes and two lines.
  flow->AddLine().Archetypes = {shared};
  EXPECT_EQ(flow->GetStartNode(), (std::vector<std::shared_ptr<DungeonArchetype>>{shared, shared}));
  EXPECT_EQ(flow->GetUsedTileSets().size(), 4u);

  FlowNodeHandle handle(flow, flow->Nodes[1].get());
  EXPECT_EQ(handle.Index, 1);
  EXPECT_EQ(handle.get_Node(), flow->Nodes[1].get());
  // A node that is not in the flow gets index -1, which resolves back to null.
  FlowNodeHandle stray(flow, nullptr);
  EXPECT_EQ(stray.Index, -1);
  EXPECT_EQ(stray.get_Node(), nullptr);
}

TEST(KeyCatalogue, IdsNamesAndRenames) {
  engine::Player player;
  KeyCatalogue catalogue;
  EXPECT_EQ(catalogue.GetNextAvailableId(), 0);
  catalogue.AddKey();
  catalogue.AddKey();
  KeyDefinition& third = catalogue.AddKey();
  // The next id follows from this 5, not from the count of three keys, so it becomes 6.
  third.Id = 5;
  EXPECT_EQ(catalogue.GetNextAvailableId(), 6);
  EXPECT_EQ(catalogue.get_Keys()[0]->Name, "Key");
  EXPECT_EQ(catalogue.get_Keys()[1]->Name, "Key 1");
  EXPECT_EQ(catalogue.get_Keys()[2]->Name, "Key 2");
  EXPECT_EQ(catalogue.GetKeyById(5), &third);
  EXPECT_EQ(catalogue.GetKeyByName("Key 1"), catalogue.get_Keys()[1].get());
  EXPECT_EQ(catalogue.GetKeyById(9), nullptr);
  // Renaming a key to the name it already has changes nothing and returns false. "Key 2" belongs
  // to the third key, so that rename succeeds under the next free name, "Key 3".
  EXPECT_FALSE(catalogue.RenameKey(0, "Key"));
  EXPECT_TRUE(catalogue.RenameKey(0, "Key 2"));
  EXPECT_EQ(catalogue.get_Keys()[0]->Name, "Key 3");
}

TEST(NamingUtility, UniqueNames) {
  const std::vector<std::string> names = {"Room", "Room 2"};
  // A number at the end of a taken name is counted up from where it stands; a free name comes back
  // unchanged.
  EXPECT_EQ(NamingUtility::GetUniqueName("Room 2", names), "Room 3");
  EXPECT_EQ(NamingUtility::GetUniqueName("Hall", names), "Hall");
  // Without a number the count starts at 1 and stops at the first free name, so "Room 1" is given
  // although "Room 2" is taken.
  EXPECT_EQ(NamingUtility::GetUniqueName("Room", names), "Room 1");
  EXPECT_EQ(NamingUtility::GetUniqueName("Room", {"Room", "Room 1"}), "Room 2");
  EXPECT_EQ(NamingUtility::GetUniqueName("", {}), NamingUtility::kFallbackName);
  EXPECT_EQ(NamingUtility::GetUniqueName("Room x", {"Room x"}), "Room x 1");
}

}  // namespace

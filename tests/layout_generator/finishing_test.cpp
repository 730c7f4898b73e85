// Branches, props, locks and keys, and the finishing pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/object.h"
#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/data/generated_dungeon.h"
#include "layout_generator/data/key_interfaces.h"
#include "layout_generator/data/props.h"
#include "layout_generator/data/tile_placement.h"
#include "tests/layout_generator/layout_fixture.h"
#include "support/cat.h"

namespace {

using layout_test::kEast;
using layout_test::kNorth;
using layout_test::kSouth;
using layout_test::kWest;
using layout_test::LayoutTest;

// Counts the attach calls the branch phase makes, and can replace the finishing pass's
// scene steps with a check of the random stream.
class CountingGenerator : public DungeonGenerator {
 public:
  // Counted while the status is BuildingBranches, so the attach calls that build the main path
  // stay out of both counters.
  int branchAttachCalls = 0;
  int failedBranchAttaches = 0;
  // Starts false, so a test that expects true also proves that FinishHouse ran.
  bool streamUntouchedByFinishing = false;

 protected:
  Tile* AttachFromTileSets(Tile* attachTo, const std::vector<std::shared_ptr<TileSet>>& tileSets,
                           const std::shared_ptr<DungeonArchetype>& archetype, bool tryEveryDoorway, float depth) override {
    // The base attach runs first, because its null result is what marks a failed attempt. The
    // result is passed on unchanged, so counting does not alter the layout.
    Tile* placed = DungeonGenerator::AttachFromTileSets(attachTo, tileSets, archetype, tryEveryDoorway, depth);
    if (get_Status() == GenerationStatus::BuildingBranches) {
      ++branchAttachCalls;
      if (placed == nullptr) ++failedBranchAttaches;
    }
    return placed;
  }
  void FinishHouse() override {
    // A copy by value: it stays at the position the stream had before the base pass, whatever that
    // pass draws.
    RandomStream before = *get_RandomSource();
    DungeonGenerator::FinishHouse();
    // Each side draws once. Had the base pass taken one number, the generator's stream would now
    // give its second value against the snapshot's first. The comparison itself moves the
    // generator's stream on by one draw, which is harmless to the check because the base pass is
    // already over.
    streamUntouchedByFinishing = before.Next() == get_RandomSource()->Next();
  }
};

class FinishingTest : public LayoutTest {};

TEST_F(FinishingTest, BranchesUseEachTileSetOnceAndGiveTheListsBack) {
  std::vector<std::shared_ptr<TileSet>> sets;
  // One tile per set, so a set used twice would show up as an extra branch tile in the count
  // below.
  for (int i = 0; i < 4; ++i) sets.push_back(SetOf("set" + std::to_string(i), {Crossing("branch" + std::to_string(i))}));
  auto mainSet = SetOf("main", {Crossing("main")});
  auto flow = LineFlow(mainSet, 3);
  auto archetype = ArchetypeOf(sets, {2, 2});
  flow->Lines[0]->Archetypes = {archetype};
  CountingGenerator generator;
  generator.Flow = flow;
  ASSERT_TRUE(generator.Generate(8));
  const GeneratedDungeon* dungeon = generator.get_CurrentDungeon();
  // Four sets, each used at most once, allow four branch tiles at the most. Fewer are accepted,
  // since a branch tile may find no room.
  EXPECT_LE(dungeon->get_BranchPathTiles().size(), 4u);
  // Compares the shared pointers in order: the archetype must hold the same set objects in their
  // authored order, not just as many of them. The archetype is shared data, so sets missing after
  // one run would be missing from the next.
  EXPECT_EQ(archetype->TileSets, sets);
  for (const auto& tile : dungeon->get_BranchPathTiles()) {
    const TilePlacement* placement = tile->get_Placement();
    EXPECT_FALSE(placement->IsOnMainPath);
    EXPECT_GE(placement->PathDepth, 0);
    // The main path has three tiles, at depths 0 to 2, and a branch tile's PathDepth has to stay
    // within that range.
    EXPECT_LE(placement->PathDepth, 2);
    EXPECT_LE(placement->BranchDepth, 1);
  }
}

TEST_F(FinishingTest, AFailedBranchStepCostsTwoAttachCalls) {
  // Branch tiles that fit nowhere: their socket matches no doorway of the main path.
  auto branchSet = SetOf("odd", {Room("odd", {{kEast, 7}})});
  // Two node slots only (start and goal), both carrying the line's archetype.
  auto flow = LineFlow(SetOf("main", {Crossing("main")}), 2);
  flow->Lines[0]->Archetypes = {ArchetypeOf({branchSet}, {1, 1})};
  CountingGenerator generator;
  generator.Flow = flow;
  // Branches are optional: generation still succeeds when not one of them can be placed.
  ASSERT_TRUE(generator.Generate(4));
  EXPECT_EQ(generator.get_CurrentDungeon()->get_BranchPathTiles().size(), 0u);
  // Two main-path tiles, one branch step each per cycle, tried twice, for five cycles;
  // pass 2 finds no branch tiles to try.
  EXPECT_EQ(generator.branchAttachCalls, 20);
  // Equal to the total above, so no attach in the branch phase placed a tile, not even one that
  // was removed again later.
  EXPECT_EQ(generator.failedBranchAttaches, 20);
}

TEST_F(FinishingTest, AStatisticsRunOnlyActivatesCountsAndClearsProxies) {
  auto flow = LineFlow(SetOf("rooms", {Crossing("room")}), 4);
  flow->DoorwayConnectionChance = 1.0f;
  CountingGenerator generator;
  generator.Flow = flow;
  auto analysis = generator.RunAnalysisBatch(3, 0.0f);
  ASSERT_NE(analysis, nullptr);
  EXPECT_EQ(analysis->SuccessCount, 3);
  EXPECT_EQ(analysis->IterationCount, 3);
  // The flow's length is fixed at 4, so the average over the three runs is exact and shows no
  // spread.
  EXPECT_FLOAT_EQ(analysis->MainPathTileCounts.Average, 4.0f);
  // Each run overwrites this flag, so it tells about the last run of the batch.
  EXPECT_TRUE(generator.streamUntouchedByFinishing);
  // The batch leaves both switches set on the generator, so a caller that reuses it for a normal
  // house has to take them into account.
  EXPECT_TRUE(generator.IsAnalysisRun);
  EXPECT_TRUE(generator.RandomizeSeed);
}

TEST_F(FinishingTest, LocalPropSetsKeepTheirCountAndGlobalPropsTheFlowsRange) {
  engine::GameObject* room = Crossing("room");
  auto* set = room->AddComponent<LocalPropSet>();
  // Three candidates in one set, with no count given here: the set's default has to leave one
  // chair per tile.
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* chair = engine::GameObject::Create("chair" + std::to_string(i), room->transform());
    set->Props.Entries.emplace_back(chair);
  }
  engine::GameObject* lamp = engine::GameObject::Create("lamp", room->transform());
  lamp->AddComponent<GlobalProp>()->PropId = 7;
  engine::GameObject* rug = engine::GameObject::Create("rug", room->transform());
  // Id 8 is missing from the flow's list below, which makes the rug the case of a global prop that
  // the flow does not mention.
  rug->AddComponent<GlobalProp>()->PropId = 8;
  auto flow = LineFlow(SetOf("rooms", {room}), 5);
  flow->GlobalPropIds = {7};
  // Ranges pair with GlobalPropIds by index: id 7 gets exactly two active props in the whole
  // house, though five tiles bring five lamps.
  flow->GlobalPropRanges = {{2, 2}};
  DungeonGenerator generator;
  generator.Flow = flow;
  ASSERT_TRUE(generator.Generate(6));
  int activeLamps = 0;
  for (const auto& tile : generator.get_CurrentDungeon()->get_AllTiles()) {
    int chairs = 0;
    engine::Transform* t = tile->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      const engine::GameObject* child = t->GetChild(i)->gameObject();
      // Chairs are counted whether active or not, so the surplus ones must be gone from the tile,
      // not just hidden. Lamps and rugs may stay as children and are judged by their active flag.
      if (child->name().rfind("chair", 0) == 0) ++chairs;
      if (child->name() == "lamp" && child->activeSelf()) ++activeLamps;
      if (child->name() == "rug") {
        EXPECT_FALSE(child->activeSelf());
      }
    }
    EXPECT_EQ(chairs, 1);
  }
  EXPECT_EQ(activeLamps, 2);
}

// Marks a tile as a place for keys and counts the spawn calls it gets. Each placed tile has its
// own counter, so tests add them up over the house.
class KeySpot final : public engine::Component, public KeySpawnTarget {
 public:
  int spawned = 0;
  void SpawnKey(const KeyDefinition&, const KeyCatalogue&) override { ++spawned; }
};

TEST_F(FinishingTest, LocksWithoutAPlaceForTheirKeyAreDroppedAndKeepTheirDoors) {
  engine::GameObject* doorPrefab = engine::GameObject::Create("door", prefabs_->transform());
  engine::GameObject* room = Crossing("room");
  // A crossing's first four children are its doorways. All of them get the door prefab, because
  // which ones end up in a joint depends on the seed.
  for (int i = 0; i < 4; ++i) room->transform()->GetChild(i)->gameObject()->GetComponent<Doorway>()->DoorPrefabs = {engine::Ref<engine::GameObject>(doorPrefab)};
  auto flow = LineFlow(SetOf("rooms", {room}), 4);
  flow->KeyCatalogue = std::make_shared<KeyCatalogue>();
  flow->KeyCatalogue->AddKey();
  // The first number is the key's id, the pair is how many to place: one lock for key 0. The room
  // has no KeySpot, so that key has nowhere to go and the lock must be given up, as the house
  // could not be passed otherwise.
  flow->Lines[0]->Locks = {{0, {1, 1}}};
  flow->Lines[0]->Keys = {{0, {1, 1}}};
  DungeonGenerator generator;
  generator.Flow = flow;
  ASSERT_TRUE(generator.Generate(5));
  for (const auto& connection : generator.get_CurrentDungeon()->get_Connections()) {
    EXPECT_TRUE(connection.A->DoorInstance) << "every joint keeps its door";
  }
}

TEST_F(FinishingTest, ALockWhoseKeyFindsASpotReplacesTheDoorWithALock) {
  engine::GameObject* doorPrefab = engine::GameObject::Create("door", prefabs_->transform());
  engine::GameObject* lockPrefab = engine::GameObject::Create("lock", prefabs_->transform());
  engine::GameObject* room = Crossing("room");
  room->AddComponent<KeySpot>();
  for (int i = 0; i < 4; ++i) room->transform()->GetChild(i)->gameObject()->GetComponent<Doorway>()->DoorPrefabs = {engine::Ref<engine::GameObject>(doorPrefab)};
  auto tiles = SetOf("rooms", {room});
  LockPrefabEntry locks;
  locks.Prefabs.Entries.emplace_back(lockPrefab);
  // This entry lets the lock take the door's place; without a matching one the joint keeps its
  // door, as a later test checks.
  tiles->LockPrefabs = {locks};
  auto flow = LineFlow(tiles, 5);
  flow->KeyCatalogue = std::make_shared<KeyCatalogue>();
  flow->KeyCatalogue->AddKey();
  flow->Lines[0]->Locks = {{0, {1, 1}}};
  flow->Lines[0]->Keys = {{0, {1, 1}}};
  // Key 0 is offered by the line and by the start node as well, yet one lock must still lead to a
  // single spawned key.
  flow->Nodes[0]->Keys = {{0, {1, 1}}};
  DungeonGenerator generator;
  generator.Flow = flow;
  ASSERT_TRUE(generator.Generate(5));
  int lockObjects = 0;
  int doors = 0;
  for (const auto& connection : generator.get_CurrentDungeon()->get_Connections()) {
    // Doors and locks are looked for under the A side's doorway. Names are matched by their
    // beginning, so a suffix added to an instance's name does no harm.
    engine::Transform* at = connection.A->transform();
    for (int i = 0; i < at->childCount(); ++i) {
      const std::string& name = at->GetChild(i)->gameObject()->name();
      if (name.rfind("lock", 0) == 0) {
        ++lockObjects;
      } else if (name.rfind("door", 0) == 0) {
        ++doors;
      }
    }
  }
  int spawned = 0;
  for (const auto& tile : generator.get_CurrentDungeon()->get_AllTiles()) spawned += tile->GetComponent<KeySpot>()->spawned;
  EXPECT_EQ(lockObjects, 1);
  // Five tiles in a row have four joints: one carries the lock, the other three keep their doors.
  // A lock added beside its door would give four here.
  EXPECT_EQ(doors, 3);
  EXPECT_EQ(spawned, 1);
}

TEST_F(FinishingTest, CoincidentDoorwaysJoinOnceAndJoinedPairsCostNoDraw) {
  // Two rooms placed by hand side by side: their facing doorways meet.
  auto flow = LineFlow(SetOf("rooms", {Crossing("room")}), 2);
  flow->DoorwayConnectionChance = 0.5f;
  class Probe : public DungeonGenerator {
   public:
    // Starts at -1, so the expected 0 also proves that the joining pass was called.
    int draws = -1;
   protected:
    void JoinCoincidentDoorways(float chance) override {
      RandomStream before = *get_RandomSource();
      DungeonGenerator::JoinCoincidentDoorways(chance);
      // Counts how far the snapshot has to advance until its next value matches the generator's.
      // After one draw by the pass, the snapshot's first value differs from the generator's next,
      // which makes 1, and its second matches. The generator's stream is copied for each
      // comparison and so never moves; the limit of 10 ends a search without a match.
      draws = 0;
      while (before.Next() != RandomStream(*get_RandomSource()).Next() && draws < 10) ++draws;
    }
  } generator;
  generator.Flow = flow;
  ASSERT_TRUE(generator.Generate(3));
  // The only coincident pair is the joint of the path itself: already joined, skipped.
  EXPECT_EQ(generator.draws, 0);
  EXPECT_EQ(generator.get_CurrentDungeon()->get_Connections().size(), 1u);
}

}  // namespace

namespace {

using layout_test::LayoutTest;

// Steps `before` until it equals `after`; the number of draws in between (at most 50).
int DrawsBetween(RandomStream before, const RandomStream& after) {
  // The state is compared before each draw, so equal streams give 0. A stream two draws ahead
  // fails at 0 and 1 and matches at 2. `before` is a copy, so the caller's stream stays put.
  for (int draws = 0; draws <= 50; ++draws) {
    if (before == after) return draws;
    before.Next();
  }
  // No pair count can be negative, so a search that runs out always fails the comparison in the
  // test.
  return -1;
}

class CoincidenceProbe : public DungeonGenerator {
 public:
  int pairs = 0;
  int draws = 0;

 protected:
  void JoinCoincidentDoorways(float chance) override {
    // Unjoined doorways of different tiles at one place, counted before the pass runs.
    const std::vector<Doorway*> doorways = RootObject->GetComponentsInChildren<Doorway>(false);
    // A doorway counts as joined when its own tile's placement lists it. The const_cast only
    // builds a reference to search with; the doorway is not changed.
    const auto used = [](const Doorway* d) {
      const auto& list = d->get_Tile()->get_Placement()->UsedDoorways;
      return std::find(list.begin(), list.end(), engine::Ref<Doorway>(const_cast<Doorway*>(d))) != list.end();
    };
    for (std::size_t i = 0; i < doorways.size(); ++i) {
      // Starting after i visits each pair once and never pairs a doorway with itself.
      for (std::size_t j = i + 1; j < doorways.size(); ++j) {
        const Doorway* a = doorways[i];
        const Doorway* b = doorways[j];
        // The limit is on the squared distance: 1e-5 means about 0.003 units apart, which leaves
        // room for rounding in the placed positions.
        if (a->get_Tile() != b->get_Tile() && !used(a) && !used(b) &&
            (a->transform()->position() - b->transform()->position()).sqrMagnitude() < 1e-5f) {
          ++pairs;
        }
      }
    }
    const RandomStream before = *get_RandomSource();
    DungeonGenerator::JoinCoincidentDoorways(chance);
    draws = DrawsBetween(before, *get_RandomSource());
  }
};

class JoiningTest : public LayoutTest {};

TEST_F(JoiningTest, EachUnjoinedCoincidentPairCostsOneDrawAndJoinedPairsNone) {
  auto flow = LineFlow(SetOf("rooms", {Crossing("room")}), 4, {1, 2});
  flow->DoorwayConnectionChance = 0.5f;
  int housesWithPairs = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    CoincidenceProbe generator;
    generator.Flow = flow;
    ASSERT_TRUE(generator.Generate(seed));
    // Holds whether or not a pair ends up joined: the draw is the price of the decision, not of
    // the join.
    EXPECT_EQ(generator.draws, generator.pairs);
    if (generator.pairs > 0) ++housesWithPairs;
    // No doorway is joined twice.
    std::vector<const Doorway*> joined;
    for (const DoorwayConnection& c : generator.get_CurrentDungeon()->get_Connections()) {
      // Both sides go into one list, so a doorway that is A in one connection and B in another is
      // caught too.
      for (const Doorway* d : {c.get_A(), c.get_B()}) {
        EXPECT_EQ(std::find(joined.begin(), joined.end(), d), joined.end());
        joined.push_back(d);
      }
    }
  }
  // Without this, forty houses with no pairs would pass as 0 == 0, even if the joining pass never
  // ran.
  EXPECT_GT(housesWithPairs, 0) << "no seed closed a loop; the test shows nothing";
}

TEST_F(JoiningTest, AnInactiveDoorwayOfThePrefabIsNeverJoined) {
  // The first doorway of the room is switched off in the prefab: an instance lists only
  // the active ones, so the proxy's doorway is matched by its place, not by its index.
  engine::GameObject* room = Crossing("room");
  // With child 0 off, the active doorways 1, 2 and 3 take places 0, 1 and 2 in an instance's list.
  // Matching by index would then pick the neighbour of the doorway that was meant.
  room->transform()->GetChild(0)->gameObject()->SetActive(false);
  auto flow = LineFlow(SetOf("rooms", {room}), 6);
  for (int seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    DungeonGenerator generator;
    generator.Flow = flow;
    ASSERT_TRUE(generator.Generate(seed));
    for (const DoorwayConnection& c : generator.get_CurrentDungeon()->get_Connections()) {
      EXPECT_TRUE(c.get_B()->gameObject()->activeSelf());
      // A doorway picked by a wrong index would be active as well, but it would lie on another
      // side of the room, so the two ends must also meet.
      EXPECT_LT((c.get_A()->transform()->position() - c.get_B()->transform()->position()).sqrMagnitude(), 1e-6f);
    }
  }
}

class BranchThrower : public DungeonGenerator {
 public:
  int branchCalls = 0;

 protected:
  Tile* AttachFromTileSets(Tile* attachTo, const std::vector<std::shared_ptr<TileSet>>& tileSets,
                           const std::shared_ptr<DungeonArchetype>& archetype, bool every, float depth) override {
    // The count rises only in the branch phase, because && stops at the status check. Throwing on
    // the second call lets one attach finish first, so the error comes when the set lists may
    // already be changed.
    if (get_Status() == GenerationStatus::BuildingBranches && ++branchCalls == 2) throw std::runtime_error("mid-branch");
    return DungeonGenerator::AttachFromTileSets(attachTo, tileSets, archetype, every, depth);
  }
};

TEST_F(JoiningTest, AnErrorInTheBranchPhaseLeavesTheFlowsListsAsAuthored) {
  std::vector<std::shared_ptr<TileSet>> sets;
  for (int i = 0; i < 3; ++i) sets.push_back(SetOf(test_support::Cat("set", std::to_string(i)), {Crossing(test_support::Cat("r", std::to_string(i)))}));
  auto flow = LineFlow(SetOf("main", {Crossing("main")}), 3);
  auto archetype = ArchetypeOf(sets, {2, 2});
  flow->Lines[0]->Archetypes = {archetype};
  BranchThrower generator;
  generator.Flow = flow;
  // Generate has to turn the exception into a false result; if it escaped, the test would fail
  // here.
  EXPECT_FALSE(generator.Generate(2));
  EXPECT_EQ(archetype->TileSets, sets);
}

TEST_F(JoiningTest, AOneTilePathAndALockWithoutALockPrefabEndWithoutNaNOrLosingTheDoor) {
  // A single node at 0 is start and goal at once: a path of one tile.
  auto tiles = SetOf("rooms", {Crossing("room")});
  auto single = DungeonFlow::Create();
  single->Length = {5, 5};
  FlowNode& only = single->AddNode();
  only.TileSets = {tiles};
  FlowLine& line = single->AddLine();
  line.Length = 1.0f;
  line.Archetypes = {ArchetypeOf({tiles})};
  DungeonGenerator one;
  one.Flow = single;
  ASSERT_TRUE(one.Generate(1));
  ASSERT_EQ(one.get_CurrentDungeon()->get_AllTiles().size(), 1u);
  // Dividing a depth by the last index would be 0 / 0 on a path of one tile. NaN equals nothing,
  // so this comparison would catch it.
  EXPECT_EQ(one.get_CurrentDungeon()->get_AllTiles()[0]->get_Placement()->NormalizedPathDepth, 0.0f);

  // Keys find their spots but the tile set has no lock prefab for the socket.
  engine::GameObject* door = engine::GameObject::Create("door", prefabs_->transform());
  engine::GameObject* room = Crossing("keyed");
  room->AddComponent<KeySpot>();
  for (int i = 0; i < 4; ++i) room->transform()->GetChild(i)->gameObject()->GetComponent<Doorway>()->DoorPrefabs = {engine::Ref<engine::GameObject>(door)};
  auto flow = LineFlow(SetOf("keyed", {room}), 5);
  flow->KeyCatalogue = std::make_shared<KeyCatalogue>();
  flow->KeyCatalogue->AddKey();
  flow->Lines[0]->Locks = {{0, {1, 1}}, {42, {1, 1}}};  // the second names no key
  flow->Lines[0]->Keys = {{0, {1, 1}}};
  flow->Nodes[0]->Keys = {{0, {1, 1}}};
  DungeonGenerator generator;
  generator.Flow = flow;
  ASSERT_TRUE(generator.Generate(5));
  int spawned = 0;
  for (const auto& tile : generator.get_CurrentDungeon()->get_AllTiles()) spawned += tile->GetComponent<KeySpot>()->spawned;
  // The key is still placed although its lock cannot be built, and the lock for key 42 adds no key
  // of its own.
  EXPECT_EQ(spawned, 1);
  for (const DoorwayConnection& c : generator.get_CurrentDungeon()->get_Connections()) EXPECT_TRUE(c.A->DoorInstance);
  // Covers both houses of this test: neither the unknown key id nor the absent lock prefab may be
  // reported as an error.
  EXPECT_TRUE(errors.empty());
}

}  // namespace

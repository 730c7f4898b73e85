// Cost of building houses: the game's own flow (rooms from the shipped data) and a
// 30-tile path of square rooms, per house with the allocations it makes; 200 houses
// through the analysis batch with their success rate. Reference row: placing 30
// axis-aligned boxes in a row with the same overlap test against those already placed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/player.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/dungeon_flow.h"
#include "layout_generator/data/flow_reader.h"
#include "layout_generator/data/generated_dungeon.h"
#include "layout_generator/data/tile.h"
#include "layout_generator/data/tile_library.h"

namespace {

// The library is loaded before the flow is read, because the reader is handed library.Find to turn
// tile names into tiles. Both benchmarks that call this keep the library as a local declared ahead
// of the generator, so it outlives the flow the generator holds.
std::shared_ptr<DungeonFlow> GameFlow(TileLibrary& library) {
  std::string error;
  library.Load(engine::Resources::Load<engine::TextAsset>("house/rooms")->bytes(), error);
  return FlowReader::Read(engine::Resources::Load<engine::TextAsset>("house/house_flow")->bytes(),
                          [&library](std::string_view name) { return library.Find(name); }, error);
}

// A flow of `length` crossing rooms (a doorway on every side) along one line.
std::shared_ptr<DungeonFlow> CrossingFlow(int length) {
  // The holder is switched off before the room is parented to it, so the template sits under an
  // inactive parent from the moment it is created.
  engine::GameObject* holder = engine::GameObject::Create("Prefabs");
  holder->SetActive(false);
  engine::GameObject* room = engine::GameObject::Create("room", holder->transform());
  auto* box = room->AddComponent<engine::BoxCollider>();
  // Half the height as the centre puts the floor at y = 0 and the ceiling at y = 3, while x and z
  // run from -4 to 4.
  box->set_center(engine::Vector3(0.0f, 1.5f, 0.0f));
  box->set_size(engine::Vector3(8.0f, 3.0f, 8.0f));
  room->AddComponent<Tile>();
  // Each doorway lies in the middle of a wall at floor level, 4 units from the room's centre, and
  // is turned to face outwards. Two rooms joined door to door therefore have their centres 8 units
  // apart, the spacing the reference row uses.
  for (const engine::Vector3 side : {engine::Vector3(1, 0, 0), engine::Vector3(-1, 0, 0), engine::Vector3(0, 0, 1), engine::Vector3(0, 0, -1)}) {
    engine::GameObject* child = engine::GameObject::Create("door", room->transform());
    child->transform()->set_localPosition(side * 4.0f);
    child->transform()->set_localRotation(engine::Quaternion::LookRotation(side));
    child->AddComponent<Doorway>();
  }
  // One set holding a single room serves the nodes as well as the line, so whichever is asked for
  // a tile has just this room to offer.
  auto set = std::make_shared<TileSet>();
  set->TileWeights.Entries.emplace_back(room);
  auto archetype = std::make_shared<DungeonArchetype>();
  archetype->TileSets = {set};
  // A branch range of zero to zero leaves only the main path.
  archetype->BranchCount = {0, 0};
  auto flow = DungeonFlow::Create();
  // The code below edits the flow's existing nodes and first line instead of adding them, so
  // Lines.front() relies on Create and Reset having left at least one line.
  flow->Reset();
  // Equal minimum and maximum fix the length, so a changing seed cannot change it.
  flow->Length = {length, length};
  for (auto& node : flow->Nodes) node->TileSets = {set};
  flow->Lines.front()->Archetypes = {archetype};
  return flow;
}

// The generator's statistics are read once, after the loop, whereas allocations are averaged over
// the run: 5,000 allocations for 100 houses report 50. RetryCount leaves out the first try, hence
// the added one.
void Report(benchmark::State& state, const DungeonGenerator& generator, std::uint64_t allocations, int houses) {
  state.counters["tiles"] = static_cast<double>(generator.get_Stats().TileCount);
  state.counters["attempts/house"] = static_cast<double>(generator.get_Stats().RetryCount + 1);
  state.counters["allocs/house"] = houses > 0 ? static_cast<double>(allocations) / houses : 0.0;
  state.counters["layout ms"] = generator.get_Stats().PreProcessMs + generator.get_Stats().MainPathMs + generator.get_Stats().BranchMs;
}

// The seed doubles as the house count: it is incremented before each use, so houses get seeds 1,
// 2, 3 and so on, and its final value is the divisor Report needs. The allocation count is taken
// after the flow is loaded, which keeps loading out of the figure.
void BM_GameHouse(benchmark::State& state) {
  engine::Player player;
  TileLibrary library;
  DungeonGenerator generator;
  generator.Flow = GameFlow(library);
  int seed = 0;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(generator.Generate(++seed));
  Report(state, generator, bench::AllocationCount() - before, seed);
}
BENCHMARK(BM_GameHouse)->Unit(benchmark::kMicrosecond);

void BM_ThirtyTilePath(benchmark::State& state) {
  engine::Player player;
  DungeonGenerator generator;
  generator.Flow = CrossingFlow(30);
  int seed = 0;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(generator.Generate(++seed));
  Report(state, generator, bench::AllocationCount() - before, seed);
}
BENCHMARK(BM_ThirtyTilePath)->Unit(benchmark::kMicrosecond);

// Reference: 30 boxes, each tested against every box before it, as the placement does.
void BM_ThirtyBoxesReference(benchmark::State& state) {
  // Clearing keeps the reserved capacity, so the timed loop does not allocate for the list.
  std::vector<engine::Bounds> placed;
  placed.reserve(30);
  for (auto _ : state) {
    placed.clear();
    for (int i = 0; i < 30; ++i) {
      // The boxes are 1% smaller than their 8-unit spacing, so neighbours stay apart: the first
      // ends at x = 3.96 and the second starts at 4.04. All 30 are placed, after 0 + 1 + ... + 29
      // = 435 overlap tests.
      const engine::Bounds box(engine::Vector3(static_cast<float>(i) * 8.0f, 1.5f, 0.0f), engine::Vector3(7.92f, 2.97f, 7.92f));
      bool overlaps = false;
      for (const engine::Bounds& other : placed) overlaps = overlaps || other.Intersects(box);
      if (!overlaps) placed.push_back(box);
    }
    benchmark::DoNotOptimize(placed.data());
  }
}
BENCHMARK(BM_ThirtyBoxesReference)->Unit(benchmark::kMicrosecond);

void BM_AnalysisBatch200(benchmark::State& state) {
  engine::Player player;
  TileLibrary library;
  DungeonGenerator generator;
  generator.Flow = GameFlow(library);
  double success = 0.0;
  double matching = 0.0;
  for (auto _ : state) {
    const auto analysis = generator.RunAnalysisBatch(200, 0.0f);
    // Both percentages are overwritten on each iteration, so the counters show the last batch.
    success = analysis->SuccessPercentage();
    // How often the house has the tile count the level checks for.
    int expected = generator.Flow->Length.Max + generator.Flow->GetStartNode().front()->BranchCount.Max;
    int count = 0;
    for (const GenerationStats& sample : analysis->get_Samples()) count += sample.TileCount == expected ? 1 : 0;
    // Multiplying by 100.0 first keeps the division in floating point: 190 matches in 200 samples
    // give 95. An empty batch reports 0 instead of dividing by zero.
    matching = analysis->get_Samples().empty() ? 0.0 : 100.0 * count / static_cast<double>(analysis->get_Samples().size());
  }
  state.counters["success %"] = success;
  state.counters["expected count %"] = matching;
}
// The fixed count makes a run 3 batches, or 600 houses, instead of letting the library choose how
// many to time.
BENCHMARK(BM_AnalysisBatch200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

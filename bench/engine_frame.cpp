// Cost of a frame of the engine loop: 1,000 behaviours with Update, and 1,000 routines
// resumed every frame, against a plain loop of 1,000 virtual calls. Each row reports
// heap allocations per frame once warm (the aim is none).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/routine.h"

namespace {

constexpr int kCount = 1000;

class Ticker : public engine::Behaviour {
 public:
  void Update() override { ++ticks; }
  int ticks = 0;
};

class Host : public engine::Behaviour {};

engine::Routine TickForever(int* counter) {
  for (;;) {
    ++*counter;
    co_await engine::NextFrame{};
  }
}

// Reference: what 1,000 virtual calls cost with nothing around them.
struct Plain {
  virtual ~Plain() = default;
  virtual void Update() = 0;
};
struct PlainTicker final : Plain {
  void Update() override { ++ticks; }
  int ticks = 0;
};

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  const std::uint64_t after = bench::AllocationCount();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
}

void BM_PlainVirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> objects;
  for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<PlainTicker>());
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    for (auto& object : objects) object->Update();
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_PlainVirtualCalls);

void BM_FrameWithBehaviours(benchmark::State& state) {
  engine::Player player;
  for (int i = 0; i < kCount; ++i) engine::GameObject::Create("ticker")->AddComponent<Ticker>();
  // Warm: Start runs and the lists reach their size.
  player.RunFrames(2);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) player.Step();
  ReportAllocations(state, before);
}
BENCHMARK(BM_FrameWithBehaviours);

void BM_FrameWithRoutines(benchmark::State& state) {
  engine::Player player;
  auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
  int counter = 0;
  for (int i = 0; i < kCount; ++i) host->StartCoroutine(TickForever(&counter));
  player.RunFrames(2);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) player.Step();
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_FrameWithRoutines);

}  // namespace

BENCHMARK_MAIN();

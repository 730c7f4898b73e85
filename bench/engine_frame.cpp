// Cost of a frame of the engine loop: 1,000 behaviours with Update, and 1,000 routines
// resumed every frame, each beside a reference row that does the same work without the
// engine: a loop of 1,000 real virtual calls and a loop resuming 1,000 plain C++20
// coroutines. Each row reports heap allocations per frame once warm (the aim is none).
//
// The virtual-call reference must really call: its objects are of two classes picked at
// run time (from a value the compiler cannot see), behind pointers it cannot follow, so
// the call cannot be devirtualised or inlined. The behaviours get the same two kinds in
// the same pattern, so both rows call the same sequence of targets. `objdump -d
// --no-show-raw-insn -C bench/engine_frame` shows the indirect `call *` in the loop of
// BM_VirtualCalls and in BehaviourRegistry::RunUpdate.
//
// The machine is shared, so every row runs several times, its runs interleaved at random
// with the other rows' (load that comes and goes then weighs on a row and its reference
// alike), and reports its median and its minimum beside the mean; compare a row with its
// reference by the same statistic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <coroutine>
#include <memory>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/routine.h"

namespace {

constexpr int kCount = 1000;
constexpr int kRepetitions = 9;

// Which of the two kinds object `i` gets, from a value hidden from the optimiser.
volatile int gKindSeed = 7;
bool SecondKind(int i) { return ((i * gKindSeed) & 4) != 0; }

class TicksUp : public engine::Behaviour {
 public:
  void Update() override { ++ticks; }
  int ticks = 0;
};
class TicksDown : public engine::Behaviour {
 public:
  void Update() override { --ticks; }
  int ticks = 0;
};

class Host : public engine::Behaviour {};

// The bench's coroutine bodies and the plain loop are aligned to a cache line, so their
// time no longer hangs on where the linker puts them: the plain loop's very same machine
// code read anywhere from 2.1 to 3.3 us between builds as the code before it grew.
[[gnu::aligned(64)]] engine::Routine TickForever(int* counter) {
  for (;;) {
    ++*counter;
    co_await engine::NextFrame{};
  }
}

// Reference for behaviours: 1,000 virtual calls through base pointers.
struct Plain {
  virtual ~Plain() = default;
  virtual void Update() = 0;
};
struct CountsUp : Plain {
  void Update() override { ++ticks; }
  int ticks = 0;
};
struct CountsDown : Plain {
  void Update() override { --ticks; }
  int ticks = 0;
};

// Reference for routines: a bare coroutine type that suspends forever, resumed by hand.
struct PlainTask {
  struct promise_type {
    PlainTask get_return_object() { return PlainTask{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept {}
  };
  std::coroutine_handle<promise_type> handle;
};

[[gnu::aligned(64)]] PlainTask PlainTickForever(int* counter) {
  for (;;) {
    ++*counter;
    co_await std::suspend_always{};
  }
}

double Minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

void Repeated(benchmark::internal::Benchmark* row) {
  row->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->ComputeStatistics("min", Minimum);
}

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  const std::uint64_t after = bench::AllocationCount();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
}

void BM_VirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<Plain>> objects;
  for (int i = 0; i < kCount; ++i) {
    if (SecondKind(i)) {
      objects.push_back(std::make_unique<CountsDown>());
    } else {
      objects.push_back(std::make_unique<CountsUp>());
    }
  }
  std::vector<Plain*> raw;
  for (auto& object : objects) raw.push_back(object.get());
  Plain* const* pointers = raw.data();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(pointers);
    for (int i = 0; i < kCount; ++i) pointers[i]->Update();
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_VirtualCalls)->Apply(Repeated);

void BM_FrameWithBehaviours(benchmark::State& state) {
  engine::Player player;
  for (int i = 0; i < kCount; ++i) {
    engine::GameObject* object = engine::GameObject::Create("ticker");
    if (SecondKind(i)) {
      object->AddComponent<TicksDown>();
    } else {
      object->AddComponent<TicksUp>();
    }
  }
  // Warm: Start runs and the lists reach their size.
  player.RunFrames(2);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) player.Step();
  ReportAllocations(state, before);
}
BENCHMARK(BM_FrameWithBehaviours)->Apply(Repeated);

// Resumes through the handles' own resume pointers: the frames come from the heap, out
// of the compiler's sight, so it can neither inline nor fold the coroutine's body
// (`objdump -d` shows the indirect `call *` in this loop).
[[gnu::noinline, gnu::aligned(64)]] void ResumeAll(const std::coroutine_handle<>* first,
                                                   const std::coroutine_handle<>* last) {
  for (; first != last; ++first) first->resume();
}

void BM_PlainCoroutines(benchmark::State& state) {
  int counter = 0;
  std::vector<std::coroutine_handle<>> handles;
  for (int i = 0; i < kCount; ++i) handles.push_back(PlainTickForever(&counter).handle);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    ResumeAll(handles.data(), handles.data() + handles.size());
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(counter);
  for (std::coroutine_handle<> handle : handles) handle.destroy();
}
BENCHMARK(BM_PlainCoroutines)->Apply(Repeated);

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
BENCHMARK(BM_FrameWithRoutines)->Apply(Repeated);

// Starting 1,000 routines that end in their first step, beside starting and destroying
// 1,000 plain coroutines: routine frames come from the engine's pool, so once warm a
// start allocates nothing, where each plain coroutine takes its frame from the heap.
engine::Routine CountOnce(int* counter) {
  ++*counter;
  co_return;
}

PlainTask PlainCountOnce(int* counter) {
  ++*counter;
  co_return;
}

void BM_PlainCoroutineStarts(benchmark::State& state) {
  int counter = 0;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) {
      const std::coroutine_handle<> handle = PlainCountOnce(&counter).handle;
      handle.resume();
      handle.destroy();
    }
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_PlainCoroutineStarts)->Apply(Repeated);

void BM_RoutineStarts(benchmark::State& state) {
  engine::Player player;
  auto* host = engine::GameObject::Create("host")->AddComponent<Host>();
  int counter = 0;
  for (int i = 0; i < kCount; ++i) host->StartCoroutine(CountOnce(&counter));
  // Warm: the scheduler's lists are compacted and reach their size.
  player.RunFrames(2);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) host->StartCoroutine(CountOnce(&counter));
    // The frame closes the holes the ended routines left.
    player.Step();
  }
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_RoutineStarts)->Apply(Repeated);

// An empty frame: what the two frame rows pay besides their callbacks and resumes.
void BM_EmptyFrame(benchmark::State& state) {
  engine::Player player;
  player.RunFrames(2);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) player.Step();
  ReportAllocations(state, before);
}
BENCHMARK(BM_EmptyFrame)->Apply(Repeated);

}  // namespace

int main(int argc, char** argv) {
  // Interleaved unless the command line says otherwise (a later flag wins).
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// A GUI manager with 1,000 controls (sprites in nested panels) through whole frames of
// the engine: a frame in which nothing changed, one in which one control changed and a
// full rebuild. Reports time per frame, draw calls, heap allocations, controls rebuilt
// and slots collected again per frame once warm. The reference row makes 1,000 real
// virtual calls: objects of two classes chosen at run time, so the compiler can neither
// inline nor predict the target (the loop compiles to an indirect call per object; see
// BM_Reference_1000VirtualCalls).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "support/alloc_counter.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"

namespace {

constexpr int kPanels = 50;
constexpr int kSpritesPerPanel = 19;  // 50 panels + 950 sprites = 1,000 controls

// A plain coloured rectangle with one material, like a sprite cut from an atlas.
class BenchSprite : public dfControl {
 public:
  engine::Material* material = nullptr;
  void OnRebuildRenderData() override {
    renderData_->Material = material;
    const float p = PixelsToUnits();
    const float w = get_Size().x * p;
    const float h = get_Size().y * p;
    const engine::Color32 c = ApplyOpacity(get_Color());
    renderData_->Vertices.Add(engine::Vector3(0, 0, 0), engine::Vector3(w, 0, 0), engine::Vector3(w, -h, 0),
                              engine::Vector3(0, -h, 0));
    renderData_->Colors.Add(c, c, c, c);
    renderData_->UV.Add(engine::Vector2(0, 1), engine::Vector2(1, 1), engine::Vector2(1, 0), engine::Vector2(0, 0));
    renderData_->Triangles.Add(0, 1, 2, 0, 2, 3);
  }
};

struct World {
  World() {
    engine::Screen::SetResolution(1024, 768);
    camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->set_orthographic(true);
    engine::GameObject* root = engine::GameObject::Create("UI");
    root->SetActive(false);
    manager = root->AddComponent<dfGUIManager>();
    manager->set_FixedHeight(768);
    manager->set_RenderCamera(camera);
    root->SetActive(true);
    material = std::make_unique<engine::Material>(engine::Shader::Find(engine::Shader::kUnlitTransparentName));
    for (int p = 0; p < kPanels; ++p) {
      BenchSprite* panel = Add(root->transform(), static_cast<float>((p % 10) * 100), static_cast<float>((p / 10) * 150), 96, 140);
      for (int s = 0; s < kSpritesPerPanel; ++s) {
        sprites.push_back(Add(panel->transform(), static_cast<float>((s % 4) * 22), static_cast<float>((s / 4) * 26), 20, 24));
      }
    }
    player.RunFrames(3);  // warm: pools, lists and meshes reach their working size
  }

  BenchSprite* Add(engine::Transform* parent, float x, float y, float w, float h) {
    BenchSprite* c = engine::GameObject::Create("sprite", parent)->AddComponent<BenchSprite>();
    c->material = material.get();
    c->set_Size(engine::Vector2(w, h));
    c->set_RelativePosition(engine::Vector3(x, y, 0));
    return c;
  }

  engine::Player player;
  engine::Camera* camera = nullptr;
  dfGUIManager* manager = nullptr;
  std::unique_ptr<engine::Material> material;
  std::vector<BenchSprite*> sprites;
};

template <class Change>
void RunFrames(benchmark::State& state, Change&& change) {
  World world;
  const std::uint64_t before = bench::AllocationCount();
  int rebuilt = 0;
  // Slots whose world geometry the renders made again (a frame without a render adds none).
  int recollected = 0;
  for (auto _ : state) {
    const int start = world.manager->get_ControlsRebuilt();
    const int renders = world.manager->get_FramesRendered();
    change(world);
    world.player.Step();
    rebuilt += world.manager->get_ControlsRebuilt() - start;
    if (world.manager->get_FramesRendered() != renders) recollected += world.manager->get_ControlsRecollected();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / n;
  state.counters["drawCalls"] = world.manager->get_TotalDrawCalls();
  state.counters["rebuilt/frame"] = rebuilt / n;
  state.counters["recollected/frame"] = recollected / n;
  state.counters["controls"] = static_cast<double>(world.sprites.size() + kPanels);
}

void BM_UnchangedFrame(benchmark::State& state) {
  RunFrames(state, [](World&) {});
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

void BM_OneControlChanged(benchmark::State& state) {
  int i = 0;
  RunFrames(state, [&i](World& world) {
    ++i;
    world.sprites[static_cast<std::size_t>(i % 950)]->set_Color(engine::Color32(static_cast<std::uint8_t>(i), 128, 128, 255));
  });
}
BENCHMARK(BM_OneControlChanged)->Unit(benchmark::kMicrosecond);

void BM_FullRebuild(benchmark::State& state) {
  RunFrames(state, [](World&) { dfGUIManager::RefreshAll(); });
}
BENCHMARK(BM_FullRebuild)->Unit(benchmark::kMicrosecond);

// Two implementations behind one interface; which one the objects get is decided at run
// time from a value the compiler cannot see. All get the same one, so the branch
// predictor knows the target, as it does for a list of one behaviour class.
class Callee {
 public:
  virtual ~Callee() = default;
  virtual void Tick(int& counter) = 0;
};
class AddOne : public Callee {
 public:
  void Tick(int& counter) override { counter += 1; }
};
class AddTwo : public Callee {
 public:
  void Tick(int& counter) override { counter += 2; }
};
using MakeCallee = std::unique_ptr<Callee> (*)();
const MakeCallee kMakers[] = {[]() -> std::unique_ptr<Callee> { return std::make_unique<AddOne>(); },
                              []() -> std::unique_ptr<Callee> { return std::make_unique<AddTwo>(); }};
volatile unsigned gKindSeed = 0x9E3779B9u;

// Aligned to a line: the loop then never straddles a fetch boundary, wherever the rest
// of the program puts it (a straddling loop read a third slower on this machine, with
// the same instructions).
[[gnu::noinline, gnu::aligned(64)]] void TickAll(const std::vector<std::unique_ptr<Callee>>& callees, int& counter) {
  for (const auto& callee : callees) callee->Tick(counter);
}

void BM_Reference_1000VirtualCalls(benchmark::State& state) {
  std::vector<std::unique_ptr<Callee>> callees;
  const MakeCallee make = kMakers[gKindSeed & 1u];
  for (int i = 0; i < 1000; ++i) callees.push_back(make());
  int counter = 0;
  for (auto _ : state) {
    TickAll(callees, counter);
    benchmark::DoNotOptimize(counter);
  }
}
BENCHMARK(BM_Reference_1000VirtualCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// A GUI manager with 1,000 controls (sprites in nested panels) through whole frames of
// the engine: a frame in which nothing changed, one in which one control changed and a
// full rebuild. Reports time per frame, draw calls and heap allocations per frame once
// warm. The reference row walks the same 1,000 controls doing only what any frame must
// (one virtual call each), to show what "near zero" means here.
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
    renderData_->Vertices.Add(engine::Vector3(0, 0, 0), engine::Vector3(w, 0, 0), engine::Vector3(w, -h, 0));
    renderData_->Vertices.Add(engine::Vector3(0, -h, 0));
    for (int i = 0; i < 4; ++i) renderData_->Colors.Add(c);
    renderData_->UV.Add(engine::Vector2(0, 1), engine::Vector2(1, 1), engine::Vector2(1, 0));
    renderData_->UV.Add(engine::Vector2(0, 0));
    renderData_->Triangles.Add(0, 1, 2);
    renderData_->Triangles.Add(0, 2, 3);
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
  for (auto _ : state) {
    const int start = world.manager->get_ControlsRebuilt();
    change(world);
    world.player.Step();
    rebuilt += world.manager->get_ControlsRebuilt() - start;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - before) / n;
  state.counters["drawCalls"] = world.manager->get_TotalDrawCalls();
  state.counters["rebuilt/frame"] = rebuilt / n;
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

void BM_Reference_OneVirtualCallPerControl(benchmark::State& state) {
  World world;
  std::vector<dfControl*> controls(world.sprites.begin(), world.sprites.end());
  for (auto _ : state) {
    float sum = 0.0f;
    for (dfControl* c : controls) sum += c->CalculateMinimumSize().x;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Reference_OneVirtualCallPerControl)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

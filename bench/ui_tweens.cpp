// 500 member tweens running through one engine frame, beside a reference row of 500
// plain lerps written into 500 floats (the work a tween does, without the engine); and a
// scroll panel showing 1,000 or 10,000 items through its virtual tiles, scrolled by
// momentum, whose cost follows the visible tiles rather than the items. Every row
// reports heap allocations per frame once warm (the aim is none).
#include <benchmark/benchmark.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "support/alloc_counter.h"
#include "ui/controls/df_scroll_panel.h"
#include "ui/controls/df_scrollbar.h"
#include "ui/core/df_gui_manager.h"
#include "ui/tweens/df_value_tweens.h"

namespace {

constexpr int kTweens = 500;

class Fader : public engine::Behaviour {
 public:
  float Alpha = 0.0f;
};

}  // namespace

ENGINE_REFLECT(Fader, engine::Behaviour) { r.Field("Alpha", &Fader::Alpha); }

namespace {

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

// Reference: the lerp each tween evaluates, written to 500 floats.
void BM_Reference_500PlainLerps(benchmark::State& state) {
  std::vector<float> values(kTweens);
  float t = 0.0f;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    t = t >= 1.0f ? 0.0f : t + 0.01f;
    for (int i = 0; i < kTweens; ++i) values[static_cast<std::size_t>(i)] = 0.0f + (1.0f - 0.0f) * t;
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_Reference_500PlainLerps);

// The engine frame alone, so the tween row's own share can be read off.
void BM_EmptyFrame(benchmark::State& state) {
  engine::Player player;
  player.RunFrames(3);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) player.Step();
  ReportAllocations(state, before);
}
BENCHMARK(BM_EmptyFrame);

void BM_500TweensOneFrame(benchmark::State& state) {
  engine::Player player;
  for (int i = 0; i < kTweens; ++i) {
    Fader* fader = engine::GameObject::Create("fader")->AddComponent<Fader>();
    dfTweenFloat* tween = dfTweenFloat::Create<dfTweenFloat>(fader, u"Alpha", dfEasingType::QuadEaseInOut, 0.0f, 1.0f, 2.0f);
    tween->set_LoopType(dfTweenLoopType::PingPong);
    tween->Play();
  }
  player.RunFrames(3);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) player.Step();
  ReportAllocations(state, before);
}
BENCHMARK(BM_500TweensOneFrame);

class ItemTile : public dfControl, public IScrollPanelTile {
 public:
  int get_ItemIndex() const override { return index; }
  void set_ItemIndex(int value) override { index = value; }
  void SetData(const std::any& item) override { shown = std::any_cast<int>(item); }
  dfControl* GetControl() override { return this; }
  int index = -1;
  int shown = 0;
};

void BM_VirtualTilesScrolledWithMomentum(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  engine::Screen::SetResolution(1024, 768);
  engine::Player player;
  engine::Camera* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->set_orthographic(true);
  engine::GameObject* root = engine::GameObject::Create("UI");
  root->SetActive(false);
  dfGUIManager* manager = root->AddComponent<dfGUIManager>();
  manager->set_FixedHeight(768);
  manager->set_RenderCamera(camera);
  root->SetActive(true);
  dfScrollPanel* panel = engine::GameObject::Create("list", root->transform())->AddComponent<dfScrollPanel>();
  panel->set_Size(engine::Vector2(300.0f, 400.0f));
  panel->set_FlowDirection(dfScrollPanel::LayoutDirection::Vertical);
  panel->set_WheelAxis(dfScrollPanel::LayoutDirection::Vertical);
  panel->set_UseScrollMomentum(true);
  dfScrollbar* bar = engine::GameObject::Create("bar", root->transform())->AddComponent<dfScrollbar>();
  bar->set_Size(engine::Vector2(20.0f, 400.0f));
  panel->set_VertScrollbar(bar);
  ItemTile* prototype = engine::GameObject::Create("tile")->AddComponent<ItemTile>();
  prototype->set_Size(engine::Vector2(300.0f, 40.0f));
  std::vector<int> list(static_cast<std::size_t>(items));
  for (int i = 0; i < items; ++i) list[static_cast<std::size_t>(i)] = i;
  player.RunFrames(2);
  panel->Virtualize(list, prototype);
  player.RunFrames(3);
  float direction = -1.0f;  // a wheel turn down scrolls toward the end
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    dfMouseEventArgs wheel(panel, dfMouseButtons::None, 0, engine::Ray(), engine::Vector2(), direction * 3.0f);
    panel->OnMouseWheel(&wheel);
    player.Step();
    // Turn back at either end of the first thousand pixels, so each size scrolls alike.
    const float y = panel->get_ScrollPosition().y;
    if (y > 1000.0f) direction = 1.0f;
    if (y <= 0.0f) direction = -1.0f;
  }
  ReportAllocations(state, before);
  state.counters["tiles"] = static_cast<double>(panel->GetVirtualListState<int>()->Tiles.size());
}
BENCHMARK(BM_VirtualTilesScrolledWithMomentum)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();

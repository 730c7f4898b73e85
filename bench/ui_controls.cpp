// Two control workloads, time and heap allocations per step once warm.
//
// A 1,000-item list box (DejaVu Sans 16 bitmap font, 300 px high, items of 25 px, list
// and item paddings) scrolled by touch drags, redrawn after every drag, near the top and
// near the end of the list. The reference row is the same list redrawn the way the
// original item loop did it: a text renderer obtained, set up and given back for every
// item above the visible ones too (the list's own work plus exactly that extra work).
//
// A flow layout panel that gets 25, 50 or 100 children one by one; the panel lays out all
// of its children after every add, so the total grows with the square of the count. The
// reference row adds the same children to a panel without a flow layout.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "support/alloc_counter.h"
#include "ui/controls/controls/df_flow_layout_panel.h"
#include "ui/controls/controls/df_listbox.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/fonts/df_bitmap_font_data.h"
#include "ui/text/fonts/df_font.h"
#include "ui/text/fonts/df_text_renderer.h"

namespace {

constexpr int kItems = 1000;
constexpr int kItemHeight = 25;
constexpr float kDragStep = 7.0f;

struct World {
  World() {
    engine::Screen::SetResolution(1024, 768);
    engine::GameObject* cameraObject = engine::GameObject::Create("UI Camera");
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->set_orthographic(true);
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    root->SetActive(false);
    manager = root->AddComponent<dfGUIManager>();
    manager->set_FixedHeight(768);
    manager->set_RenderCamera(camera);
    root->SetActive(true);
    const auto data = engine::Resources::Load<dfBitmapFontData>("fonts/dejavu_sans_16");
    atlas = engine::GameObject::Create("Font Atlas")->AddComponent<dfAtlas>();
    font = engine::GameObject::Create("Bitmap")->AddComponent<dfFont>();
    data->ApplyTo(*font, *atlas);
    manager->set_DefaultAtlas(atlas);
    manager->set_DefaultFont(font);
  }
  engine::Player player;
  engine::Camera* camera = nullptr;
  dfGUIManager* manager = nullptr;
  dfAtlas* atlas = nullptr;
  dfFont* font = nullptr;
};

World& TheWorld() {
  static World* world = new World();
  return *world;
}

dfListbox* MakeList() {
  World& world = TheWorld();
  dfListbox* list = world.manager->AddControl<dfListbox>();
  list->set_Size(engine::Vector2(300, 300));
  list->set_ItemHeight(kItemHeight);
  list->set_ListPadding(engine::RectOffset(4, 4, 6, 6));
  list->set_ItemPadding(engine::RectOffset(3, 3, 2, 2));
  std::vector<std::u16string> items;
  for (int i = 0; i < kItems; ++i) items.push_back(u"Supply crate " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
  list->set_Items(std::move(items));
  return list;
}

// The renderer work the original loop spent on the items above the list: one renderer
// obtained, set up and given back for each.
void SkippedItemsTheOriginalWay(dfListbox& list) {
  const float skipFrom = list.get_ScrollPosition() - static_cast<float>(list.get_ItemPadding().top) -
                         static_cast<float>(list.get_ListPadding().top);
  const float u = list.PixelsToUnits();
  for (int i = 0; static_cast<float>((i + 1) * kItemHeight) < skipFrom; ++i) {
    const dfTextRenderer::Scoped renderer(list.get_Font()->ObtainRenderer());
    renderer->set_WordWrap(false);
    renderer->set_MaxSize(engine::Vector2(280, 21));
    renderer->set_PixelRatio(u);
    renderer->set_TextScale(list.get_ItemTextScale());
    renderer->set_LabelFlag(false);
    renderer->set_TextAlignment(list.get_ItemAlignment());
    renderer->set_ProcessMarkup(true);
    renderer->set_DefaultColor(list.get_ItemTextColor());
    renderer->set_Opacity(list.CalculateOpacity());
    benchmark::DoNotOptimize(renderer.get());
  }
}

// state.range(0): the item the drags start at; state.range(1): 1 adds the original loop's
// renderer work for the skipped items (the reference).
void BM_ListboxTouchScroll(benchmark::State& state) {
  dfListbox* list = MakeList();
  const float start = static_cast<float>(state.range(0) * kItemHeight);
  const bool original = state.range(1) != 0;
  dfTouchEventArgs drag(list);
  drag.Touch.FingerID = 0;
  list->set_ScrollPosition(start);
  auto step = [&] {
    // A drag beyond half an item from where the touch began scrolls by its movement.
    drag.Position = engine::Vector2(100, 100 + kItemHeight);
    drag.MoveDelta = engine::Vector2(0, kDragStep);
    list->OnMouseMove(&drag);
    if (list->get_ScrollPosition() > start + 40 * kItemHeight) list->set_ScrollPosition(start);
    if (original) SkippedItemsTheOriginalWay(*list);
    benchmark::DoNotOptimize(list->RenderMultiple());
  };
  dfTouchEventArgs down(list);
  down.Position = engine::Vector2(100, 100);
  list->OnMouseDown(&down);
  for (int i = 0; i < 100; ++i) step();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) step();
  state.counters["allocs/drag"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                     static_cast<double>(state.iterations()));
  engine::Object::DestroyImmediate(list->gameObject());
}
BENCHMARK(BM_ListboxTouchScroll)
    ->ArgNames({"from_item", "original_loop"})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({900, 0})
    ->Args({900, 1})
    ->Unit(benchmark::kMicrosecond);

// state.range(0): children; state.range(1): 1 with the flow layout, 0 without (reference).
void BM_FlowLayoutAddChildren(benchmark::State& state) {
  World& world = TheWorld();
  const int children = static_cast<int>(state.range(0));
  const bool flow = state.range(1) != 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dfPanel* panel = world.manager->AddControl<dfPanel>();
    panel->set_Size(engine::Vector2(400, 400));
    if (flow) panel->gameObject()->AddComponent<dfFlowLayoutPanel>()->set_ItemSpacing(engine::Vector2(4, 4));
    const std::uint64_t before = bench::AllocationCount();
    state.ResumeTiming();
    for (int i = 0; i < children; ++i) panel->AddControl<dfPanel>()->set_Size(engine::Vector2(30, 20));
    state.PauseTiming();
    allocations += bench::AllocationCount() - before;
    engine::Object::DestroyImmediate(panel->gameObject());
    state.ResumeTiming();
  }
  state.counters["allocs/add"] = benchmark::Counter(static_cast<double>(allocations) /
                                                    static_cast<double>(state.iterations() * children));
  state.counters["time/add"] = benchmark::Counter(static_cast<double>(children) * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FlowLayoutAddChildren)
    ->ArgNames({"children", "flow"})
    ->Args({25, 1})
    ->Args({50, 1})
    ->Args({100, 1})
    ->Args({100, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

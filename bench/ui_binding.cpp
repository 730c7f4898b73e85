// 200 property bindings brought up to date in one frame (one-way and two-way), per member
// kind, against a reference row of 200 direct member copies; and 100 follow objects with
// the sorter through whole frames. Reports time per frame and heap allocations per frame
// once warm (counter "allocs").
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/alloc_counter.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "ui/controls/binding/df_property_binding.h"
#include "ui/controls/examples/df_follow_object.h"
#include "ui/core/df_control.h"
#include "ui/core/df_gui_manager.h"

namespace {

constexpr int kBindings = 200;
constexpr int kFollowers = 100;

// Serves as both ends of a binding: each object has one field for every Kind, and a run touches
// just the field of its own kind.
class BenchModel : public engine::Behaviour {
 public:
  float Number = 0.0f;
  bool Flag = false;
  engine::Vector3 Place{};
  engine::Color Tint{};
  std::u16string Text;
};

}  // namespace

// These strings have to match kNames, because the bindings are made from member names and not from
// member pointers.
ENGINE_REFLECT(BenchModel, engine::Behaviour) {
  r.Field("Number", &BenchModel::Number);
  r.Field("Flag", &BenchModel::Flag);
  r.Field("Place", &BenchModel::Place);
  r.Field("Tint", &BenchModel::Tint);
  r.Field("Text", &BenchModel::Text);
}

namespace {

// The enumerators index kNames and also travel as benchmark arguments, so both lists must keep the
// same order.
enum Kind { kNumber, kFlag, kVector, kColour, kText };
const char16_t* const kNames[] = {u"Number", u"Flag", u"Place", u"Tint", u"Text"};

// Gives the source a value that differs from the previous frame's, so a binding has something to
// copy. The flag and the text alternate with the lowest bit of frame; the colour wraps, with red
// 1.0 at frame 255 and 0.0 at frame 256.
void Change(BenchModel& m, Kind kind, int frame) {
  switch (kind) {
    case kNumber: m.Number = static_cast<float>(frame); break;
    case kFlag: m.Flag = (frame & 1) != 0; break;
    case kVector: m.Place = engine::Vector3(static_cast<float>(frame), 1, 2); break;
    case kColour: m.Tint = engine::Color(static_cast<float>(frame & 255) / 255.0f, 0, 0, 1); break;
    // Short enough for the small-string buffer: the copy itself allocates nothing.
    case kText: m.Text = (frame & 1) != 0 ? u"odd" : u"even"; break;
  }
}

struct BindingWorld {
  BindingWorld(Kind kind, bool twoWay) {
    for (int i = 0; i < kBindings; ++i) {
      auto* source = engine::GameObject::Create("source")->AddComponent<BenchModel>();
      auto* target = engine::GameObject::Create("target")->AddComponent<BenchModel>();
      dfPropertyBinding* binding = dfPropertyBinding::Bind(source, kNames[kind], target, kNames[kind]);
      binding->TwoWay = twoWay;
      sources.push_back(source);
      targets.push_back(target);
      bindings.push_back(binding);
    }
  }
  // Declared first, so the player exists before the constructor body creates objects and outlives
  // the vectors. Those hold plain pointers that are not deleted here.
  engine::Player player;
  std::vector<BenchModel*> sources, targets;
  std::vector<dfPropertyBinding*> bindings;
};

void BM_PropertyBindings(benchmark::State& state) {
  const Kind kind = static_cast<Kind>(state.range(0));
  BindingWorld world(kind, state.range(1) != 0);
  int frame = 0;
  // The frame number carries on into the measured loop, which starts at 3. The flag is then false
  // after warm-up frame 2 and true at frame 3, so the first measured update already sees a change.
  for (int warm = 0; warm < 3; ++warm, ++frame) {
    for (BenchModel* s : world.sources) Change(*s, kind, frame);
    for (dfPropertyBinding* b : world.bindings) b->Update();
  }
  std::uint64_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (BenchModel* s : world.sources) Change(*s, kind, frame);
    // Read after the sources have changed, so the counter covers the bindings' updates alone. The
    // time per iteration still includes the changes. Update is called directly, without a player
    // step, which keeps other frame work out.
    const std::uint64_t before = bench::AllocationCount();
    for (dfPropertyBinding* b : world.bindings) b->Update();
    allocations += bench::AllocationCount() - before;
    ++frame;
    ++frames;
  }
  state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.SetLabel(engine::ToUtf8(kNames[kind]) + (state.range(1) != 0 ? " two-way" : " one-way"));
}
// Five kinds times two directions give ten rows, each with a world of its own.
BENCHMARK(BM_PropertyBindings)->ArgsProduct({{kNumber, kFlag, kVector, kColour, kText}, {0, 1}});

// Reference: the same 200 copies written by hand.
void BM_Reference_200DirectCopies(benchmark::State& state) {
  // Builds the same objects as the measured rows, bindings included, but never updates those
  // bindings; the loop below does the copying.
  BindingWorld world(kNumber, false);
  int frame = 0;
  std::uint64_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (BenchModel* s : world.sources) Change(*s, kNumber, frame);
    const std::uint64_t before = bench::AllocationCount();
    for (int i = 0; i < kBindings; ++i) {
      // Compares before writing, and DoNotOptimize keeps the compiler from dropping a copy whose
      // result is not otherwise used.
      if (world.targets[i]->Number != world.sources[i]->Number) world.targets[i]->Number = world.sources[i]->Number;
      benchmark::DoNotOptimize(world.targets[i]->Number);
    }
    allocations += bench::AllocationCount() - before;
    ++frame;
    ++frames;
  }
  state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_Reference_200DirectCopies);

// 100 followers over one GUI manager, their targets moving each frame; the frame includes
// the engine's own frame work (update, sorter, render).
void BM_FollowObjects(benchmark::State& state) {
  engine::Player player;
  engine::Screen::SetResolution(1024, 768);
  auto* camera = engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
  camera->transform()->set_position(engine::Vector3(0, 0, -5));
  engine::GameObject* root = engine::GameObject::Create("ui");
  // The root stays inactive until the manager has its camera, so the manager is never active
  // without one.
  root->SetActive(false);
  auto* manager = root->AddComponent<dfGUIManager>();
  manager->set_RenderCamera(camera);
  root->SetActive(true);
  std::vector<engine::Transform*> targets;
  for (int i = 0; i < kFollowers; ++i) {
    engine::GameObject* object = engine::GameObject::Create("tag", root->transform());
    auto* control = object->AddComponent<dfControl>();
    control->set_Size(engine::Vector2(40, 12));
    engine::GameObject* target = engine::GameObject::Create("target");
    // Spreads x over -5 to 4 and z over 0 to 16, all in front of the camera at z -5. Target 23
    // lands at x -2, z 6. As 10 and 17 share no factor, no two of the 100 targets start at the
    // same place.
    target->transform()->set_position(engine::Vector3(static_cast<float>(i % 10) - 5.0f, 0, static_cast<float>(i % 17)));
    // Switched off while the follower is added, so it has its camera and target before it first
    // becomes active.
    object->SetActive(false);
    auto* follower = object->AddComponent<dfFollowObject>();
    follower->mainCamera = engine::Ref<engine::Camera>(camera);
    follower->attach = engine::Ref<engine::GameObject>(target);
    object->SetActive(true);
    targets.push_back(target->transform());
  }
  for (int i = 0; i < 3; ++i) player.Step();
  for (auto _ : state) {
    // Moving the targets is part of the measured time. The steps add up, so after 1,000 frames
    // each target is about 10 units to the right of its start.
    for (engine::Transform* target : targets) target->set_position(target->position() + engine::Vector3(0.01f, 0, 0));
    player.Step();
  }
}
BENCHMARK(BM_FollowObjects);

}  // namespace

BENCHMARK_MAIN();

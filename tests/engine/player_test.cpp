// The frame loop: phase order, hooks, quitting, and the clocks it advances.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/application.h"
#include "engine/background_work.h"
#include "engine/player_prefs.h"
#include "engine/behaviour.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/ordered_map.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/player_prefs.h"
#include "engine/screen.h"
#include "engine/static_reset.h"
#include "engine/value.h"
#include "engine/player.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "tests/engine/lifecycle_log.h"

namespace {

using engine::FramePhase;
using engine::GameObject;
using engine::Player;
using engine::Time;
using engine_test::Join;
using engine_test::Log;

// Writes one entry per callback into a log owned by the test. The pointer is used unchecked, so it
// must be set before the first Step.
class Probe : public engine::Behaviour {
 public:
  void FixedUpdate() override { log->push_back("FixedUpdate"); }
  void Update() override { log->push_back("Update"); }
  void LateUpdate() override { log->push_back("LateUpdate"); }
  // Each turn of the loop leaves two entries in a frame, one after Update and one after rendering,
  // and then parks until the next frame. It has no end of its own.
  engine::Routine Waits() {
    for (;;) {
      co_await engine::NextFrame{};
      log->push_back("coroutine");
      co_await engine::WaitForEndOfFrame{};
      log->push_back("end-of-frame coroutine");
    }
  }
  Log* log = nullptr;
};

// Every source of work leaves its name in one log, and the joined text pins the whole order.
// Within a phase the behaviours' own callbacks come before the hooks, and coroutines waiting for
// the next frame resume between the update hooks and LateUpdate.
TEST(Player, AFrameRunsItsPhasesInOrder) {
  Log log;
  engine::PlayerOptions options;
  options.frameStep = 0.02;  // one fixed step per frame
  Player player(options);
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  probe->log = &log;
  player.Step();  // Start, and the routine parks for the next frame.
  probe->StartCoroutine(probe->Waits());
  const std::vector<std::pair<FramePhase, const char*>> hooks = {
      {FramePhase::Input, "input hook"},         {FramePhase::FixedUpdate, "fixed hook"},
      {FramePhase::AfterFixedUpdate, "after-fixed hook"},
      {FramePhase::Update, "update hook"},       {FramePhase::LateUpdate, "late hook"},
      {FramePhase::Render, "render hook"},       {FramePhase::EndOfFrame, "end hook"},
  };
  for (const auto& [phase, name] : hooks) {
    // The hook keeps its own std::string made from the name, and refers only to the log, which
    // outlives the player.
    player.AddFrameHook(phase, [&log, text = std::string(name)] { log.push_back(text); });
  }
  struct Destroyed : engine::Behaviour {
    void OnDestroy() override { log->push_back("deferred destroy"); }
    Log* log = nullptr;
  };
  auto* doomed = GameObject::Create("doomed")->AddComponent<Destroyed>();
  doomed->log = &log;
  // Destroy only marks the object. Were OnDestroy called right here, its entry would be wiped by
  // the clear below and missing from the expected text; instead it comes last, after the
  // end-of-frame hooks.
  engine::Object::Destroy(doomed->gameObject());
  log.clear();
  player.Step();
  EXPECT_EQ(Join(log),
            "input hook, FixedUpdate, fixed hook, after-fixed hook, Update, update hook, coroutine, LateUpdate, late hook, "
            "render hook, end-of-frame coroutine, end hook, deferred destroy");
}

// The first hook removes itself and the one registered after it while the Update phase is going
// through its hooks. The second must not run even in that same frame, so its count stays 0. Both
// ids are captured by reference because they are assigned only after the lambda is made.
TEST(Player, HooksCanBeRemovedEvenWhileRunning) {
  Player player;
  int first = 0, second = 0;
  Player::HookId secondId = 0;
  Player::HookId firstId = 0;
  firstId = player.AddFrameHook(FramePhase::Update, [&] {
    ++first;
    player.RemoveFrameHook(firstId);
    player.RemoveFrameHook(secondId);
  });
  secondId = player.AddFrameHook(FramePhase::Update, [&] { ++second; });
  player.RunFrames(3);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// Quit is asked for in the Update of frame 3. That frame still finishes and is counted, so 3 of
// the 10 frames run. In the second run the counter goes on to 4 and 5 and does not ask again.
TEST(Player, RunFramesStopsAfterTheFrameThatAskedToQuit) {
  Player player;
  int frames = 0;
  player.AddFrameHook(FramePhase::Update, [&] {
    if (++frames == 3) engine::Application::Quit();
  });
  EXPECT_EQ(player.RunFrames(10), 3);
  // A new run clears the request.
  EXPECT_EQ(player.RunFrames(2), 2);
}

// Two frames at scale 1 bring game time to 0.5, and a third at scale 2 adds 0.25 * 2 to reach 1.0,
// while unscaled time is 3 * 0.25 = 0.75. At scale 0 game time stands still and the real-time
// clock moves on to 1.0. In a headless run that clock follows the frame step too, which makes the
// numbers repeatable.
TEST(Player, ClocksAdvanceByTheFrameStepAndScale) {
  engine::PlayerOptions options;
  options.frameStep = 0.25;
  Player player(options);
  EXPECT_EQ(Time::frameCount(), 0);
  player.RunFrames(2);
  Time::set_timeScale(2.0f);
  player.Step();
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_FLOAT_EQ(Time::time(), 1.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.75f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.75f);
  Time::set_timeScale(0.0f);
  player.Step();
  EXPECT_FLOAT_EQ(Time::time(), 1.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
}

TEST(Player, BadClockSettingsAreRefusedKeepingTheOldValue) {
  Player player;
  Time::set_timeScale(0.5f);
  Time::set_fixedDeltaTime(0.01f);
  int errors = 0;
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string&) {
    errors += type == engine::LogType::Error ? 1 : 0;
  });
  engine::Debug::SetEchoToStderr(false);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Four refused scales and five refused steps make the 9 errors expected below. 5e-5 is positive
  // but under the minimum step of 1e-4.
  for (const float scale : {-1.0f, inf, -inf, nan}) Time::set_timeScale(scale);
  for (const float step : {0.0f, -0.02f, 5e-5f, inf, nan}) Time::set_fixedDeltaTime(step);
  engine::Debug::SetEchoToStderr(true);
  engine::Debug::RemoveListener(token);
  EXPECT_EQ(errors, 9);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
  // The smallest step allowed is taken.
  Time::set_fixedDeltaTime(1e-4f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1e-4f);
}

TEST(Player, FixedStepsPerFrameAreCappedAndTheBacklogDropped) {
  engine::PlayerOptions options;
  options.frameStep = 1.0;  // 10,000 steps of 1e-4 s due in one frame
  Player player(options);
  Time::set_fixedDeltaTime(1e-4f);
  struct Counter : engine::Behaviour {
    void FixedUpdate() override { ++steps; }
    int steps = 0;
  };
  auto* counter = GameObject::Create("counter")->AddComponent<Counter>();
  player.Step();
  EXPECT_EQ(counter->steps, Time::kMaxFixedStepsPerFrame);
  // Fixed time caught up with game time, so the next frame runs only its own steps.
  EXPECT_NEAR(Time::fixedTime(), Time::time(), 1e-4);
  // The next frame lasts 1.0 s, which is 1.0 / 0.25 = 4 steps. Any backlog carried over from the
  // capped frame would push the count higher.
  counter->steps = 0;
  Time::set_fixedDeltaTime(0.25f);
  player.Step();
  EXPECT_EQ(counter->steps, 4);
  // Headless, deltaTime is the whole frame step, not capped.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f);
}

// The first frame ends at 0.05 and fits the steps at 0.02 and 0.04; the second ends at 0.10 and
// fits 0.06, 0.08 and 0.10, five in all. Inside FixedUpdate both time and deltaTime read the fixed
// clock, not the frame's, and the switch is undone once the steps are over.
TEST(Player, FixedUpdateSeesTheFixedClock) {
  engine::PlayerOptions options;
  options.frameStep = 0.05;  // 2.5 fixed steps per frame on average
  Player player(options);
  struct FixedProbe : engine::Behaviour {
    void FixedUpdate() override {
      times.push_back(Time::time());
      deltas.push_back(Time::deltaTime());
    }
    std::vector<float> times, deltas;
  };
  auto* probe = GameObject::Create("probe")->AddComponent<FixedProbe>();
  player.RunFrames(2);
  ASSERT_EQ(probe->times.size(), 5u);
  for (std::size_t i = 0; i < probe->times.size(); ++i) {
    EXPECT_NEAR(probe->times[i], 0.02f * static_cast<float>(i + 1), 1e-6f);
    EXPECT_FLOAT_EQ(probe->deltas[i], 0.02f);
  }
  EXPECT_FALSE(Time::inFixedTimeStep());
}

// A window's frames last the real time between them: a controllable wall clock shows
// the cap per frame, the uncapped real-time clock and the bounded fixed-update catch-up.
TEST(Player, AWindowedRunFollowsTheWallClockWithACappedFrame) {
  double wall = 100.0;
  engine::PlayerOptions options;
  options.headless = false;
  options.maximumDeltaTime = 0.1;
  options.maxFixedStepsPerFrame = 3;
  // The player reads wall through this reference, so the variable is declared first and outlives
  // it. Only differences count: starting from 100, the first frame still reports a real time of
  // 0.04.
  options.clock = [&wall] { return wall; };
  Player player(options);
  struct FixedCounter : engine::Behaviour {
    void FixedUpdate() override { ++steps; }
    int steps = 0;
  };
  auto* counter = GameObject::Create("counter")->AddComponent<FixedCounter>();
  struct Row {
    const char* name;
    double wallStep;
    float delta;           // the frame's unscaled and scaled delta
    float realtime;        // realtimeSinceStartup after the frame
    int fixedSteps;        // fixed updates this frame
  };
  // With fixed steps of 0.02, the first frame gives 0.04 / 0.02 = 2. The stall is cut from 2.0 to
  // 0.1, which makes 5 steps due, of which the limit of 3 lets 3 run. Real time keeps the full 2.0
  // and reaches 2.04.
  const Row rows[] = {
      {"a quick frame", 0.04, 0.04f, 0.04f, 2},
      {"a stall is capped, the real-time clock is not", 2.0, 0.1f, 2.04f, 3},
      // Two steps were left over by the cap: dropped, not run now.
      {"after the stall, no backlog", 0.02, 0.02f, 2.06f, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    wall += row.wallStep;
    // The counter is cumulative, so each row compares the difference made by its own frame.
    const int before = counter->steps;
    player.Step();
    EXPECT_NEAR(Time::unscaledDeltaTime(), row.delta, 1e-6f);
    EXPECT_NEAR(Time::deltaTime(), row.delta, 1e-6f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), row.realtime, 1e-5f);
    EXPECT_EQ(counter->steps - before, row.fixedSteps);
  }
  // Game time adds up the capped deltas: 0.04 + 0.1 + 0.02.
  EXPECT_NEAR(Time::time(), 0.16f, 1e-6f);
  player.Shutdown();
}

// The registered callback stands for unfinished background work and notes whether the preferences
// file exists when Shutdown gets to it. No Save is called here, so the file has to come from
// Shutdown itself.
TEST(Player, ShutdownWaitsForBackgroundWorkAfterTheQuitCallbacksAndPrefs) {
  Log log;
  struct QuitProbe : engine::Behaviour {
    void OnApplicationQuit() override { log->push_back("OnApplicationQuit"); }
    Log* log = nullptr;
  };
  Player player;
  GameObject::Create("probe")->AddComponent<QuitProbe>()->log = &log;
  engine::PlayerPrefs::SetInt("k", 1);
  const auto token = engine::BackgroundWork::Register([&log] {
    // The preferences are on disk before the wait.
    const bool saved = std::filesystem::exists(engine::Application::persistentDataPath() / "playerprefs.json");
    log.push_back(saved ? "wait with prefs" : "wait");
  });
  player.Step();
  player.Shutdown();
  // A second Shutdown does nothing more: each entry is expected in the log just once.
  player.Shutdown();
  // The callback refers to the local log, so it is taken off the list before the test returns.
  engine::BackgroundWork::Unregister(token);
  EXPECT_EQ(Join(log), "OnApplicationQuit, wait with prefs");
}

// Kept at namespace scope because StaticReset is given a plain function, which cannot capture a
// local counter.
int gStaticResets = 0;
void CountStaticReset() { ++gStaticResets; }

// Changes static state in several parts of the engine while a Player lives, lets the player go out
// of scope without calling Shutdown, and expects the starting values back. Screen and Device are
// compared with values read beforehand, so the test does not depend on what their defaults are.
TEST(Player, TeardownResetsEveryStaticTheEngineKeeps) {
  const int defaultWidth = engine::Screen::width();
  const int defaultHeight = engine::Screen::height();
  const int defaultGeneration = engine::Device::generation();
  engine::StaticReset::Register(&CountStaticReset);
  // Cleared after registering, so that only the teardown below is counted; one player must run the
  // callback exactly once.
  gStaticResets = 0;
  {
    Player player;
    engine::Screen::SetResolution(2048, 1536, true);
    engine::Screen::SetDpi(300.0f);
    engine::Device::SetGeneration(engine::Device::kIPhoneX);
    engine::PlayerPrefs::SetInt("unsaved", 5);
    engine::OrderedMap<std::u16string, engine::Value> data;
    engine::Analytics::CustomEvent(u"event", data);
    // Proves the event was recorded, otherwise the empty list after the teardown would show
    // nothing.
    ASSERT_EQ(engine::Analytics::SentEvents().size(), 1u);
    Time::set_timeScale(0.25f);
    player.Step();
  }
  EXPECT_EQ(engine::Screen::width(), defaultWidth);
  EXPECT_EQ(engine::Screen::height(), defaultHeight);
  EXPECT_FALSE(engine::Screen::fullScreen());
  EXPECT_EQ(engine::Screen::dpi(), 0.0f);
  EXPECT_EQ(engine::Device::generation(), defaultGeneration);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("unsaved"));
  EXPECT_TRUE(engine::Analytics::SentEvents().empty());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(engine::Input::backend(), nullptr);
  EXPECT_EQ(gStaticResets, 1);
}

}  // namespace

// Coroutine timing and lifetime: when each await resumes, and that nothing runs after
// its owner is gone.
#include <gtest/gtest.h>

#include <coroutine>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/coroutine_scheduler.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "engine/time.h"
#include "support/cat.h"

// Whether this build runs under an address sanitizer, as either compiler says it.
#if defined(__SANITIZE_ADDRESS__)
#define ROUTINE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROUTINE_TEST_ASAN 1
#endif
#endif
#if defined(ROUTINE_TEST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace {

using engine::Coroutine;
using engine::GameObject;
using engine::Object;
using engine::Routine;

class Host : public engine::Behaviour {};

// Frames are 1/64 s, exact in binary, so time sums have no rounding.
constexpr double kStep = 1.0 / 64.0;

class RoutineTest : public ::testing::Test {
 public:
  static engine::PlayerOptions Options() {
    engine::PlayerOptions options;
    options.frameStep = kStep;
    return options;
  }

 protected:
  RoutineTest() : player(Options()) { host = GameObject::Create("host")->AddComponent<Host>(); }
  // Steps until `done` or `limit` frames; returns the frames stepped.
  int StepUntil(const bool& done, int limit = 1000) {
    int frames = 0;
    while (!done && frames < limit) {
      player.Step();
      ++frames;
    }
    return frames;
  }
  engine::Player player;
  Host* host = nullptr;
};

Routine Record(std::vector<int>* frames, int steps) {
  for (int i = 0; i < steps; ++i) {
    frames->push_back(engine::Time::frameCount());
    co_await engine::NextFrame{};
  }
  frames->push_back(engine::Time::frameCount());
}

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutineAndNextFrameResumesOncePerFrame) {
  std::vector<int> frames;
  const Coroutine coroutine = host->StartCoroutine(Record(&frames, 3));
  EXPECT_EQ(frames, std::vector<int>{0});
  EXPECT_TRUE(coroutine.isRunning());
  player.RunFrames(5);
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(coroutine.isRunning());
}

#if defined(ROUTINE_TEST_ASAN)
// Keeps a local across a suspension, so the local lives in the routine's frame. Only the
// sanitized builds look at it.
Routine NoteFrameAddress(volatile int** where) {
  volatile int local = 1;
  *where = &local;
  co_await engine::NextFrame{};
  local = 2;
}
#endif

// A pooled frame hides a use after free from the sanitizer, so sanitized builds must
// give each finished frame back to the heap, under g++ as under clang.
TEST_F(RoutineTest, UnderAnAddressSanitizerAFinishedFrameIsFreedMemory) {
#if defined(ROUTINE_TEST_ASAN)
  volatile int* local = nullptr;
  const Coroutine coroutine = host->StartCoroutine(NoteFrameAddress(&local));
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(__asan_address_is_poisoned(const_cast<int*>(local)), 0);
  player.RunFrames(2);
  ASSERT_FALSE(coroutine.isRunning());
  EXPECT_NE(__asan_address_is_poisoned(const_cast<int*>(local)), 0);
#else
  GTEST_SKIP() << "frames are pooled without an address sanitizer";
#endif
}

Routine WaitSeconds(float seconds, bool realtime, bool* done) {
  if (realtime) {
    co_await engine::WaitForSecondsRealtime(seconds);
  } else {
    co_await engine::WaitForSeconds(seconds);
  }
  *done = true;
}

TEST(Routine, WaitsCountGameOrRealTimeByScale) {
  struct Row {
    const char* name;
    float timeScale;
    bool realtime;
    float seconds;
    int expectedFrames;  // frames until done; -1: never within 200
  };
  const std::vector<Row> rows = {
      {"game time at scale 1", 1.0f, false, 0.5f, 32},
      {"game time at scale 2", 2.0f, false, 0.5f, 16},
      {"game time at scale 0.5", 0.5f, false, 0.5f, 64},
      {"game time frozen at scale 0", 0.0f, false, 0.5f, -1},
      {"real time at scale 0", 0.0f, true, 0.5f, 32},
      {"real time at scale 4", 4.0f, true, 0.5f, 32},
      {"zero seconds still waits a frame", 1.0f, false, 0.0f, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Player player(RoutineTest::Options());
    Host* owner = GameObject::Create("host")->AddComponent<Host>();
    engine::Time::set_timeScale(row.timeScale);
    bool done = false;
    owner->StartCoroutine(WaitSeconds(row.seconds, row.realtime, &done));
    int frames = 0;
    while (!done && frames < 200) {
      player.Step();
      ++frames;
    }
    EXPECT_EQ(done ? frames : -1, row.expectedFrames);
  }
}

TEST_F(RoutineTest, ScaledWaitResumesOnceTimeRunsAgain) {
  bool done = false;
  engine::Time::set_timeScale(0.0f);
  host->StartCoroutine(WaitSeconds(0.25f, false, &done));
  player.RunFrames(50);
  EXPECT_FALSE(done);
  engine::Time::set_timeScale(1.0f);
  EXPECT_EQ(StepUntil(done), 16);
}

Routine WaitFor(std::function<bool()> condition, bool until, int* resumedAt) {
  if (until) {
    co_await engine::WaitUntil(condition);
  } else {
    co_await engine::WaitWhile(condition);
  }
  *resumedAt = engine::Time::frameCount();
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckOncePerFrame) {
  for (const bool until : {true, false}) {
    SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
    int checks = 0;
    bool flag = false;
    int resumedAt = -1;
    host->StartCoroutine(WaitFor(
        [&] {
          ++checks;
          return until ? flag : !flag;
        },
        until, &resumedAt));
    player.RunFrames(3);
    EXPECT_EQ(resumedAt, -1);
    EXPECT_EQ(checks, 3);
    flag = true;
    player.Step();
    EXPECT_EQ(resumedAt, engine::Time::frameCount());
    player.RunFrames(2);
    EXPECT_EQ(checks, 4);
  }
}

TEST_F(RoutineTest, ConditionTrueAtOnceStillWaitsForTheNextFrame) {
  int resumedAt = -1;
  host->StartCoroutine(WaitFor([] { return true; }, true, &resumedAt));
  EXPECT_EQ(resumedAt, -1);
  player.Step();
  EXPECT_EQ(resumedAt, 1);
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner start");
  co_await engine::NextFrame{};
  log->push_back("inner end");
}

Routine Outer(std::vector<std::string>* log) {
  log->push_back("outer start");
  co_await Inner(log);
  log->push_back("outer after inner");
  co_await Inner(log);
  log->push_back("outer end");
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirAwaiter) {
  std::vector<std::string> log;
  host->StartCoroutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  player.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after inner",
                                           "inner start"}));
  player.Step();
  EXPECT_EQ(log.back(), "outer end");
}

Routine AwaitStarted(Coroutine other, int* resumedAt) {
  co_await other;
  *resumedAt = engine::Time::frameCount();
}

TEST_F(RoutineTest, AwaitingAStartedCoroutineResumesAfterItEndsOrIsStopped) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "finished");
    std::vector<int> frames;
    const Coroutine worker = host->StartCoroutine(Record(&frames, 2));
    int resumedAt = -1;
    host->StartCoroutine(AwaitStarted(worker, &resumedAt));
    const int start = engine::Time::frameCount();
    if (stop) host->StopCoroutine(worker);
    player.RunFrames(4);
    // A stopped worker is seen ended at the next frame's check; a finishing one ends in
    // frame start+2, and the waiter, later in start order, sees that in the same pass.
    EXPECT_EQ(resumedAt, stop ? start + 1 : start + 2);
  }
}

TEST_F(RoutineTest, WaitForEndOfFrameResumesAfterLateUpdateInTheSameFrame) {
  struct Probe : engine::Behaviour {
    void LateUpdate() override { log.push_back("LateUpdate"); }
    std::vector<std::string> log;
  };
  Probe* probe = GameObject::Create("probe")->AddComponent<Probe>();
  auto routine = [](Probe* target) -> Routine {
    co_await engine::WaitForEndOfFrame{};
    target->log.push_back("end of frame " + std::to_string(engine::Time::frameCount()));
    co_await engine::WaitForEndOfFrame{};
    target->log.push_back("end of frame " + std::to_string(engine::Time::frameCount()));
  };
  probe->StartCoroutine(routine(probe));
  player.RunFrames(3);
  EXPECT_EQ(probe->log,
            (std::vector<std::string>{"LateUpdate", "end of frame 1", "LateUpdate", "end of frame 2", "LateUpdate"}));
}

TEST_F(RoutineTest, StopCoroutineAndStopAllEndRoutinesAtOnce) {
  std::vector<int> a, b, c;
  const Coroutine first = host->StartCoroutine(Record(&a, 10));
  host->StartCoroutine(Record(&b, 10));
  Host* other = GameObject::Create("other")->AddComponent<Host>();
  other->StartCoroutine(Record(&c, 10));
  player.Step();
  host->StopCoroutine(first);
  EXPECT_FALSE(first.isRunning());
  player.Step();
  host->StopAllCoroutines();
  player.RunFrames(2);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(b.size(), 3u);
  EXPECT_EQ(c.size(), 5u);
}

Routine StopsItself(Host* owner, Coroutine* self, int* steps) {
  ++*steps;
  co_await engine::NextFrame{};
  ++*steps;
  owner->StopCoroutine(*self);
  co_await engine::NextFrame{};
  ++*steps;
}

TEST_F(RoutineTest, RoutineCanStopItself) {
  Coroutine self;
  int steps = 0;
  self = host->StartCoroutine(StopsItself(host, &self, &steps));
  player.RunFrames(4);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(self.isRunning());
}

TEST_F(RoutineTest, NoStepRunsAfterTheOwnerIsDestroyedOrDeactivated) {
  struct Row {
    const char* name;
    std::function<void(Host*)> end;
    int framesBeforeEffect;
  };
  const std::vector<Row> rows = {
      {"DestroyImmediate", [](Host* h) { Object::DestroyImmediate(h->gameObject()); }, 0},
      // The object lives to the end of the frame, so the routine gets that frame's step.
      {"deferred Destroy", [](Host* h) { Object::Destroy(h->gameObject()); }, 1},
      {"destroy the behaviour only", [](Host* h) { Object::DestroyImmediate(h); }, 0},
      {"deactivate the object", [](Host* h) { h->gameObject()->SetActive(false); }, 0},
      {"deactivate the parent", [](Host* h) {
         GameObject* parent = GameObject::Create("parent");
         h->transform()->SetParent(parent->transform());
         parent->SetActive(false);
       }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Host* owner = GameObject::Create("owner")->AddComponent<Host>();
    std::vector<int> frames;
    const Coroutine coroutine = owner->StartCoroutine(Record(&frames, 100));
    player.Step();
    const std::size_t stepsBefore = frames.size();
    row.end(owner);
    player.RunFrames(3);
    EXPECT_EQ(frames.size(), stepsBefore + static_cast<std::size_t>(row.framesBeforeEffect));
    EXPECT_FALSE(coroutine.isRunning());
  }
}

TEST_F(RoutineTest, AConditionThatEndsItsOwnRoutineRunsNoFurtherStep) {
  struct Row {
    const char* name;
    std::function<void(Host*)> end;
  };
  const std::vector<Row> rows = {
      {"DestroyImmediate the object", [](Host* h) { Object::DestroyImmediate(h->gameObject()); }},
      {"StopAllCoroutines", [](Host* h) { h->StopAllCoroutines(); }},
      {"deactivate the object", [](Host* h) { h->gameObject()->SetActive(false); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Host* owner = GameObject::Create("owner")->AddComponent<Host>();
    int resumedAt = -1;
    // The condition ends the routine that is waiting on it, then answers true.
    const Coroutine coroutine = owner->StartCoroutine(WaitFor(
        [owner, end = row.end] {
          end(owner);
          return true;
        },
        true, &resumedAt));
    player.RunFrames(2);
    EXPECT_EQ(resumedAt, -1);
    EXPECT_FALSE(coroutine.isRunning());
  }
}

TEST_F(RoutineTest, EndOfFrameWaitOfAStoppedRoutineDoesNotResumeTheNextOneTwice) {
  auto once = []() -> Routine { co_await engine::WaitForEndOfFrame{}; };
  auto everyFrame = [](std::vector<int>* frames) -> Routine {
    for (;;) {
      co_await engine::WaitForEndOfFrame{};
      frames->push_back(engine::Time::frameCount());
    }
  };
  // The stopped routine's record is reused by the next one while its end-of-frame
  // wait is still queued.
  const Coroutine stopped = host->StartCoroutine(once());
  host->StopCoroutine(stopped);
  std::vector<int> frames;
  host->StartCoroutine(everyFrame(&frames));
  player.RunFrames(3);
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
  std::vector<int> frames;
  host->StartCoroutine(Record(&frames, 10));
  host->set_enabled(false);
  player.RunFrames(3);
  EXPECT_EQ(frames.size(), 4u);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectDoesNotRun) {
  host->gameObject()->SetActive(false);
  std::vector<int> frames;
  const Coroutine coroutine = host->StartCoroutine(Record(&frames, 3));
  EXPECT_TRUE(frames.empty());
  EXPECT_FALSE(coroutine.isRunning());
}

TEST_F(RoutineTest, RoutineStartedOnAnotherComponentEndsWithThatComponent) {
  Host* other = GameObject::Create("other")->AddComponent<Host>();
  std::vector<int> frames;
  other->StartCoroutine(Record(&frames, 10));
  Object::DestroyImmediate(host->gameObject());
  player.Step();
  EXPECT_EQ(frames.size(), 2u);
  Object::DestroyImmediate(other->gameObject());
  player.Step();
  EXPECT_EQ(frames.size(), 2u);
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnObjectStopsCleanly) {
  int steps = 0;
  auto routine = [](Host* owner, int* counter) -> Routine {
    ++*counter;
    co_await engine::NextFrame{};
    ++*counter;
    Object::DestroyImmediate(owner->gameObject());
    co_await engine::NextFrame{};
    ++*counter;
  };
  host->StartCoroutine(routine(host, &steps));
  player.RunFrames(3);
  EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, AnExceptionEndsTheWholeCoroutine) {
  std::vector<std::string> log;
  auto throwing = [](std::vector<std::string>* out) -> Routine {
    out->push_back("inner");
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
  };
  auto outer = [&throwing](std::vector<std::string>* out) -> Routine {
    co_await throwing(out);
    out->push_back("outer resumed");
  };
  const Coroutine coroutine = host->StartCoroutine(outer(&log));
  player.RunFrames(2);
  EXPECT_EQ(log, std::vector<std::string>{"inner"});
  EXPECT_FALSE(coroutine.isRunning());
}

TEST_F(RoutineTest, PlayerTeardownFreesSuspendedFrames) {
  // Leak detection checks this: frames parked on every kind of wait are destroyed.
  std::vector<int> frames;
  host->StartCoroutine(Record(&frames, 100));
  bool done = false;
  host->StartCoroutine(WaitSeconds(100.0f, false, &done));
  int never = -1;
  host->StartCoroutine(WaitFor([] { return false; }, true, &never));
  Routine unstarted = Record(&frames, 1);
  player.Step();
  EXPECT_FALSE(done);
}

// Collects the engine's error messages while it lives.
class ErrorLog {
 public:
  ErrorLog() {
    engine::Debug::SetEchoToStderr(false);
    token_ = engine::Debug::AddListener([this](engine::LogType type, const std::string& message) {
      if (type == engine::LogType::Error) messages.push_back(message);
    });
  }
  ~ErrorLog() {
    engine::Debug::RemoveListener(token_);
    engine::Debug::SetEchoToStderr(true);
  }
  bool Mentions(const std::string& text) const {
    for (const std::string& message : messages) {
      if (message.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> messages;

 private:
  engine::Debug::ListenerToken token_ = 0;
};

TEST_F(RoutineTest, AThrowingConditionEndsItsRoutineAndTheFrameGoesOn) {
  struct Late : engine::Behaviour {
    void LateUpdate() override { ++lateUpdates; }
    int lateUpdates = 0;
  };
  auto* late = GameObject::Create("late")->AddComponent<Late>();
  host->gameObject()->set_name("condition owner");
  for (const bool until : {true, false}) {
    SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
    ErrorLog errors;
    int checks = 0;
    auto throwing = [&checks]() -> bool {
      ++checks;
      throw std::runtime_error("condition failed");
    };
    int never = -1;
    const Coroutine coroutine = host->StartCoroutine(WaitFor(throwing, until, &never));
    const int lateBefore = late->lateUpdates;
    EXPECT_NO_THROW(player.Step());
    EXPECT_EQ(late->lateUpdates, lateBefore + 1);
    EXPECT_FALSE(coroutine.isRunning());
    EXPECT_EQ(engine::CoroutineScheduler::runningCount(), 0u);
    EXPECT_TRUE(errors.Mentions("condition owner"));
    EXPECT_TRUE(errors.Mentions("condition failed"));
    player.Step();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(never, -1);
  }
}

TEST_F(RoutineTest, AnExceptionInAStepIsLoggedWithTheObjectsName) {
  host->gameObject()->set_name("step owner");
  ErrorLog errors;
  auto throwing = []() -> Routine {
    co_await engine::NextFrame{};
    throw std::runtime_error("step failed");
  };
  host->StartCoroutine(throwing());
  player.Step();
  EXPECT_TRUE(errors.Mentions("step owner"));
  EXPECT_TRUE(errors.Mentions("step failed"));
}

// Destroys its own game object from OnDisable, at once or at the end of the frame.
class DestroysItsObjectOnDisable : public engine::Behaviour {
 public:
  void OnDisable() override {
    if (immediate) {
      Object::DestroyImmediate(gameObject());
    } else {
      Object::Destroy(gameObject());
    }
  }
  bool immediate = true;
};

TEST_F(RoutineTest, DestroyingABehaviourWhoseOnDisableDestroysItsObjectStopsItsRoutines) {
  struct Row {
    const char* name;
    bool immediateInOnDisable;
    bool destroyComponentImmediately;
  };
  const Row rows[] = {{"immediate from immediate", true, true},
                      {"immediate from deferred", true, false},
                      {"deferred from immediate", false, true},
                      {"deferred from deferred", false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* object = GameObject::Create("self destroying");
    auto* behaviour = object->AddComponent<DestroysItsObjectOnDisable>();
    behaviour->immediate = row.immediateInOnDisable;
    std::vector<int> frames;
    const Coroutine coroutine = behaviour->StartCoroutine(Record(&frames, 100));
    engine::Ref<GameObject> objectRef(object);
    if (row.destroyComponentImmediately) {
      Object::DestroyImmediate(behaviour);
    } else {
      Object::Destroy(behaviour);
    }
    player.RunFrames(2);
    EXPECT_FALSE(coroutine.isRunning());
    EXPECT_FALSE(objectRef);
    EXPECT_LE(frames.size(), 2u);
  }
  EXPECT_EQ(engine::CoroutineScheduler::runningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesResumeInStartOrderWhateverTheyWaitFor) {
  std::vector<std::string> log;
  auto waits = [](std::vector<std::string>* out, std::string name, int kind) -> Routine {
    for (int round = 0; round < 3; ++round) {
      switch (kind) {
        case 0:
          co_await engine::NextFrame{};
          break;
        case 1:
          co_await engine::WaitForSeconds(static_cast<float>(kStep));
          break;
        default:
          co_await engine::WaitUntil([] { return true; });
          break;
      }
      out->push_back(name + std::to_string(round));
    }
  };
  // Interleaved kinds, one stopped and one started in between.
  host->StartCoroutine(waits(&log, "u", 2));
  host->StartCoroutine(waits(&log, "n", 0));
  const Coroutine stopped = host->StartCoroutine(waits(&log, "x", 0));
  host->StartCoroutine(waits(&log, "s", 1));
  host->StopCoroutine(stopped);
  host->StartCoroutine(waits(&log, "m", 0));
  player.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"u0", "n0", "s0", "m0"}));
  log.clear();
  player.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"u1", "n1", "s1", "m1"}));
}

// A routine resumed by hand (its frame released, never started) that waits for the next
// frame, directly or inside a nested routine, is never resumed by the scheduler and
// queues no started routine a second time: the started ones still run once a frame, and
// the wait is reported as any wait outside a started coroutine.
TEST_F(RoutineTest, ARoutineResumedByHandThatWaitsForTheNextFrameTouchesNoStartedOne) {
  auto counts = [](int* steps) -> Routine {
    for (;;) {
      ++*steps;
      co_await engine::NextFrame{};
    }
  };
  auto nests = [](Routine inner) -> Routine { co_await inner; };
  const ErrorLog errors;
  int started = 0;
  int direct = 0;
  int nested = 0;
  host->StartCoroutine(counts(&started));
  Routine::Handle byHandDirect = counts(&direct).release();
  Routine::Handle byHandNested = nests(counts(&nested)).release();
  // Between frames and inside a started routine's step, where a stale idea of whose
  // step is running would name the started one.
  byHandDirect.resume();
  host->StartCoroutine([](Routine::Handle frame) -> Routine {
    frame.resume();
    co_return;
  }(byHandNested));
  for (int frame = 1; frame <= 3; ++frame) {
    player.Step();
    EXPECT_EQ(started, 1 + frame);
  }
  EXPECT_EQ(direct, 1);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(errors.messages.size(), 2u);
  EXPECT_TRUE(errors.Mentions("outside a started coroutine"));
  byHandDirect.destroy();
  byHandNested.destroy();
}

// Every frame knows where its coroutine stands, and the list closes its holes while
// routines wait: a routine whose nested one waited through that goes on waiting once a
// frame at its new place, and a wait by a frame resumed by hand queued just before the
// holes close is still reported.
TEST_F(RoutineTest, FramesKeepTheirPlaceAndOutsideWaitsTheirReportWhileEarlierRoutinesEnd) {
  auto counts = [](int* steps) -> Routine {
    for (;;) {
      ++*steps;
      co_await engine::NextFrame{};
    }
  };
  auto waitsTwice = []() -> Routine {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
  };
  auto nestsThenTicks = [](Routine inner, std::vector<int>* frames) -> Routine {
    co_await inner;
    for (;;) {
      frames->push_back(engine::Time::frameCount());
      co_await engine::NextFrame{};
    }
  };
  auto resumesInItsSecondStep = [](Routine::Handle frame) -> Routine {
    co_await engine::NextFrame{};
    frame.resume();
  };
  const ErrorLog errors;
  int direct = 0;
  std::vector<int> shortLived;
  for (int i = 0; i < 3; ++i) host->StartCoroutine(Record(&shortLived, 1));
  Routine::Handle byHand = counts(&direct).release();
  host->StartCoroutine(resumesInItsSecondStep(byHand));
  std::vector<int> ticks;
  host->StartCoroutine(nestsThenTicks(waitsTwice(), &ticks));
  const int start = engine::Time::frameCount();
  for (int frame = 1; frame <= 5; ++frame) player.Step();
  EXPECT_EQ(ticks, (std::vector<int>{start + 2, start + 3, start + 4, start + 5}));
  EXPECT_EQ(engine::CoroutineScheduler::runningCount(), 1u);
  EXPECT_EQ(direct, 1);
  EXPECT_EQ(errors.messages.size(), 1u);
  EXPECT_TRUE(errors.Mentions("outside a started coroutine"));
  byHand.destroy();
}

// "name@frame".
std::string Stamp(std::string_view name, int frame) {
  return test_support::Cat(test_support::Cat(name, "@"), std::to_string(frame));
}

// Wherever in the frame a routine starts, its first step runs at once and its next one
// in the next frame's phase, whatever it waits for; and routines keep start order, one
// started inside another's first step coming after its starter.
TEST(RoutineStart, WhereverItStartsARoutineNextRunsInTheNextFrameAndKeepsStartOrder) {
  using engine::FramePhase;
  struct Row {
    const char* name;
    // The phase whose hook starts the routines; none: between frames.
    std::optional<FramePhase> phase;
  };
  const Row rows[] = {
      {"between frames", std::nullopt},      {"in the input hook", FramePhase::Input},
      {"in the update hook", FramePhase::Update}, {"in the late update hook", FramePhase::LateUpdate},
      {"in the render hook", FramePhase::Render}, {"in the end-of-frame hook", FramePhase::EndOfFrame},
  };
  using Log = std::vector<std::string>;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Player player(RoutineTest::Options());
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    Log log;
    // Logs its name and the frame at each of three steps.
    auto logs = [](Log* out, std::string name, int kind) -> Routine {
      for (int step = 0;; ++step) {
        out->push_back(Stamp(name, engine::Time::frameCount()));
        if (step == 2) co_return;
        if (kind == 0) co_await engine::NextFrame{};
        if (kind == 1) co_await engine::WaitUntil([] { return true; });
        if (kind == 2) co_await engine::WaitForSeconds(static_cast<float>(kStep));
      }
    };
    auto outer = [](Log* out, Host* owner, decltype(logs) inner) -> Routine {
      for (int step = 0;; ++step) {
        out->push_back(Stamp("outer", engine::Time::frameCount()));
        if (step == 0) owner->StartCoroutine(inner(out, "inner", 0));
        if (step == 2) co_return;
        co_await engine::NextFrame{};
      }
    };
    bool started = false;
    int startFrame = 0;
    const auto start = [&] {
      if (started) return;
      started = true;
      startFrame = engine::Time::frameCount();
      host->StartCoroutine(outer(&log, host, logs));
      host->StartCoroutine(logs(&log, "until", 1));
      host->StartCoroutine(logs(&log, "timed", 2));
    };
    player.Step();
    if (row.phase) {
      player.AddFrameHook(*row.phase, start);
    } else {
      start();
    }
    player.RunFrames(4);
    Log expected;
    for (int frame = startFrame; frame < startFrame + 3; ++frame) {
      for (const char* name : {"outer", "inner", "until", "timed"}) {
        expected.push_back(Stamp(name, frame));
      }
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(engine::CoroutineScheduler::runningCount(), 0u);
  }
}

// The lists of waiting routines keep room for every started one, each queued at most
// once; a push beyond the room grows it rather than writing past the end.
TEST(RoutineQueue, APushBeyondTheReservedRoomKeepsEveryEntry) {
  engine::detail::WaitQueue queue;
  queue.Reserve(2);
  // Frames are only carried, never touched: any distinct addresses do.
  std::vector<int> frames(40);
  std::vector<std::pair<void*, std::uint32_t>> pushed;
  for (std::uint32_t position = 0; position < 40; ++position) {
    queue.Push(Routine::Handle::from_address(&frames[position]), position * 3);
    pushed.emplace_back(&frames[position], position * 3);
  }
  ASSERT_EQ(queue.size(), pushed.size());
  std::vector<std::pair<void*, std::uint32_t>> kept;
  for (const engine::detail::QueuedWait& wait : queue) kept.emplace_back(wait.frame.address(), wait.position);
  EXPECT_EQ(kept, pushed);
}

TEST_F(RoutineTest, WaitsKeepTheirDueTimesAndConditionsWhileEarlierRoutinesEnd) {
  // Routines started before the waiting ones end in the first frames, so the waiting
  // ones move down the start-order list while they wait.
  std::vector<int> shortLived;
  for (int i = 0; i < 6; ++i) host->StartCoroutine(Record(&shortLived, i % 3));
  bool open = false;
  std::vector<std::string> log;
  auto timed = [](std::vector<std::string>* out) -> Routine {
    co_await engine::WaitForSeconds(static_cast<float>(4 * kStep));
    out->push_back(test_support::Cat("timed@", std::to_string(engine::Time::frameCount())));
  };
  auto until = [](std::vector<std::string>* out, const bool* flag) -> Routine {
    co_await engine::WaitUntil([flag] { return *flag; });
    out->push_back(test_support::Cat("until@", std::to_string(engine::Time::frameCount())));
  };
  auto whileShut = [](std::vector<std::string>* out, const bool* flag) -> Routine {
    co_await engine::WaitWhile([flag] { return !*flag; });
    out->push_back(test_support::Cat("while@", std::to_string(engine::Time::frameCount())));
  };
  const int start = engine::Time::frameCount();
  host->StartCoroutine(timed(&log));
  host->StartCoroutine(until(&log, &open));
  host->StartCoroutine(whileShut(&log, &open));
  for (int frame = 1; frame <= 6; ++frame) {
    if (frame == 5) open = true;
    player.Step();
  }
  using test_support::Cat;
  EXPECT_EQ(log, (std::vector<std::string>{Cat("timed@", std::to_string(start + 4)), Cat("until@", std::to_string(start + 5)),
                                           Cat("while@", std::to_string(start + 5))}));
  EXPECT_EQ(engine::CoroutineScheduler::runningCount(), 0u);
}

TEST_F(RoutineTest, StoppingOneObjectsRoutinesLeavesTheOthersRunning) {
  auto* other = GameObject::Create("other")->AddComponent<Host>();
  std::vector<int> mine, theirs;
  for (int i = 0; i < 5; ++i) {
    host->StartCoroutine(Record(&mine, 100));
    other->StartCoroutine(Record(&theirs, 100));
  }
  // A routine that stops its own owner's routines, itself included, mid-step.
  auto stopsOwner = [](Host* owner) -> Routine {
    co_await engine::NextFrame{};
    owner->StopAllCoroutines();
    co_await engine::NextFrame{};
    ADD_FAILURE() << "ran after its owner stopped it";
  };
  host->StartCoroutine(stopsOwner(host));
  EXPECT_EQ(engine::CoroutineScheduler::runningCount(), 11u);
  player.Step();
  EXPECT_EQ(engine::CoroutineScheduler::runningCount(), 5u);
  mine.clear();
  theirs.clear();
  player.Step();
  EXPECT_TRUE(mine.empty());
  EXPECT_EQ(theirs.size(), 5u);
  // Destroying the other object while its routines wait ends exactly those.
  Object::DestroyImmediate(other->gameObject());
  EXPECT_EQ(engine::CoroutineScheduler::runningCount(), 0u);
}

// The frame phase walks queues of waiting routines; whatever a step does to the others
// within the phase, a stopped or finished routine never resumes, and one started during
// the phase runs its first step at once and resumes from the next frame on, after every
// older routine.
struct PhaseScene {
  Host* host = nullptr;
  std::vector<std::string> log;
  std::map<std::string, Coroutine> started;
};

// Logs its name at every step; kind 0 waits for the next frame, kind 1 for a condition
// that holds.
Routine LogsEachStep(PhaseScene* scene, std::string name, int kind) {
  for (;;) {
    scene->log.push_back(name);
    if (kind == 0) {
      co_await engine::NextFrame{};
    } else {
      co_await engine::WaitUntil([] { return true; });
    }
  }
}

void StartLogging(PhaseScene& scene, const std::string& name, int kind) {
  scene.started[name] = scene.host->StartCoroutine(LogsEachStep(&scene, name, kind));
}

// Logs its name and ends within its first step.
Routine LogsOnce(PhaseScene* scene, std::string name) {
  scene->log.push_back(name);
  co_return;
}

// Stops the routine `target` within its first step, then logs each frame.
Routine StopsThenLogs(PhaseScene* scene, std::string name, std::string target) {
  scene->host->StopCoroutine(scene->started[target]);
  for (;;) {
    scene->log.push_back(name);
    co_await engine::NextFrame{};
  }
}

TEST(RoutinePhase, StopsAndStartsDuringAFramePhaseKeepStartOrderAndNeverResumeAnEndedRoutine) {
  using Scene = PhaseScene;
  struct Row {
    const char* name;
    // Done by the routine "act" at its first step after the start frame.
    std::function<void(Scene&)> action;
    std::vector<std::string> frame1, frame2;
  };
  const auto stop = [](const char* name) { return [name](Scene& s) { s.host->StopCoroutine(s.started[name]); }; };
  const Row rows[] = {
      {"stops a later routine", stop("b"), {"a", "act", "t", "c"}, {"a", "act", "t", "c"}},
      {"stops an earlier routine", stop("a"), {"a", "act", "b", "t", "c"}, {"act", "b", "t", "c"}},
      {"stops a later condition routine", stop("t"), {"a", "act", "b", "c"}, {"a", "act", "b", "c"}},
      {"stops itself", stop("act"), {"a", "act", "b", "t", "c"}, {"a", "b", "t", "c"}},
      {"starts a routine", [](Scene& s) { StartLogging(s, "n", 0); }, {"a", "act", "n", "b", "t", "c"},
       {"a", "act", "b", "t", "c", "n"}},
      {"starts a condition routine", [](Scene& s) { StartLogging(s, "n", 1); }, {"a", "act", "n", "b", "t", "c"},
       {"a", "act", "b", "t", "c", "n"}},
      {"stops a later routine and starts one in its record",
       [](Scene& s) {
         s.host->StopCoroutine(s.started["b"]);
         StartLogging(s, "n", 0);
       },
       {"a", "act", "n", "t", "c"}, {"a", "act", "t", "c", "n"}},
      {"stops every routine of its owner", [](Scene& s) { s.host->StopAllCoroutines(); }, {"a", "act"}, {}},
      // Steps nested in the acting step: each ends its own coroutine as it returns,
      // whatever the inner one did.
      {"stops itself, then starts a routine that ends at once",
       [](Scene& s) {
         s.host->StopCoroutine(s.started["act"]);
         s.host->StartCoroutine(LogsOnce(&s, "e"));
       },
       {"a", "act", "e", "b", "t", "c"}, {"a", "b", "t", "c"}},
      {"starts a routine whose first step stops the starter",
       [](Scene& s) { s.started["n"] = s.host->StartCoroutine(StopsThenLogs(&s, "n", "act")); },
       {"a", "act", "n", "b", "t", "c"}, {"a", "b", "t", "c", "n"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Player local(RoutineTest::Options());
    Scene scene;
    scene.host = GameObject::Create("host")->AddComponent<Host>();
    std::function<void(Scene&)> action = row.action;
    auto act = [](Scene* s, std::function<void(Scene&)>* pending) -> Routine {
      co_await engine::NextFrame{};
      for (;;) {
        s->log.push_back("act");
        if (*pending) {
          const std::function<void(Scene&)> run = std::move(*pending);
          *pending = nullptr;
          run(*s);
        }
        co_await engine::NextFrame{};
      }
    };
    StartLogging(scene, "a", 0);
    scene.started["act"] = scene.host->StartCoroutine(act(&scene, &action));
    StartLogging(scene, "b", 0);
    StartLogging(scene, "t", 1);
    StartLogging(scene, "c", 0);
    scene.log.clear();
    local.Step();
    EXPECT_EQ(scene.log, row.frame1);
    scene.log.clear();
    local.Step();
    EXPECT_EQ(scene.log, row.frame2);
    scene.host->StopAllCoroutines();
  }
}

// A nested routine that returns within the step that awaits it, and one that waits a
// frame first.
Routine ReturnsAtOnce() { co_return; }
Routine WaitsAFrame() { co_await engine::NextFrame{}; }

// Each routine logs once a frame however it gets to the next frame: straight on, by a
// timed wait every second frame, through a nested routine that returns at once, or inside
// a nested routine that waits the frame (so the frame resumed is the nested one, which
// ends, and the next nested frame may take its memory), or every second frame through
// such a nested routine (awaited by a frame resumed from its own entry). Every frame logs
// each of them once, in start order.
TEST_F(RoutineTest, RoutinesKeepStartOrderAndOneStepAFrameWhateverWayTheyReachTheNextFrame) {
  std::vector<std::string> log;
  auto straight = [](std::vector<std::string>* out) -> Routine {
    for (;;) {
      out->push_back("straight");
      co_await engine::NextFrame{};
    }
  };
  auto timedEverySecond = [](std::vector<std::string>* out) -> Routine {
    for (int round = 0;; ++round) {
      out->push_back("timed");
      if (round % 2 == 1) {
        co_await engine::WaitForSeconds(static_cast<float>(kStep));
      } else {
        co_await engine::NextFrame{};
      }
    }
  };
  auto nestedAtOnce = [](std::vector<std::string>* out) -> Routine {
    for (;;) {
      out->push_back("nested at once");
      co_await ReturnsAtOnce();
      co_await engine::NextFrame{};
    }
  };
  auto nestedWaiting = [](std::vector<std::string>* out) -> Routine {
    for (;;) {
      out->push_back("nested waiting");
      co_await WaitsAFrame();
    }
  };
  auto nestedEverySecond = [](std::vector<std::string>* out) -> Routine {
    for (;;) {
      out->push_back("nested every second");
      co_await engine::NextFrame{};
      out->push_back("nested every second");
      co_await WaitsAFrame();
    }
  };
  auto condition = [](std::vector<std::string>* out) -> Routine {
    for (;;) {
      out->push_back("condition");
      co_await engine::WaitUntil([] { return true; });
    }
  };
  host->StartCoroutine(straight(&log));
  host->StartCoroutine(nestedWaiting(&log));
  host->StartCoroutine(timedEverySecond(&log));
  host->StartCoroutine(nestedAtOnce(&log));
  host->StartCoroutine(nestedEverySecond(&log));
  host->StartCoroutine(condition(&log));
  host->StartCoroutine(straight(&log));
  const std::vector<std::string> frame = {"straight",  "nested waiting", "timed", "nested at once", "nested every second",
                                          "condition", "straight"};
  EXPECT_EQ(log, frame);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    log.clear();
    player.Step();
    EXPECT_EQ(log, frame);
  }
}

// A routine resumed from its queue entry that awaits something none of the engine's waits
// comes off that entry: while an awaiter of its own holds it, no frame phase resumes it;
// resumed by that awaiter's owner it waits for the next frame again like any routine, and
// so it does after an await that never suspends: one step a frame, in start order.
TEST_F(RoutineTest, AnAwaitNoneOfTheEngineWaitsTakesARoutineOffItsQueueEntry) {
  struct Holds {
    std::coroutine_handle<>* slot;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> step) const noexcept { *slot = step; }
    void await_resume() const noexcept {}
  };
  auto ticks = [](std::vector<std::string>* out, const char* name) -> Routine {
    for (;;) {
      out->push_back(name);
      co_await engine::NextFrame{};
    }
  };
  auto awaitsOthers = [](std::vector<std::string>* out, std::coroutine_handle<>* slot) -> Routine {
    for (int round = 0;; ++round) {
      out->push_back("others");
      if (round == 2) co_await Holds{slot};
      if (round == 4) co_await std::suspend_never{};
      co_await engine::NextFrame{};
    }
  };
  std::vector<std::string> log;
  std::coroutine_handle<> held;
  host->StartCoroutine(ticks(&log, "before"));
  host->StartCoroutine(awaitsOthers(&log, &held));
  host->StartCoroutine(ticks(&log, "after"));
  const std::vector<std::string> all = {"before", "others", "after"};
  const std::vector<std::string> withoutIt = {"before", "after"};
  auto frame = [&](const std::vector<std::string>& expected) {
    log.clear();
    player.Step();
    EXPECT_EQ(log, expected);
  };
  frame(all);  // round 1, from its entry
  frame(all);  // round 2: held
  ASSERT_TRUE(held);
  frame(withoutIt);
  frame(withoutIt);
  log.clear();
  held.resume();  // on to its next-frame wait
  EXPECT_TRUE(log.empty());
  for (int round = 3; round <= 7; ++round) {
    SCOPED_TRACE(round);
    frame(all);
  }
}

// A frame stepped from inside the coroutine phase (from a routine's step or its wait
// condition, or from an end-of-frame step) would take the lists the outer phase walks;
// the inner phase is refused, and debug builds stop there.
TEST_F(RoutineTest, ACoroutinePhaseStartedInsideAnotherIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Row {
    const char* name;
    Routine (*make)(engine::Player*);
  };
  const Row rows[] = {
      {"from a step",
       [](engine::Player* p) -> Routine {
         co_await engine::NextFrame{};
         p->Step();
       }},
      {"from a wait condition",
       [](engine::Player* p) -> Routine {
         co_await engine::WaitUntil([p] {
           p->Step();
           return true;
         });
       }},
      {"from an end-of-frame step",
       [](engine::Player* p) -> Routine {
         co_await engine::WaitForEndOfFrame{};
         p->Step();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<int> others;
    host->StartCoroutine(row.make(&player));
    for (int i = 0; i < 3; ++i) host->StartCoroutine(Record(&others, 100));
    EXPECT_DEBUG_DEATH(player.Step(), "inside another");
    host->StopAllCoroutines();
  }
}

}  // namespace

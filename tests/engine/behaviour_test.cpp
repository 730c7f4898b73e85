// Callback order of behaviours over their life and over frames.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/behaviour_registry.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/ref.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "tests/engine/lifecycle_log.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine_test::Join;
using engine_test::Log;
using engine_test::LoggingBehaviour;

engine::PlayerOptions TwoFixedStepsPerFrame() {
  engine::PlayerOptions options;
  options.frameStep = 0.04;
  return options;
}

class BehaviourTest : public ::testing::Test {
 protected:
  // Two fixed steps (0.02 s) per frame, so FixedUpdate's repetition shows.
  BehaviourTest() : player(TwoFixedStepsPerFrame()) {}
  LoggingBehaviour* Add(GameObject* object, const std::string& label) {
    return object->AddComponent<LoggingBehaviour>(&log, label);
  }
  // Declared before the player and so destroyed after it: a callback that logs while the player is
  // torn down still has a live log.
  Log log;
  engine::Player player;
};

TEST(Behaviour, CallbacksFollowTheEngineOrderOverFrames) {
  struct Row {
    const char* name;
    int frames;
    Log expected;
  };
  const std::vector<Row> rows = {
      {"no frame", 0, {"a.Awake", "a.OnEnable"}},
      {"first frame",
       1,
       {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
      {"two frames",
       2,
       {"a.Awake", "a.OnEnable", "a.Start", "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate",
        "a.FixedUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
  };
  // Each row gets its own log and player, so a row's expected list starts again from Awake. Start
  // appears once, ahead of the first fixed step, and not again in the second frame.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Log log;
    engine::Player player(TwoFixedStepsPerFrame());
    GameObject::Create("a")->AddComponent<LoggingBehaviour>(&log, "a");
    player.RunFrames(row.frames);
    EXPECT_EQ(Join(log), Join(row.expected));
  }
}

// Activity of the object decides when Awake runs: AddComponent on an inactive object only attaches
// the behaviour. Activation then sends Awake and OnEnable at once, inside SetActive, while Start
// waits for the next step.
TEST_F(BehaviourTest, AddComponentOnAnInactiveObjectWaitsForActivation) {
  GameObject* object = GameObject::Create("a");
  object->SetActive(false);
  LoggingBehaviour* behaviour = Add(object, "a");
  behaviour->logFrames = false;
  player.Step();
  EXPECT_EQ(Join(log), "");
  EXPECT_FALSE(behaviour->isActiveAndEnabled());

  object->SetActive(true);
  EXPECT_EQ(Join(log), "a.Awake, a.OnEnable");
  player.Step();
  EXPECT_EQ(Join(log), "a.Awake, a.OnEnable, a.Start");
}

TEST_F(BehaviourTest, SetActiveTogglesEnableAndDisableButAwakeAndStartRunOnce) {
  GameObject* object = GameObject::Create("a");
  Add(object, "a")->logFrames = false;
  player.Step();
  object->SetActive(false);
  // The second call changes nothing, so the log holds one OnDisable and not two.
  object->SetActive(false);
  player.Step();
  object->SetActive(true);
  player.Step();
  EXPECT_EQ(Join(log), "a.Awake, a.OnEnable, a.Start, a.OnDisable, a.OnEnable");
}

// activeSelf is the object's own flag, while activeInHierarchy also depends on its parents. The
// child keeps its own flag set, yet its behaviour stays asleep until the parent is active. The
// parent gets both Awake and OnEnable before the child gets its Awake.
TEST_F(BehaviourTest, InactiveParentHidesChildrenAndActivationWakesThemParentFirst) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  parent->SetActive(false);
  Add(parent, "parent")->logFrames = false;
  Add(child, "child")->logFrames = false;
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  player.Step();
  EXPECT_EQ(Join(log), "");
  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ(Join(log), "parent.Awake, parent.OnEnable, child.Awake, child.OnEnable");
}

// Awake needs only an active object; OnEnable and Start also need the behaviour's enabled flag.
TEST_F(BehaviourTest, DisabledBehaviourWakesButDoesNotEnableOrStart) {
  GameObject* object = GameObject::Create("a");
  object->SetActive(false);
  LoggingBehaviour* behaviour = Add(object, "a");
  behaviour->set_enabled(false);
  object->SetActive(true);
  player.Step();
  EXPECT_EQ(Join(log), "a.Awake");
  behaviour->set_enabled(true);
  EXPECT_TRUE(behaviour->isActiveAndEnabled());
  // Frame logging was still on in the step above and nothing was logged, so a disabled behaviour
  // gets no frame callbacks. It goes off here to leave only Start in the next step.
  behaviour->logFrames = false;
  player.Step();
  EXPECT_EQ(Join(log), "a.Awake, a.OnEnable, a.Start");
  behaviour->set_enabled(false);
  EXPECT_EQ(log.back(), "a.OnDisable");
}

// OnDisable goes through the whole hierarchy before the first OnDestroy, parent ahead of child in
// both rounds. A behaviour's OnDisable can therefore still find the other objects of its hierarchy
// undestroyed.
TEST_F(BehaviourTest, DestroyRunsOnDisableThenOnDestroyChildrenIncluded) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  Add(parent, "parent")->logFrames = false;
  Add(child, "child")->logFrames = false;
  // The raw child pointer must not be used after the destroy; the Ref tests false then, which
  // shows that the child went with its parent.
  const engine::Ref<GameObject> childHandle(child);
  log.clear();
  Object::DestroyImmediate(parent);
  EXPECT_EQ(Join(log), "parent.OnDisable, child.OnDisable, parent.OnDestroy, child.OnDestroy");
  EXPECT_FALSE(childHandle);
}

// OnDestroy is sent only to a behaviour that had its Awake, and this one never did.
TEST_F(BehaviourTest, NeverActiveBehaviourGetsNoOnDestroy) {
  GameObject* object = GameObject::Create("a");
  object->SetActive(false);
  Add(object, "a");
  Object::DestroyImmediate(object);
  EXPECT_EQ(Join(log), "");
}

class SelfDestroyer : public engine::Behaviour {
 public:
  void Update() override {
    ++updates;
    // Requests the destroy from inside the object's own callback, so the object has to outlive
    // this call; the removal comes at the end of the frame.
    Destroy(gameObject());
  }
  int updates = 0;
};

TEST_F(BehaviourTest, ObjectDestroyedDuringUpdateStillSeesTheRestOfTheFrame) {
  GameObject* object = GameObject::Create("a");
  auto* destroyer = object->AddComponent<SelfDestroyer>();
  // Added after the destroyer, so its Update comes after the destroy was requested and shows that
  // the request does not cut the pass short.
  LoggingBehaviour* logger = Add(object, "a");
  const engine::Ref<SelfDestroyer> handle(destroyer);
  log.clear();
  player.Step();
  EXPECT_FALSE(handle);
  // Deferred destroy: the sibling still got its LateUpdate before the end of the frame.
  EXPECT_EQ(Join(log), "a.Start, a.FixedUpdate, a.FixedUpdate, a.Update, a.LateUpdate, a.OnDisable, a.OnDestroy");
  (void)logger;
}

class Spawner : public engine::Behaviour {
 public:
  void Update() override {
    // Without this check a further behaviour would be added in every frame.
    if (spawned == nullptr) {
      spawned = gameObject()->AddComponent<LoggingBehaviour>(log, "spawned");
    }
  }
  Log* log = nullptr;
  LoggingBehaviour* spawned = nullptr;
};

// Awake and OnEnable run inside AddComponent, in the middle of the Update pass. Start belongs to
// the beginning of a frame, ahead of the fixed steps, so the new behaviour takes no part in the
// passes still left in this one.
TEST_F(BehaviourTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
  GameObject* object = GameObject::Create("a");
  auto* spawner = object->AddComponent<Spawner>();
  // Must be set before the first step, since the spawner hands this pointer to the behaviour it
  // adds.
  spawner->log = &log;
  player.Step();
  // Not started yet, so no LateUpdate this frame either.
  EXPECT_EQ(Join(log), "spawned.Awake, spawned.OnEnable");
  log.clear();
  player.Step();
  EXPECT_EQ(Join(log), "spawned.Start, spawned.FixedUpdate, spawned.FixedUpdate, spawned.Update, spawned.LateUpdate");
}

TEST_F(BehaviourTest, TimeScaleZeroStopsFixedUpdatesButNotUpdates) {
  LoggingBehaviour* behaviour = Add(GameObject::Create("a"), "a");
  // A first step at normal speed gets Start out of the way, so the log after the clear shows frame
  // callbacks alone.
  player.Step();
  log.clear();
  engine::Time::set_timeScale(0.0f);
  player.Step();
  EXPECT_EQ(Join(log), "a.Update, a.LateUpdate");
  (void)behaviour;
}

// The quit callback comes while the behaviour is still enabled; the usual OnDisable and OnDestroy
// follow it.
TEST_F(BehaviourTest, ShutdownSendsApplicationQuitThenDestroysEverything) {
  GameObject* object = GameObject::Create("a");
  Add(object, "a")->logFrames = false;
  player.Step();
  log.clear();
  player.Shutdown();
  EXPECT_EQ(Join(log), "a.OnApplicationQuit, a.OnDisable, a.OnDestroy");
}

// Throws from the callback named by `which`.
class ThrowingBehaviour : public engine::Behaviour {
 public:
  explicit ThrowingBehaviour(std::string which) : which_(std::move(which)) {}
  void Awake() override { Throw("Awake"); }
  void OnEnable() override { Throw("OnEnable"); }
  void Start() override { Throw("Start"); }
  void FixedUpdate() override { Throw("FixedUpdate"); }
  void Update() override { Throw("Update"); }
  void LateUpdate() override { Throw("LateUpdate"); }
  void OnDisable() override { Throw("OnDisable"); }
  void OnDestroy() override { Throw("OnDestroy"); }

 private:
  void Throw(const char* callback) {
    // One callback per instance throws and the others return quietly. The message carries the
    // callback's name, which the test looks for in the logged error.
    if (which_ == callback) throw std::runtime_error(std::string(callback) + " failed");
  }
  std::string which_;
};

// Runs once for each callback that can throw. Where the exception has to be caught differs: Awake
// and OnEnable throw inside AddComponent, Start and the frame callbacks inside Step, OnDisable and
// OnDestroy inside DestroyImmediate. None may let it out to the caller.
TEST(Behaviour, AThrowingCallbackIsLoggedWithItsObjectAndTheFrameGoesOn) {
  for (const char* callback :
       {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}) {
    SCOPED_TRACE(callback);
    Log log;
    std::vector<std::string> errors;
    engine::Debug::SetEchoToStderr(false);
    const auto token = engine::Debug::AddListener([&errors](engine::LogType type, const std::string& message) {
      if (type == engine::LogType::Error) errors.push_back(message);
    });
    {
      // The player lives in an inner block so that it is gone before the listener is removed;
      // errors logged during its teardown are still collected.
      engine::Player player(TwoFixedStepsPerFrame());
      GameObject* thrower = GameObject::Create("thrower");
      EXPECT_NO_THROW(thrower->AddComponent<ThrowingBehaviour>(callback));
      auto* after = GameObject::Create("after")->AddComponent<LoggingBehaviour>(&log, "b");
      EXPECT_NO_THROW(player.Step());
      const engine::Ref<GameObject> throwerRef(thrower);
      EXPECT_NO_THROW(Object::DestroyImmediate(thrower));
      // The object goes away even when its own OnDisable or OnDestroy threw.
      EXPECT_FALSE(throwerRef);
      EXPECT_NO_THROW(player.Step());
      EXPECT_TRUE(after->isActiveAndEnabled());
      // The same log is expected for all eight callbacks: the other object starts once and gets
      // two full frames, whatever the thrower did.
      EXPECT_EQ(Join(log),
                "b.Awake, b.OnEnable, b.Start, b.FixedUpdate, b.FixedUpdate, b.Update, b.LateUpdate, "
                "b.FixedUpdate, b.FixedUpdate, b.Update, b.LateUpdate");
    }
    // The listener holds a reference to this iteration's vector of errors, so it must be removed
    // before that vector goes out of scope.
    engine::Debug::RemoveListener(token);
    engine::Debug::SetEchoToStderr(true);
    // A failing ASSERT leaves the test at once, so it stands after the listener and the echo
    // setting have been restored.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("thrower"), std::string::npos) << errors.front();
    EXPECT_NE(errors.front().find(std::string(callback) + " failed"), std::string::npos) << errors.front();
  }
}

// Start alone puts a behaviour in none of the three frame passes.
class NoFrameCallbacks : public engine::Behaviour {
 public:
  void Start() override {}
};
class UpdatesOnly : public engine::Behaviour {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};
// Declared by the class in between, not by the type itself.
class InheritsUpdate : public UpdatesOnly {};
// The override is private by the class's default access, and the type still counts as declaring
// it.
class PrivateLateUpdate : public engine::Behaviour {
  void LateUpdate() override {}
};

TEST(Behaviour, OnlyBehavioursWhoseTypeDeclaresACallbackTakePartInItsPass) {
  using engine::BehaviourRegistry;
  Log log;
  engine::Player player;
  GameObject* object = GameObject::Create("o");
  object->AddComponent<NoFrameCallbacks>();
  auto* updates = object->AddComponent<UpdatesOnly>();
  object->AddComponent<InheritsUpdate>();
  object->AddComponent<PrivateLateUpdate>();
  EXPECT_EQ(BehaviourRegistry::liveCount(), 4u);
  // UpdatesOnly and InheritsUpdate are in the Update pass, PrivateLateUpdate is alone in the
  // LateUpdate pass, and nothing here declares FixedUpdate.
  EXPECT_EQ(BehaviourRegistry::updatePassCount(), 2u);
  EXPECT_EQ(BehaviourRegistry::lateUpdatePassCount(), 1u);
  EXPECT_EQ(BehaviourRegistry::fixedUpdatePassCount(), 0u);
  // A logging behaviour declares all three.
  object->AddComponent<LoggingBehaviour>(&log, "l");
  EXPECT_EQ(BehaviourRegistry::updatePassCount(), 3u);
  EXPECT_EQ(BehaviourRegistry::fixedUpdatePassCount(), 1u);
  // A clone's behaviours take the passes of their types.
  GameObject* clone = Object::Instantiate(*object);
  // The clone doubles each count: 3 to 6 in Update, 2 to 4 in LateUpdate, 1 to 2 in FixedUpdate.
  EXPECT_EQ(BehaviourRegistry::updatePassCount(), 6u);
  EXPECT_EQ(BehaviourRegistry::lateUpdatePassCount(), 4u);
  EXPECT_EQ(BehaviourRegistry::fixedUpdatePassCount(), 2u);
  // Asking to join a pass its type does not declare changes nothing.
  object->GetComponent<NoFrameCallbacks>()->SetInUpdatePass(true);
  EXPECT_EQ(BehaviourRegistry::updatePassCount(), 6u);
  player.Step();
  EXPECT_EQ(updates->updates, 1);
  EXPECT_EQ(clone->GetComponent<UpdatesOnly>()->updates, 1);
  // Original and clone share one log and label, hence the pairs: each phase finishes for both
  // before the next begins. With the default options this single step runs no fixed step, so no
  // FixedUpdate appears.
  EXPECT_EQ(Join(log), "l.Awake, l.OnEnable, l.Awake, l.OnEnable, l.Start, l.Start, l.Update, l.Update, l.LateUpdate, "
                       "l.LateUpdate");
  clone->SetActive(false);
  // Deactivating the clone takes its logging behaviour out of the pass, leaving the original's.
  EXPECT_EQ(BehaviourRegistry::fixedUpdatePassCount(), 1u);
}

// Logs its name in one chosen pass, then flips the enabled flag of the behaviours its
// script names for that frame: the fixed pass must see those joins and leaves exactly as
// the update pass does.
class Toggler : public engine::Behaviour {
 public:
  bool inFixedPass = false;
  // Both pointers lead to locals of RunTogglers that are destroyed before its player, so only the
  // frame callbacks may use them, not OnDisable or OnDestroy.
  std::vector<std::string>* log = nullptr;
  std::vector<Toggler*>* all = nullptr;
  std::vector<std::vector<int>> script;  // per frame, indexes of behaviours to flip
  // The type declares both callbacks and so is in both passes; the flag picks the one that does
  // the work.
  void FixedUpdate() override {
    if (inFixedPass) Run();
  }
  void Update() override {
    if (!inFixedPass) Run();
  }

 private:
  void Run() {
    log->push_back(name());
    // frameCount is 1 during the first step, so that step uses script[0]. Frames past the end of
    // the script flip nothing.
    const auto frame = static_cast<std::size_t>(engine::Time::frameCount() - 1);
    if (frame >= script.size()) return;
    for (int index : script[frame]) {
      Toggler* other = (*all)[static_cast<std::size_t>(index)];
      // Takes effect at once, within the running pass. An index listed twice is turned off and on
      // again, as {4, 4} does below.
      other->set_enabled(!other->enabled());
    }
  }
};

std::vector<std::string> RunTogglers(bool inFixedPass) {
  engine::PlayerOptions options;
  // With one fixed step per frame, FixedUpdate and Update run equally often and the two logs can
  // be compared entry by entry.
  options.frameStep = 0.02;  // one fixed step per frame
  engine::Player player(options);
  std::vector<std::string> log;
  std::vector<Toggler*> all;
  for (int i = 0; i < 5; ++i) {
    GameObject* object = GameObject::Create(std::string(1, static_cast<char>('a' + i)));
    // Plain behaviours between them are in neither pass.
    object->AddComponent<NoFrameCallbacks>();
    Toggler* toggler = object->AddComponent<Toggler>();
    toggler->inFixedPass = inFixedPass;
    toggler->log = &log;
    toggler->all = &all;
    all.push_back(toggler);
  }
  // A behaviour disables a later one, re-enables an earlier one (which then waits for
  // the next frame), disables itself, and disables then re-enables another at once.
  all[0]->script = {{3}, {}, {3, 1}};
  // In the second frame b turns itself off after logging.
  all[1]->script = {{}, {1}};
  // c turns a off in the first frame, e off and on in the second, and a on in the third. The off
  // and on costs e its turn in the second frame.
  all[2]->script = {{0}, {4, 4}, {0}};
  // e turns c off in the third frame, after c has had its turn, which leaves e and then the
  // returned a for the fourth.
  all[4]->script = {{}, {}, {2}};
  for (int frame = 0; frame < 4; ++frame) {
    player.Step();
    log.push_back("|");
  }
  return log;
}

TEST(Behaviour, TheFixedPassSeesBehavioursJoinAndLeaveAsTheUpdatePassDoes) {
  // The two runs must match each other first; the literal list then fixes the order for both.
  const std::vector<std::string> fixed = RunTogglers(true);
  EXPECT_EQ(fixed, RunTogglers(false));
  // A behaviour enabled again during a pass comes last in the next one.
  EXPECT_EQ(fixed, (std::vector<std::string>{"a", "b", "c", "e", "|", "b", "c", "|", "c", "e", "|", "e", "a", "|"}));
}

}  // namespace

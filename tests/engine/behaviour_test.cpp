// Callback order of behaviours over their life and over frames.
#include <gtest/gtest.h>

#include "engine/behaviour.h"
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
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Log log;
    engine::Player player(TwoFixedStepsPerFrame());
    GameObject::Create("a")->AddComponent<LoggingBehaviour>(&log, "a");
    player.RunFrames(row.frames);
    EXPECT_EQ(Join(log), Join(row.expected));
  }
}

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
  object->SetActive(false);
  player.Step();
  object->SetActive(true);
  player.Step();
  EXPECT_EQ(Join(log), "a.Awake, a.OnEnable, a.Start, a.OnDisable, a.OnEnable");
}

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
  behaviour->logFrames = false;
  player.Step();
  EXPECT_EQ(Join(log), "a.Awake, a.OnEnable, a.Start");
  behaviour->set_enabled(false);
  EXPECT_EQ(log.back(), "a.OnDisable");
}

TEST_F(BehaviourTest, DestroyRunsOnDisableThenOnDestroyChildrenIncluded) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  Add(parent, "parent")->logFrames = false;
  Add(child, "child")->logFrames = false;
  const engine::Ref<GameObject> childHandle(child);
  log.clear();
  Object::DestroyImmediate(parent);
  EXPECT_EQ(Join(log), "parent.OnDisable, child.OnDisable, parent.OnDestroy, child.OnDestroy");
  EXPECT_FALSE(childHandle);
}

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
    Destroy(gameObject());
  }
  int updates = 0;
};

TEST_F(BehaviourTest, ObjectDestroyedDuringUpdateStillSeesTheRestOfTheFrame) {
  GameObject* object = GameObject::Create("a");
  auto* destroyer = object->AddComponent<SelfDestroyer>();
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
    if (spawned == nullptr) {
      spawned = gameObject()->AddComponent<LoggingBehaviour>(log, "spawned");
    }
  }
  Log* log = nullptr;
  LoggingBehaviour* spawned = nullptr;
};

TEST_F(BehaviourTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
  GameObject* object = GameObject::Create("a");
  auto* spawner = object->AddComponent<Spawner>();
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
  player.Step();
  log.clear();
  engine::Time::set_timeScale(0.0f);
  player.Step();
  EXPECT_EQ(Join(log), "a.Update, a.LateUpdate");
  (void)behaviour;
}

TEST_F(BehaviourTest, ShutdownSendsApplicationQuitThenDestroysEverything) {
  GameObject* object = GameObject::Create("a");
  Add(object, "a")->logFrames = false;
  player.Step();
  log.clear();
  player.Shutdown();
  EXPECT_EQ(Join(log), "a.OnApplicationQuit, a.OnDisable, a.OnDestroy");
}

}  // namespace

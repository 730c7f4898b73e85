// Scene loads: when the switch happens, what survives it, the order of the scene
// events, and background loads held at 0.9.
#include <gtest/gtest.h>

#include "engine/async_operation.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/scene_manager.h"
#include "engine/scene_store.h"
#include "engine/time.h"
#include "tests/engine/lifecycle_log.h"

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;
using engine_test::Join;
using engine_test::Log;
using engine_test::LoggingBehaviour;

// Fixture with two buildable scenes. Menu is registered before Level, which gives them build
// indices 0 and 1. Behaviour callbacks and scene events go into the same log, so a test can
// compare their interleaving as a single joined string.
class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    for (const char* name : {"Menu", "Level"}) {
      // The builder runs later, when the scene is loaded, so name is captured by value. The
      // pointer stays good because it refers to a string literal.
      SceneManager::RegisterScene(name, [this, name](Scene) {
        GameObject* root = GameObject::Create(std::string(name) + " root");
        auto* behaviour = root->AddComponent<LoggingBehaviour>(&log, name);
        // Keeps per-frame entries out of the log, leaving the lifecycle steps that the expected
        // strings list.
        behaviour->logFrames = false;
      });
    }
    SceneManager::sceneLoaded.AddListener(
        [this](Scene scene, LoadSceneMode) { log.push_back("sceneLoaded " + scene.name()); });
    // The handle must still answer name() during this event, or the log would lack "Menu" in
    // "sceneUnloaded Menu".
    SceneManager::sceneUnloaded.AddListener([this](Scene scene) { log.push_back("sceneUnloaded " + scene.name()); });
    // On the first load there is no previous scene and from.name() is empty, which gives
    // "activeSceneChanged ->Menu".
    SceneManager::activeSceneChanged.AddListener(
        [this](Scene from, Scene to) { log.push_back("activeSceneChanged " + from.name() + "->" + to.name()); });
  }
  // Declared before player, so it is destroyed after it: behaviours torn down with the player can
  // still write their last entries here.
  Log log;
  engine::Player player;
};

// LoadScene only records the request. The next Step builds the scene first and then runs the
// frame, which is why Menu.Start follows sceneLoaded in the log of a single step.
TEST_F(SceneManagerTest, LoadBetweenFramesHappensBeforeTheNextFrame) {
  SceneManager::LoadScene("Menu");
  EXPECT_EQ(GameObject::Find("Menu root"), nullptr);
  player.Step();
  EXPECT_NE(GameObject::Find("Menu root"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
  EXPECT_EQ(Join(log), "Menu.Awake, Menu.OnEnable, activeSceneChanged ->Menu, sceneLoaded Menu, Menu.Start");
}

TEST_F(SceneManagerTest, LoadDuringAFrameSwitchesAtItsEndAndKeepsPersistentObjects) {
  SceneManager::LoadScene("Menu");
  player.Step();
  GameObject* manager = GameObject::Create("Manager");
  manager->AddComponent<LoggingBehaviour>(&log, "Manager")->logFrames = false;
  engine::Object::DontDestroyOnLoad(manager);
  // A Ref turns false once its object is destroyed, so it can be tested after the load, when a raw
  // pointer would dangle.
  const Ref<GameObject> menuRoot(GameObject::Find("Menu root"));
  log.clear();

  // Puts the request in the middle of a frame. The component sits on the persistent manager and
  // keeps updating after the switch, so asked limits it to one request.
  struct Loader : engine::Behaviour {
    void Update() override {
      if (!asked) SceneManager::LoadScene("Level");
      asked = true;
    }
    bool asked = false;
  };
  manager->AddComponent<Loader>();
  player.Step();  // Loader starts and asks within this frame.
  EXPECT_FALSE(menuRoot);
  // The old scene is gone, its event included, before the new one is built. Level.Start is absent
  // because the switch comes after this frame's starts. Manager.Start leads because the manager
  // was created between the two steps.
  EXPECT_EQ(Join(log),
            "Manager.Start, Menu.OnDisable, Menu.OnDestroy, sceneUnloaded Menu, Level.Awake, Level.OnEnable, "
            "activeSceneChanged Menu->Level, sceneLoaded Level");
  EXPECT_TRUE(Ref<GameObject>(manager));
  EXPECT_EQ(manager->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(GameObject::Find("Manager"), manager);
  // Just the Level root: the manager belongs to the separate DontDestroyOnLoad scene and is not
  // counted here.
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), 1u);
}

// An unregistered name is refused by both kinds of load. The refused operation also reports
// isDone() as false, so valid() is what tells a refusal from a load still under way.
TEST_F(SceneManagerTest, UnknownSceneIsRefusedAndNothingChanges) {
  SceneManager::LoadScene("Menu");
  player.Step();
  SceneManager::LoadScene("Nowhere");
  const engine::AsyncOperation operation = SceneManager::LoadSceneAsync("Nowhere");
  EXPECT_FALSE(operation.valid());
  EXPECT_FALSE(operation.isDone());
  player.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  engine::AsyncOperation operation = SceneManager::LoadSceneAsync("Level");
  operation.set_allowSceneActivation(false);
  std::vector<float> progress;
  // Six steps cover both phases: progress climbs over the first two and then rests at 0.9 for the
  // other four.
  for (int i = 0; i < 6; ++i) {
    player.Step();
    progress.push_back(operation.progress());
  }
  ASSERT_EQ(progress.size(), 6u);
  EXPECT_GT(progress[0], 0.0f);
  EXPECT_LT(progress[0], 0.9f);
  EXPECT_LT(progress[0], progress[1]);
  for (std::size_t i = 2; i < progress.size(); ++i) EXPECT_FLOAT_EQ(progress[i], 0.9f);
  EXPECT_FALSE(operation.isDone());
  EXPECT_EQ(GameObject::Find("Level root"), nullptr);

  // With the data phase finished, one step is enough to build the scene and move progress from 0.9
  // to 1.
  operation.set_allowSceneActivation(true);
  player.Step();
  EXPECT_TRUE(operation.isDone());
  EXPECT_FLOAT_EQ(operation.progress(), 1.0f);
  EXPECT_NE(GameObject::Find("Level root"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
}

TEST_F(SceneManagerTest, ARoutineCanAwaitALoad) {
  struct Waiter : engine::Behaviour {
    engine::Routine Load() {
      engine::AsyncOperation operation = SceneManager::LoadSceneAsync("Level");
      co_await operation;
      doneAt = engine::Time::frameCount();
    }
    // Stays -1 if the routine never gets past its co_await, which no frame count can be mistaken
    // for.
    int doneAt = -1;
  };
  GameObject* holder = GameObject::Create("holder");
  // The waiter has to outlive the scene switch, both to resume and to have doneAt read at the end.
  engine::Object::DontDestroyOnLoad(holder);
  auto* waiter = holder->AddComponent<Waiter>();
  waiter->StartCoroutine(waiter->Load());
  player.RunFrames(5);
  // Loaded at the end of frame 3; the waiter resumes in the next frame's check.
  EXPECT_EQ(waiter->doneAt, 4);
}

// Uses no fixture, because the player's lifetime has to end inside the test. The log is declared
// outside the block so that it outlives the player.
TEST(SceneManager, PlayerTeardownDestroysEveryScenePersistentIncluded) {
  Log teardown;
  SceneManager::RegisterScene("Menu", [](Scene) { GameObject::Create("Menu root"); });
  {
    engine::Player player;
    SceneManager::LoadScene("Menu");
    player.Step();
    GameObject* manager = GameObject::Create("Manager");
    manager->AddComponent<LoggingBehaviour>(&teardown, "Manager")->logFrames = false;
    engine::Object::DontDestroyOnLoad(manager);
    // Drops the Awake and OnEnable entries from AddComponent, leaving what the player's destructor
    // causes.
    teardown.clear();
  }
  EXPECT_EQ(Join(teardown), "Manager.OnDisable, Manager.OnDestroy");
  EXPECT_EQ(GameObject::Find("Manager"), nullptr);
  EXPECT_EQ(GameObject::Find("Menu root"), nullptr);
}

TEST_F(SceneManagerTest, ScenesRegisteredWhileTheOldSceneUnloadsDoNotDisturbTheLoad) {
  SceneManager::LoadScene("Menu");
  player.Step();
  // Enough new registrations to move the table of builders.
  SceneManager::sceneUnloaded.AddListener([](Scene) {
    for (int i = 0; i < 64; ++i) {
      const std::string name = "Extra" + std::to_string(i);
      // The check keeps a name from being registered twice should the event fire again.
      if (!SceneManager::IsSceneRegistered(name)) SceneManager::RegisterScene(name, [](Scene) {});
    }
  });
  SceneManager::LoadScene("Level");
  player.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
  // The 64 new names come after Menu and Level, so Level keeps index 1.
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  EXPECT_NE(GameObject::Find("Level root"), nullptr);
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveScene) {
  SceneManager::LoadScene("Menu");
  player.Step();
  // Additive adds Level beside Menu, so the count becomes 2 and the active scene changes only
  // through the explicit SetActiveScene below.
  SceneManager::LoadScene("Level", LoadSceneMode::Additive);
  player.Step();
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_NE(GameObject::Find("Menu root"), nullptr);
  EXPECT_NE(GameObject::Find("Level root"), nullptr);
  EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Level")));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
}

TEST_F(SceneManagerTest, UnloadedScenesAreForgottenAndTheirHandlesNeverReused) {
  SceneManager::LoadScene("Menu");
  player.Step();
  const Scene menu = SceneManager::GetActiveScene();
  ASSERT_TRUE(menu.isLoaded());
  std::vector<Scene> seen{menu};
  // Many loads: every old scene is forgotten, none of their handles comes back.
  for (int i = 0; i < 20; ++i) {
    // Starts with Level because Menu is already loaded. At i = 1 Menu is loaded a second time, and
    // its handle must still differ from the first Menu's.
    SceneManager::LoadScene(i % 2 == 0 ? "Level" : "Menu");
    player.Step();
    const Scene now = SceneManager::GetActiveScene();
    for (const Scene& old : seen) {
      EXPECT_FALSE(old == now);
      EXPECT_FALSE(old.isLoaded());
      EXPECT_FALSE(old.IsValid());
      // A stale handle can still be queried: it answers with zero roots and an empty list.
      EXPECT_EQ(old.rootCount(), 0);
      EXPECT_TRUE(old.GetRootGameObjects().empty());
    }
    seen.push_back(now);
  }
  EXPECT_EQ(engine::SceneStore::recordCount(), 1u);  // only the active scene
}

TEST_F(SceneManagerTest, AnAdditiveSceneUnloadedIsForgottenWhileTheOthersStay) {
  SceneManager::LoadScene("Menu");
  player.Step();
  SceneManager::LoadScene("Level", LoadSceneMode::Additive);
  player.Step();
  const Scene level = SceneManager::GetSceneByName("Level");
  ASSERT_TRUE(level.isLoaded());
  std::string unloadedName;
  // The name is copied during the event, while the handle can still supply it.
  SceneManager::sceneUnloaded.AddListener([&unloadedName](Scene scene) { unloadedName = scene.name(); });
  const engine::AsyncOperation unload = SceneManager::UnloadSceneAsync("Level");
  player.Step();
  // A single step completes the unload, whereas the background load above needs several.
  EXPECT_TRUE(unload.isDone());
  EXPECT_EQ(unloadedName, "Level");
  EXPECT_FALSE(level.isLoaded());
  EXPECT_TRUE(SceneManager::GetSceneByName("Menu").isLoaded());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

}  // namespace

/*
 * Loads scenes through a manager and records scene loads, progress reports and selected log lines
 * in one list, each with its frame number. A test sets the target name and the options, begins the
 * load, steps the player and compares the order of events and the frame gaps. The route either
 * passes through a loading scene, where the target may be held before activation, or switches
 * directly after a short wait. One load runs at a time, and requests made meanwhile are refused.
 */
#include "framework/scene_loading_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "framework/framework_names.h"
#include "screens/level/screen_fader.h"

namespace {

namespace names = framework_names;

// A persistent manager, a loading scene and a target scene, with every scene load, load
// event and log line of interest recorded with its frame.
class SceneLoading : public ::testing::Test {
 protected:
  // Scenes are registered and listeners attached before the manager exists, so nothing it does
  // goes unrecorded. The final step gives the manager its start-up frame before a test asks for a
  // load.
  void SetUp() override {
    engine::SceneManager::RegisterScene(std::string(names::kLoadingSceneName),
                                        [](engine::Scene) { engine::GameObject::Create("LoadingThings"); });
    engine::SceneManager::RegisterScene("Target", [](engine::Scene) { engine::GameObject::Create("TargetThings"); });
    engine::SceneManager::RegisterScene("Other", [](engine::Scene) {});
    loadedToken_ = engine::SceneManager::sceneLoaded.AddListener([this](engine::Scene scene, engine::LoadSceneMode) {
      Record("loaded " + scene.name());
    });
    logToken_ = engine::Debug::AddListener([this](engine::LogType, const std::string& message) {
      // rfind with position 0 matches only at the start of the message, so whatever follows the
      // fixed prefix does not matter.
      if (message.rfind(names::kSceneLoadTimingLog, 0) == 0) Record("timing");
      if (message.rfind(names::kLoadRefusedLog, 0) == 0) Record("refused");
    });
    engine::GameObject* object = engine::GameObject::Create("managers");
    manager_ = object->AddComponent<SceneLoadingManager>();
    manager_->set_AllowedLoadingScenes({std::string(names::kLoadingSceneName)});
    manager_->Progress.AddListener([this](const std::string& scene, float progress, bool flag) {
      EXPECT_TRUE(flag);
      EXPECT_GE(progress, 0.9f);
      Record("progress " + scene);
    });
    // Ready carries progress 1 even for a held load whose scene has not been activated yet, so it
    // does not prove that the target is in place.
    manager_->Ready.AddListener([this](const std::string& scene, float progress, bool flag) {
      EXPECT_EQ(progress, 1.0f);
      EXPECT_TRUE(flag);
      Record("ready " + scene);
    });
    player_.Step();
  }
  // Both listeners capture this fixture, and the events they hang on outlive it, so they have to
  // be taken off here.
  void TearDown() override {
    engine::SceneManager::sceneLoaded.RemoveListener(loadedToken_);
    engine::Debug::RemoveListener(logToken_);
  }

  // The two lists grow together: frames_[i] belongs to events_[i]. Code that clears one has to
  // clear the other.
  void Record(std::string what) {
    events_.push_back(what);
    frames_.push_back(engine::Time::frameCount());
  }
  // The events without their repeats in a row (progress is raised at every poll).
  std::vector<std::string> Collapsed() const {
    std::vector<std::string> out;
    for (const std::string& e : events_) {
      if (out.empty() || out.back() != e) out.push_back(e);
    }
    return out;
  }
  // Gives the frame of the first match, or -1 if the event never came. For an event raised twice
  // the later frame is not reachable this way.
  int FrameOf(const std::string& what) const {
    for (std::size_t i = 0; i < events_.size(); ++i) {
      if (events_[i] == what) return frames_[i];
    }
    return -1;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) player_.Step();
  }

  engine::Player player_;
  SceneLoadingManager* manager_ = nullptr;
  std::vector<std::string> events_;
  std::vector<int> frames_;
  std::uint64_t loadedToken_ = 0;
  engine::Debug::ListenerToken logToken_ = 0;
};

using Events = std::vector<std::string>;

TEST_F(SceneLoading, DefaultsShowTheLoadingSceneThenActivateTheTargetAndReportOnceAtCompletion) {
  // The name has to be set before BeginLoad, which takes no target of its own. Passing false asks
  // for the route through the loading scene.
  manager_->set_SceneName("Target");
  manager_->BeginLoad(false);
  EXPECT_TRUE(manager_->get_IsLoading());
  Run(200);
  EXPECT_EQ(Collapsed(), (Events{"loaded Loading", "loaded Target", "ready Target", "timing"}));
  // The routine ends 0.75 s (45 frames) after the completed load's report.
  EXPECT_EQ(FrameOf("timing") - FrameOf("ready Target"), 45);
  EXPECT_FALSE(manager_->get_IsLoading());
  EXPECT_NE(engine::GameObject::Find("TargetThings"), nullptr);
}

TEST_F(SceneLoading, HeldAutomaticLoadReportsOnceAtTheActivationPointAndContinuesByItself) {
  manager_->set_ActivateAtOnce(false);
  manager_->set_SceneName("Target");
  manager_->BeginLoad(false);
  Run(300);
  // Compared with the default load, the report and the activation change places: here "ready"
  // comes while the target is still held.
  EXPECT_EQ(Collapsed(), (Events{"loaded Loading", "ready Target", "loaded Target", "timing"}));
  // Without a fader it waits 1.15 s after the report before it lets the scene activate.
  EXPECT_GE(FrameOf("loaded Target") - FrameOf("ready Target"), 69);
  EXPECT_FALSE(manager_->IsContinuePressed());  // the flags are cleared at the end
}

TEST_F(SceneLoading, HeldManualLoadOffersContinueAtEveryPollUntilPressed) {
  manager_->set_ActivateAtOnce(false);
  manager_->set_AutoContinue(false);
  manager_->set_SceneName("Target");
  manager_->BeginLoad(false);
  // 400 frames are 6.67 s, room for about 26 polls at 0.25 s; asking for more than 20 leaves time
  // for the loading scene.
  Run(400);
  EXPECT_EQ(Collapsed(), (Events{"loaded Loading", "ready Target", "progress Target"}));
  const auto polls = std::count(events_.begin(), events_.end(), "progress Target");
  EXPECT_GT(polls, 20);  // one every 0.25 s
  EXPECT_EQ(engine::GameObject::Find("TargetThings"), nullptr);

  manager_->PressContinue();
  Run(120);
  // Once continued, a manual load reports ready a second time after activation, unlike the held
  // automatic load. Collapsed keeps both because other events lie between them.
  EXPECT_EQ(Collapsed(), (Events{"loaded Loading", "ready Target", "progress Target", "loaded Target", "ready Target",
                                 "timing"}));
}

TEST_F(SceneLoading, HeldAutomaticLoadWaitsForTheFaderToBeClear) {
  ScreenFader* fader = engine::GameObject::Create("fader")->AddComponent<ScreenFader>();
  // Loading a scene would otherwise destroy the fader along with the scene it was created in.
  engine::Object::DontDestroyOnLoad(fader->gameObject());
  ASSERT_EQ(manager_->get_Fader(), fader);
  fader->SetFade(0.5f);
  manager_->set_ActivateAtOnce(false);
  manager_->set_SceneName("Target");
  manager_->BeginLoad(false);
  // Far longer than the 1.15 s wait used without a fader, so the load is shown to wait for the
  // fader and not for a time limit.
  Run(400);
  EXPECT_EQ(Collapsed(), (Events{"loaded Loading", "ready Target"}));
  // Fade 0, the fully black screen, is what counts as clear here.
  fader->SetFade(0.0f);
  Run(60);
  EXPECT_EQ(Collapsed(), (Events{"loaded Loading", "ready Target", "loaded Target", "timing"}));
}

TEST_F(SceneLoading, DirectRoutesLoadTheTargetAfterATenthOfASecond) {
  struct Row {
    const char* name;
    bool direct;
    const char* allowedName;  // given to SetLoadingScene
  };
  // Three ways to the same route: asked for directly, an empty loading scene name, and a name
  // missing from the allowed list given in SetUp.
  for (const Row& row : {Row{"direct", true, "Loading"}, Row{"no loading scene", false, ""},
                         Row{"a name not allowed", false, "Elsewhere"}}) {
    SCOPED_TRACE(row.name);
    // The rows share one manager and one recording, so the previous row's events must go before
    // the next.
    events_.clear();
    frames_.clear();
    manager_->SetLoadingScene(row.allowedName);
    manager_->set_SceneName("Target");
    const int asked = engine::Time::frameCount();
    manager_->BeginLoad(row.direct);
    Run(20);
    // The timing line comes before the scene load here: the routine is over by the time the switch
    // happens at the end of the frame.
    EXPECT_EQ(Collapsed(), (Events{"timing", "loaded Target"}));
    // 0.1 s of waiting (six frames from the next), then the switch at that frame's end.
    EXPECT_EQ(FrameOf("loaded Target") - asked, 7);
  }
  manager_->SetLoadingScene("Loading");
  EXPECT_EQ(manager_->get_LoadingScene(), "Loading");
}

TEST_F(SceneLoading, ASecondRequestWhileALoadRunsIsRefusedAndTheRunningLoadKeepsItsTarget) {
  manager_->set_SceneName("Target");
  manager_->BeginLoad(false);
  Run(10);
  // The name is accepted even during a load, but the running load keeps the target it began with.
  // The later BeginLoad(true) uses "Other" without setting it again.
  manager_->set_SceneName("Other");
  manager_->BeginLoad(true);
  manager_->StartTargetLoad();
  Run(200);
  // The target activated at once; the routine still runs until it has reported.
  EXPECT_EQ(Collapsed(), (Events{"loaded Loading", "loaded Target", "refused", "ready Target", "timing"}));
  // Collapsed merges repeats in a row, so the two refusals, one from each entry point, are counted
  // in the raw list.
  EXPECT_EQ(std::count(events_.begin(), events_.end(), "refused"), 2);
  // Once it has finished the next request is served.
  manager_->BeginLoad(true);
  Run(20);
  EXPECT_EQ(events_.back(), "loaded Other");
}

TEST_F(SceneLoading, AnEmptyOrUnknownTargetStartsNothing) {
  manager_->set_SceneName("");
  manager_->BeginLoad(false);
  EXPECT_FALSE(manager_->get_IsLoading());
  // No scene of this name was registered in SetUp.
  manager_->set_SceneName("Nowhere");
  manager_->BeginLoad(false);
  EXPECT_FALSE(manager_->get_IsLoading());
  Run(10);
  // Empty also means that no refusal was logged; that line belongs to requests made while a load
  // runs.
  EXPECT_TRUE(events_.empty());
}

TEST_F(SceneLoading, ASecondManagerRemovesItselfAndTheFirstKeepsItsSubscribers) {
  engine::GameObject::Create("again")->AddComponent<SceneLoadingManager>();
  EXPECT_EQ(SceneLoadingManager::Instance(), manager_);
  // The duplicate's removal takes effect during a step, so the objects are counted only after this
  // one.
  player_.Step();
  EXPECT_EQ(engine::Object::FindObjectsOfType<SceneLoadingManager>().size(), 1u);
  EXPECT_EQ(SceneLoadingManager::Instance(), manager_);
  manager_->set_SceneName("Target");
  manager_->BeginLoad(false);
  Run(200);
  // The subscriptions sit on the first manager; FrameOf would give -1 if its event had not reached
  // them.
  EXPECT_EQ(FrameOf("ready Target") > 0, true);
}

}  // namespace

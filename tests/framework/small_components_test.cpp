// The framework's small components: the control fader, the Game Center starter and the
// condition event source.
#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "framework/condition_event_source.h"
#include "framework/control_fader.h"
#include "framework/framework_names.h"
#include "framework/game_center_starter.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "ui/core/df_control.h"

namespace {

// Adds nothing to its base, since the fader tests need just the opacity and height that the base
// provides.
class PlainControl : public dfControl {};

class Faders : public ::testing::Test {
 protected:
  void SetUp() override {
    fader_ = engine::GameObject::Create("fader")->AddComponent<ControlFader>();
    // Lets the fader start before a test calls it.
    player_.Step();
  }
  PlainControl* MakeControl(float height) {
    auto* control = engine::GameObject::Create("control")->AddComponent<PlainControl>();
    control->set_Size({100.0f, height});
    return control;
  }
  engine::Player player_;
  ControlFader* fader_ = nullptr;
};

TEST_F(Faders, ShowingASecondControlMidFadeDestroysTheFirstAndFadesTheSecondFromTheStart) {
  PlainControl* first = MakeControl(80.0f);
  // The reference turns false once the control is destroyed. The raw pointer can't tell, and must
  // not be used after that point.
  engine::Ref<dfControl> firstRef(first);
  fader_->Show(first);
  EXPECT_LT(first->get_Opacity(), 0.2f);  // the first step ran at once, one frame in
  player_.Step();
  player_.Step();
  PlainControl* second = MakeControl(60.0f);
  // Showing a new control in mid-fade must end the first fade as well as start another. Otherwise
  // the old control would stay in the scene, half visible.
  fader_->Show(second);
  player_.Step();
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(fader_->get_Current(), second);
  EXPECT_LT(second->get_Opacity(), 0.5f);
  // The height grows along with the opacity, from small up to the control's own 60. Below 40 one
  // frame later means the second control did not take over the progress of the first.
  EXPECT_LT(second->get_Height(), 40.0f);
  // Twelve frames are enough to finish the fade, which must end exactly at full opacity and at the
  // original height.
  for (int i = 0; i < 12; ++i) player_.Step();
  EXPECT_EQ(second->get_Opacity(), 1.0f);
  EXPECT_EQ(second->get_Height(), 60.0f);
}

TEST_F(Faders, HidingAControlThatIsNotCurrentDestroysItAndEmptiesTheCurrent) {
  PlainControl* shown = MakeControl(80.0f);
  fader_->Show(shown);
  for (int i = 0; i < 12; ++i) player_.Step();
  PlainControl* other = MakeControl(50.0f);
  engine::Ref<dfControl> otherRef(other);
  // The fader is asked to hide a control it is not showing. It destroys that one, yet it also lets
  // go of the control it was showing, so the current one is null at once.
  fader_->Hide(other);
  EXPECT_EQ(fader_->get_Current(), nullptr);
  player_.Step();
  EXPECT_FALSE(otherRef);
}

TEST(ControlFaderTiming, OneLongFrameCompletesTheFade) {
  engine::PlayerOptions options;
  // A frame of 0.2 seconds covers the whole fade. The expected 1 and 90 show that the last step is
  // held at the end values and does not overshoot.
  options.frameStep = 0.2;
  engine::Player player(options);
  auto* fader = engine::GameObject::Create("fader")->AddComponent<ControlFader>();
  auto* control = engine::GameObject::Create("control")->AddComponent<PlainControl>();
  control->set_Size({100.0f, 90.0f});
  player.Step();
  fader->Show(control);
  player.Step();
  EXPECT_EQ(control->get_Opacity(), 1.0f);
  EXPECT_EQ(control->get_Height(), 90.0f);
}

TEST(GameCenterStarter, ActivatesOnTheFirstLoadOfTheLoadingSceneOnly) {
  engine::Player player;
  engine::SceneManager::RegisterScene(std::string(framework_names::kLoadingSceneName), [](engine::Scene) {});
  engine::SceneManager::RegisterScene("Elsewhere", [](engine::Scene) {});
  engine::GameObject* managers = engine::GameObject::Create("managers");
  // Loading a scene destroys the objects of the old one, so the managers must be kept for the
  // starter to see several loads.
  engine::Object::DontDestroyOnLoad(managers);
  auto* profile = managers->AddComponent<ProfileStore>();
  auto* starter = managers->AddComponent<GameCenterStarter>();
  // The definition serves as a marker: the starter clears it when it activates, so a null value
  // shows that it ran.
  profile->set_GameDefinition(std::make_shared<GameDefinition>());
  engine::SceneManager::LoadScene("Elsewhere");
  player.Step();
  EXPECT_FALSE(starter->get_Done());
  EXPECT_NE(profile->get_GameDefinition(), nullptr);
  engine::SceneManager::LoadScene(framework_names::kLoadingSceneName);
  player.Step();
  EXPECT_TRUE(starter->get_Done());
  EXPECT_EQ(profile->get_GameDefinition(), nullptr);
  // A fresh definition that survives a second load of the same scene proves that the starter does
  // not act again.
  profile->set_GameDefinition(std::make_shared<GameDefinition>());
  engine::SceneManager::LoadScene(framework_names::kLoadingSceneName);
  player.Step();
  EXPECT_NE(profile->get_GameDefinition(), nullptr);  // once a run
}

// A component and a condition in one, so a test can flip the flag by hand and let the source poll
// it.
class Switch : public engine::Behaviour, public WatchedCondition {
 public:
  bool on = false;
  bool IsConditionMet() override { return on; }
};

TEST(ConditionEventSource, RaisesWhileTheConditionHolds) {
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("source");
  auto* watched = object->AddComponent<Switch>();
  auto* source = object->AddComponent<ConditionEventSource>();
  source->set_Watched(watched);
  int raised = 0;
  source->Triggered.AddListener([&raised, source](engine::Object* sender) {
    EXPECT_EQ(sender, source);
    ++raised;
  });
  player.Step();
  EXPECT_EQ(raised, 0);
  watched->on = true;
  player.Step();
  player.Step();
  // Two frames with the flag on raise the event twice: it repeats for as long as the condition
  // holds, instead of firing just at the change from false to true.
  EXPECT_EQ(raised, 2);
}

}  // namespace

/*
 * Checks a pause menu together with the real audio, settings and transition code. Toggling it has
 * to carry time scale, audio and the gameplay controller along and raise one event per change,
 * which the fixture writes to a log. Further tests cover when the back button counts, how leaving
 * resumes the game exactly once, and how the menu finds its game manager. The last ones cover the
 * work of a menu's first frame, filling the settings sliders and binding the panel tweens, so they
 * build a fresh menu on an inactive object and activate it when all is ready.
 */
#include "screens/level/pause_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "support/scripted_input.h"
#include "engine/player.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/screen_transition.h"
#include "framework/settings_manager.h"
#include "framework/startup.h"
#include "engine/reflection.h"
#include "ui/controls/df_slider.h"
#include "screens/support/recording_playable.h"
#include "ui/tweens/df_tween_event_binding.h"
#include "screens/level/screen_fader.h"

namespace {

// Stands for the level's gameplay controller.
class Controller : public engine::Behaviour {};

class PauseMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The managers come first and get a frame of their own, because the menu works with the audio
    // and settings instances.
    CreatePersistentManagers();
    player.Step();
    auto* level = engine::GameObject::Create("level");
    controller = level->AddComponent<Controller>();
    menu = level->AddComponent<PauseMenu>();
    // Set before the menu's first frame, which runs at the end of this set-up.
    menu->gameplayController = controller;
    menu->add_Paused([this] { log.push_back("paused"); });
    menu->add_Resumed([this] { log.push_back("resumed"); });
    player.Step();
  }

  // One release of the back button, seen by the next frame.
  void PressBack() {
    // Press and release are stepped separately, so that one frame sees the button down and a later
    // one sees it let go.
    script->PressButton(engine::Input::kBackButton);
    player.Step();
    script->ReleaseButton(engine::Input::kBackButton);
    player.Step();
  }

  engine::Player player;
  test_support::ScriptedInput script{player};
  Controller* controller = nullptr;
  PauseMenu* menu = nullptr;
  // The menu's events in the order they were raised. Tests clear it to look only at what follows.
  std::vector<std::string> log;
};

TEST_F(PauseMenuTest, TwoTogglesPauseAndResumeTimeAudioAndController) {
  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  menu->TogglePause();
  EXPECT_TRUE(menu->get_IsPaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(audio->IsPaused());
  EXPECT_FALSE(controller->enabled());
  // Volumes changed while paused are taken back into the settings on resume.
  audio->SetMusicVolume(0.25f);
  audio->set_EffectsVolume(0.5f);
  // The click handler takes the same route as TogglePause, so here it resumes.
  menu->OnPauseClicked();
  EXPECT_FALSE(menu->get_IsPaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(audio->IsPaused());
  EXPECT_TRUE(controller->enabled());
  // The settings now hold the volumes set on the audio manager during the pause, so the resume
  // copied them from audio to settings.
  EXPECT_FLOAT_EQ(SettingsManager::Instance()->get_MusicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(SettingsManager::Instance()->get_EffectsVolume(), 0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"paused", "resumed"}));
}

TEST_F(PauseMenuTest, PassesItsStateToTheAudioManagerInsteadOfFlippingIt) {
  // Someone paused the persistent audio before this menu did: the menu's pause keeps it
  // paused and its resume plays it again, where two flips would have inverted both.
  AudioManager* audio = AudioManager::Instance();
  // Puts the audio out of step with the menu: audio is paused while the menu is not.
  audio->TogglePause();
  ASSERT_TRUE(audio->IsPaused());
  menu->TogglePause();
  EXPECT_TRUE(audio->IsPaused());
  menu->TogglePause();
  EXPECT_FALSE(audio->IsPaused());
}

TEST_F(PauseMenuTest, BackButtonTogglesOnlyWhenAllowed) {
  struct Row {
    const char* name;
    bool canPause;
    bool leaving;
    bool transition;
    bool toggles;
  };
  const Row rows[] = {
      {"allowed", true, false, false, true},
      {"pausing not allowed", false, false, false, false},
      {"leaving", true, true, false, false},
      {"during a screen transition", true, false, true, false},
  };
  // The rows share one menu, so each has to undo the state left by the one before.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Has to come before the toggle below, since toggling does nothing while the menu is leaving.
    menu->ResetLeaving();
    if (menu->get_IsPaused()) menu->TogglePause();
    menu->set_CanPause(row.canPause);
    if (row.leaving) menu->QuitSession();
    // The transition flag is static and outlives a row, so it is cleared before use and again at
    // the end, to keep it from reaching other tests.
    ScreenTransition::Reset();
    if (row.transition) ScreenTransition::set_IsRunning(true);
    PressBack();
    // The menu was not paused before the press, so being paused now means that the press toggled
    // it.
    EXPECT_EQ(menu->get_IsPaused(), row.toggles);
    ScreenTransition::Reset();
  }
}

TEST_F(PauseMenuTest, QuittingWhilePausedResumesOnceAndKeepsTheControllerDisabled) {
  auto* managers = engine::GameObject::Create("game");
  managers->AddComponent<GameManager>();
  menu->TogglePause();
  // Drops the "paused" entry, leaving only what quitting raises.
  log.clear();
  menu->QuitSession();
  EXPECT_EQ(log, std::vector<std::string>{"resumed"});
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(menu->get_IsLeaving());
  // The leave fade runs with the controller off; the resume must not turn it back on.
  EXPECT_FALSE(controller->enabled());
  // One more frame, in case something re-enables the controller later than the quit call itself.
  player.Step();
  EXPECT_FALSE(controller->enabled());
  // A second quit, and toggles while leaving, change nothing.
  menu->QuitSession();
  menu->TogglePause();
  // Still one entry: a second quit or a toggle while leaving would have added to it.
  EXPECT_EQ(log, std::vector<std::string>{"resumed"});
  EXPECT_FALSE(menu->get_IsPaused());
}

TEST_F(PauseMenuTest, FadeOutAndLeaveResumesThenLeavesOnce) {
  engine::GameObject::Create("game")->AddComponent<GameManager>();
  engine::GameObject::Create("fader")->AddComponent<ScreenFader>();
  menu->TogglePause();
  log.clear();
  menu->FadeOutAndLeave();
  // Resumed before leaving was set (the switch does nothing while leaving).
  EXPECT_EQ(log, std::vector<std::string>{"resumed"});
  EXPECT_FALSE(menu->get_IsPaused());
  EXPECT_TRUE(menu->get_IsLeaving());
  // The fade is counted only after a frame has run.
  player.Step();
  ASSERT_EQ(ScreenTransition::RunningFades(), 1);
  menu->FadeOutAndLeave();
  player.Step();
  // A second call must not start another fade next to the first, which would make this 2.
  EXPECT_EQ(ScreenTransition::RunningFades(), 1);
}

TEST_F(PauseMenuTest, FindsTheGameManagerAndForgetsItOnItsEvent) {
  // Finding nothing must not be remembered: the manager created next has to be found by the same
  // getter.
  EXPECT_EQ(menu->get_GameManager(), nullptr);
  auto* manager = engine::GameObject::Create("game")->AddComponent<GameManager>();
  EXPECT_EQ(menu->get_GameManager(), manager);
  // Raising the manager's event drops the cache; the next call finds it again.
  manager->RaiseEvent17();
  EXPECT_EQ(menu->get_GameManager(), manager);
  engine::Object::DestroyImmediate(manager->gameObject());
  // The cached manager is gone, so the getter has to return null and not a dead pointer.
  EXPECT_EQ(menu->get_GameManager(), nullptr);
}

TEST_F(PauseMenuTest, SettingsPropertiesStoreWithoutApplying) {
  AudioManager* audio = AudioManager::Instance();
  // Kept to show that the setters below leave the audio manager's own volume as it was until the
  // settings are applied.
  const float before = audio->get_MusicVolume();
  PauseMenu::set_MusicVolume(0.125f);
  PauseMenu::set_SoundVolume(0.375f);
  PauseMenu::set_CameraSensitivity(0.9f);
  EXPECT_FLOAT_EQ(PauseMenu::get_MusicVolume(), 0.125f);
  EXPECT_FLOAT_EQ(PauseMenu::get_SoundVolume(), 0.375f);
  EXPECT_FLOAT_EQ(PauseMenu::get_CameraSensitivity(), 0.9f);
  EXPECT_FLOAT_EQ(audio->get_MusicVolume(), before);
  PauseMenu::ApplyAudioSettings();
  EXPECT_FLOAT_EQ(audio->get_MusicVolume(), 0.125f);
  EXPECT_FLOAT_EQ(audio->get_EffectsVolume(), 0.375f);
}

TEST_F(PauseMenuTest, FillsTheSlidersOnceOnItsFirstFrameAndNotifiesEvenUnchangedValues) {
  // A fresh menu: the fixture's has had its first frame.
  auto* object = engine::GameObject::Create("pause");
  // Inactive, so the first frame waits until the settings and the sliders are in place.
  object->SetActive(false);
  auto* fresh = object->AddComponent<PauseMenu>();
  SettingsManager* settings = SettingsManager::Instance();
  settings->set_MusicVolume(0.4f);
  settings->set_EffectsVolume(0.7f);
  settings->set_CameraSensitivity(0.3f);
  struct Row {
    std::u16string_view name;
    float value;
  };
  // The values match the settings stored above, each paired with the slider that has to show it.
  const Row rows[] = {{PauseMenu::kMusicSliderName, 0.4f},
                      {PauseMenu::kSoundSliderName, 0.7f},
                      {PauseMenu::kCameraSliderName, 0.3f}};
  std::vector<dfSlider*> sliders;
  std::vector<int> notified(3, 0);
  for (std::size_t i = 0; i < 3; ++i) {
    // The menu finds a slider by the name of its object, so the name has to be one of the menu's
    // constants.
    auto* slider = engine::GameObject::Create(engine::ToUtf8(rows[i].name))->AddComponent<dfSlider>();
    slider->set_MinValue(0.0f);
    slider->set_MaxValue(1.0f);
    // 0.4, 0.7 and 0.3 are all multiples of this step, so snapping to it leaves them within the
    // tolerance.
    slider->set_StepSize(0.1f);
    // Already at the stored value: set_Value alone would tell no binding.
    slider->set_Value(rows[i].value);
    // Added after the value is set, so the counter starts at 0 and counts only what the menu
    // causes. The index is captured by value, as it changes with the loop.
    slider->ValueChanged.AddListener([&notified, i](dfControl*, float) { ++notified[i]; });
    sliders.push_back(slider);
  }
  object->SetActive(true);
  // Two frames, not one: a menu that filled the sliders on each frame would notify twice.
  player.Step();
  player.Step();
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(engine::ToUtf8(rows[i].name));
    EXPECT_NEAR(sliders[i]->get_Value(), rows[i].value, 1e-5f);
    EXPECT_EQ(notified[i], 1);
  }
  // Later frames leave a slider the player moved alone.
  sliders[0]->set_Value(0.9f);
  player.Step();
  // A repeated fill would have put the stored 0.4 back.
  EXPECT_NEAR(sliders[0]->get_Value(), 0.9f, 1e-5f);
  EXPECT_NE(fresh, nullptr);
}

TEST_F(PauseMenuTest, BindsThePanelTweensToItsPauseEvents) {
  auto* root = engine::GameObject::Create("panel");
  // Kept inactive while the bindings are built, because their tween and start event are filled in
  // only after the component is added.
  root->SetActive(false);
  struct Row {
    std::u16string tweenName;
    std::u16string ownEvent;
    std::u16string expectedEvent;
  };
  // A binding with no start event gets one from its tween's name: the show tween gets Paused, the
  // hide tween Resumed. The third row has a name the menu does not know and an event of its own,
  // which has to survive.
  const std::vector<Row> rows = {
      {std::u16string(PauseMenu::kShowTweenName), u"", u"Paused"},
      {std::u16string(PauseMenu::kHideTweenName), u"", u"Resumed"},
      {u"Other", u"Resumed", u"Resumed"},  // keeps its own event name
  };
  std::vector<RecordingPlayable*> tweens;
  std::vector<dfTweenEventBinding*> bindings;
  for (const Row& row : rows) {
    auto* child = engine::GameObject::Create("tween", root->transform());
    auto* tween = child->AddComponent<RecordingPlayable>();
    tween->name = row.tweenName;
    auto* binding = child->AddComponent<dfTweenEventBinding>();
    binding->Tween = tween;
    binding->StartEvent = row.ownEvent;
    tweens.push_back(tween);
    bindings.push_back(binding);
  }
  auto* object = engine::GameObject::Create("pause");
  object->SetActive(false);
  auto* fresh = object->AddComponent<PauseMenu>();
  // The root has to be set before the menu's object is activated, since the binding happens on its
  // first frame.
  fresh->tweenRoot = root;
  root->SetActive(true);
  object->SetActive(true);
  player.Step();
  ASSERT_TRUE(fresh->get_TweensBound());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    // The third binding gets the menu as its source too, although its event name was already set.
    EXPECT_EQ(bindings[i]->EventSource.get(), fresh);
    EXPECT_EQ(bindings[i]->StartEvent, rows[i].expectedEvent);
    EXPECT_TRUE(bindings[i]->get_IsBound());
  }
  fresh->TogglePause();
  EXPECT_EQ(tweens[0]->plays, 1);  // the show tween plays on pause
  EXPECT_EQ(tweens[1]->plays, 0);
  fresh->TogglePause();
  EXPECT_EQ(tweens[1]->plays, 1);  // the hide tween on resume
  // The third tween listens to Resumed as well, so it plays along with the hide tween.
  EXPECT_EQ(tweens[2]->plays, 1);
  // Still 1 from the pause: resuming must not play the show tween again.
  EXPECT_EQ(tweens[0]->plays, 1);
}

// A tween whose name lookup destroys the binding that asks for it.
class BindingBreakingPlayable : public RecordingPlayable {
 public:
  // The menu asks for this name in the middle of binding, so the binding it is working on
  // disappears under it. Once that is destroyed the Ref gives null, and later calls only return
  // the name.
  const std::u16string& get_TweenName() const override {
    if (dfTweenEventBinding* doomed = victim.get()) engine::Object::DestroyImmediate(doomed);
    return name;
  }
  engine::Ref<dfTweenEventBinding> victim;
};

TEST_F(PauseMenuTest, PassesOverABindingDestroyedWhileBinding) {
  auto* root = engine::GameObject::Create("panel");
  // Puts the holder under the root, where the menu looks for bindings, and names the tween before
  // its binding is made.
  const auto bindingOf = [root](engine::GameObject* holder, RecordingPlayable* tween, std::u16string_view name) {
    holder->transform()->SetParent(root->transform());
    tween->name = std::u16string(name);
    auto* binding = holder->AddComponent<dfTweenEventBinding>();
    binding->Tween = tween;
    return binding;
  };
  auto* first = engine::GameObject::Create("breaking");
  auto* breaking = first->AddComponent<BindingBreakingPlayable>();
  // The tween's victim is its own binding, the one whose name lookup calls it.
  breaking->victim = bindingOf(first, breaking, PauseMenu::kShowTweenName);
  auto* second = engine::GameObject::Create("hide");
  auto* hide = second->AddComponent<RecordingPlayable>();
  auto* kept = bindingOf(second, hide, PauseMenu::kHideTweenName);
  menu->tweenRoot = root;
  // Called directly, because the fixture's menu has already had its first frame, before it had a
  // root.
  menu->RebindTweens();
  EXPECT_EQ(first->GetComponent<dfTweenEventBinding>(), nullptr);
  // Losing the first binding must not end the pass: the second one still gets its event and is
  // bound.
  EXPECT_TRUE(kept->get_IsBound());
  EXPECT_EQ(kept->StartEvent, u"Resumed");
  // One pause and one resume, so both events are raised once.
  menu->TogglePause();
  menu->TogglePause();
  EXPECT_EQ(hide->plays, 1);
  // Its binding was destroyed before it could listen, so the pause plays nothing.
  EXPECT_EQ(breaking->plays, 0);
}

}  // namespace

/*
 * Runs fades and flashes as coroutines on a host component and steps a player whose clock is moved
 * by hand, so progress can be checked after a known number of frames. Starting a routine already
 * performs its first step; later steps come from the player. A fade value of 0 is black and 1
 * shows the scene. The fade state and the count of running fades are static and shared between
 * tests, so the controller is reset before and after each one.
 */
#include "framework/scene_fade_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "framework/framework_names.h"
#include "framework/screen_transition.h"
#include "screens/level/fade_image_holder.h"
#include "screens/level/screen_fader.h"

namespace {

// Frames of a chosen length: the clock moves only when the test says so.
class Fades : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneFadeController::Reset();
    fader_ = engine::GameObject::Create("fader")->AddComponent<ScreenFader>();
    host_ = engine::GameObject::Create("host")->AddComponent<Host>();
    // One frame passes before the test body so that the new components have had their start-up
    // step.
    Frame(1.0 / 60.0);
  }
  void TearDown() override { SceneFadeController::Reset(); }

  // Has no behaviour of its own; it exists to own coroutines and can be destroyed to cut them off.
  class Host : public engine::Behaviour {};

  static engine::PlayerOptions Clocked(double* now) {
    engine::PlayerOptions options;
    options.headless = false;
    // High enough that the two-second frame in the long-frame test is not shortened by the
    // engine's own cap, which would hide how the fade itself handles it.
    options.maximumDeltaTime = 10.0;
    options.clock = [now] { return *now; };
    return options;
  }
  // The clock moves before the step, so that step sees the given length as its frame time.
  void Frame(double seconds) {
    now_ += seconds;
    player_.Step();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame(1.0 / 60.0);
  }
  engine::Coroutine Fade(bool fadeIn, float duration, bool* ended = nullptr) {
    SceneFadeController::Callback callback;
    // Stores the argument instead of a fixed true, so ended becomes true only if the callback ran
    // and was given true.
    if (ended != nullptr) callback = [ended](bool argument) { *ended = argument; };
    return host_->StartCoroutine(
        SceneFadeController::FadeRoutine(fadeIn, false, false, callback, true, nullptr, duration, 0.0f));
  }

  // Declared before player_ because members are initialised in this order and the player's clock
  // reads through a pointer to now_.
  double now_ = 0.0;
  engine::Player player_{Clocked(&now_)};
  ScreenFader* fader_ = nullptr;
  Host* host_ = nullptr;
};

TEST_F(Fades, FadeInRunsFromBlackToTheSceneAndSwitchesTheOverlayOff) {
  bool ended = false;
  const engine::Coroutine fade = Fade(true, 0.5f, &ended);
  EXPECT_EQ(fader_->get_Fade(), 0.0f);  // set in the first frame
  EXPECT_TRUE(fader_->get_OverlayEnabled());
  EXPECT_TRUE(ScreenTransition::get_IsRunning());
  // 15 frames are 0.25 s, half of the 0.5 s fade, hence the bounds around 0.5.
  Frames(15);
  EXPECT_GT(fader_->get_Fade(), 0.4f);
  EXPECT_LT(fader_->get_Fade(), 0.6f);
  Frames(40);
  EXPECT_FALSE(fade.isRunning());
  EXPECT_EQ(fader_->get_Fade(), 1.0f);
  EXPECT_FALSE(fader_->get_OverlayEnabled());
  EXPECT_FALSE(ScreenTransition::get_IsRunning());
  EXPECT_TRUE(ended);
}

TEST_F(Fades, FadeOutLeavesTheScreenBlackWithTheOverlayOn) {
  Fade(false, 0.5f);
  EXPECT_EQ(fader_->get_Fade(), 1.0f);
  Frames(60);
  EXPECT_EQ(fader_->get_Fade(), 0.0f);
  EXPECT_TRUE(fader_->get_OverlayEnabled());
  // get_IsClear holds here at fade 0, with the screen black.
  EXPECT_TRUE(fader_->get_IsClear());
}

TEST_F(Fades, ALongFrameAdvancesTheFadeByTheAverageFrameOnly) {
  Fade(true, 1.0f);
  Frames(20);
  const float before = fader_->get_Fade();
  Frame(2.0);  // the frame a scene finishes loading in
  const float after = fader_->get_Fade();
  // At its real length the two-second frame would have finished the one-second fade; it may add
  // only about 1/60, or 0.0167.
  EXPECT_NEAR(after - before, 1.0f / 60.0f, 0.002f);
  EXPECT_LT(SceneFadeController::GetAverageFrameTime(), 0.2f);
}

TEST_F(Fades, TheTransitionFlagStaysSetWhileAnyFadeRuns) {
  const engine::Coroutine shorter = Fade(false, 0.2f);
  const engine::Coroutine longer = Fade(true, 0.6f);
  // 20 frames are 0.33 s: past the 0.2 s fade but short of the 0.6 s one. The flag therefore has
  // to follow a count, not the last fade to end.
  Frames(20);
  EXPECT_FALSE(shorter.isRunning());
  EXPECT_TRUE(longer.isRunning());
  EXPECT_TRUE(ScreenTransition::get_IsRunning());
  Frames(30);
  EXPECT_FALSE(longer.isRunning());
  EXPECT_FALSE(ScreenTransition::get_IsRunning());

  // A fade whose component goes away mid-way takes itself off the count.
  auto* owner = engine::GameObject::Create("owner")->AddComponent<Host>();
  owner->StartCoroutine(SceneFadeController::FadeRoutine(true, false, false, nullptr, false, nullptr, 1.0f, 0.0f));
  Frames(5);
  EXPECT_TRUE(ScreenTransition::get_IsRunning());
  engine::Object::Destroy(owner->gameObject());
  Frames(2);
  EXPECT_FALSE(ScreenTransition::get_IsRunning());
  EXPECT_EQ(ScreenTransition::RunningFades(), 0);

  // A fader that wakes clears every running fade, and the fades that end later do not
  // take the count below 0.
  Fade(true, 0.2f);
  // Adding the component wakes it at once and clears the count while the 0.2 s fade is still
  // running; that fade then ends within the 20 frames below.
  engine::GameObject::Create("next fader")->AddComponent<ScreenFader>();
  EXPECT_FALSE(ScreenTransition::get_IsRunning());
  Frames(20);
  EXPECT_EQ(ScreenTransition::RunningFades(), 0);
}

TEST_F(Fades, WithoutAFaderTheFadeEndsAtOnceWithAnErrorAndNoEndCalls) {
  // Destroyed immediately, since the routine starts in this same frame and must already find no
  // fader.
  engine::Object::DestroyImmediate(fader_->gameObject());
  std::string error;
  const auto token = engine::Debug::AddListener([&error](engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Error) error = message;
  });
  bool ended = false;
  bool completed = false;
  const engine::Coroutine fade = host_->StartCoroutine(SceneFadeController::FadeRoutine(
      true, false, false, [&ended](bool) { ended = true; }, true, [&completed] { completed = true; }, 1.0f, 0.0f));
  // The listener refers to a local string, so it has to be removed before the test returns. No
  // frame was stepped: the routine ended inside StartCoroutine.
  engine::Debug::RemoveListener(token);
  EXPECT_FALSE(fade.isRunning());
  EXPECT_FALSE(ScreenTransition::get_IsRunning());
  EXPECT_FALSE(ended);
  EXPECT_FALSE(completed);
  EXPECT_NE(error.find(framework_names::kNoFaderLog), std::string::npos) << error;
}

TEST_F(Fades, FlashEasesInCubicallyAndEndsExactlyOnItsTarget) {
  auto* holder = engine::GameObject::Create("flash")->AddComponent<FadeImageHolder>();
  // Hidden first, so that the routine has to show the panel itself.
  holder->gameObject()->SetActive(false);
  SceneFadeController::set_FlashOverlay(holder);
  const engine::Coroutine flash =
      host_->StartCoroutine(SceneFadeController::FlashRoutine({255, 255, 255, 0}, {255, 255, 255, 255}, 1.0f));
  EXPECT_TRUE(holder->gameObject()->activeSelf());
  Frames(29);  // the first step ran at once: progress 30 / 60 now
  EXPECT_EQ(holder->get_Image()->color.a, 31);  // 255 x 0.5 cubed, truncated
  // 70 steps against the 60 that one second needs, so the flash has ended and its last value must
  // be the target, not a truncated one.
  Frames(40);
  EXPECT_FALSE(flash.isRunning());
  EXPECT_EQ(holder->get_Image()->color.a, 255);
}

TEST_F(Fades, ShowFlashOverlayFindsAndShowsThePanel) {
  auto* holder = engine::GameObject::Create("flash")->AddComponent<FadeImageHolder>();
  SceneFadeController::ShowFlashOverlay();
  EXPECT_EQ(SceneFadeController::get_FlashOverlay(), holder);
}

}  // namespace

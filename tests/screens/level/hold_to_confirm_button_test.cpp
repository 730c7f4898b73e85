/*
 * The tests drive a hold button through simulated frames and check the order of its callbacks, its
 * held time and its fill image. The fixture builds a pause menu, a game manager, a fader and the
 * button, and its listeners append to one shared log, so a single comparison checks both the
 * values and their order. Pointer events are called directly on the button and take effect at
 * once; each step of the player then moves the hold or the drain on by an eighth of a second.
 * ScreenTransition keeps its state in statics, which the tests read and in one case set by hand.
 */
#include "screens/level/hold_to_confirm_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "support/frame_step.h"
#include "engine/ui/image.h"
#include "framework/game_manager.h"
#include "framework/screen_transition.h"
#include "framework/startup.h"
#include "screens/level/hold_button_visuals.h"
#include "screens/level/pause_menu.h"
#include "screens/level/screen_fader.h"
#include "support/counting_playable.h"

namespace {

// Frames of an eighth of a second keep the sums exact.
constexpr double kFrame = 0.125;

class HoldToConfirmButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePersistentManagers();
    player.Step();
    engine::GameObject* level = engine::GameObject::Create("level");
    menu = level->AddComponent<PauseMenu>();
    level->AddComponent<GameManager>();
    engine::GameObject::Create("fader")->AddComponent<ScreenFader>();
    engine::GameObject* object = engine::GameObject::Create("hold");
    fill = object->AddComponent<engine::ui::Image>();
    button = object->AddComponent<HoldToConfirmButton>();
    button->set_HoldTime(0.5f);
    button->set_FillImage(fill);
    // std::to_string writes six decimals, so 0.25 arrives as "0.250000" and is logged as its first
    // four characters.
    button->get_ProgressCallback().AddListener([this](float p) { log.push_back(std::to_string(p).substr(0, 4)); });
    button->get_PressedCallback().AddListener([this] { log.push_back("pressed"); });
    button->get_ReleasedCallback().AddListener([this] { log.push_back("released"); });
    player.Step();
  }

  engine::Player player{test_support::FrameStep(kFrame)};
  PauseMenu* menu = nullptr;
  engine::ui::Image* fill = nullptr;
  HoldToConfirmButton* button = nullptr;
  std::vector<std::string> log;
  const engine::ui::PointerEvent pointer{};
};

TEST_F(HoldToConfirmButtonTest, CompletesOnTheFrameAfterTheHoldTimeIsPassedAndLeavesOnce) {
  // The press itself already counts one frame: 0.125 of 0.5 seconds logs 0.25 before "pressed",
  // and the four steps below add 0.25 each, up to 1.25.
  button->OnPointerDown(pointer);
  // Held exactly the hold time (progress 1) it still holds; the frame after it has
  // passed it, the hold completes.
  for (int frame = 0; frame < 4; ++frame) player.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"0.25", "pressed", "0.50", "0.75", "1.00", "1.25"}));
  EXPECT_FALSE(menu->get_IsLeaving());
  player.Step();
  EXPECT_EQ(log.back(), "released");
  EXPECT_TRUE(menu->get_IsLeaving());
  // The reported progress went up to 1.25, but the fill stops at 1.
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
  ASSERT_EQ(ScreenTransition::RunningFades(), 1);

  // During the leave fade a press is ignored and a second leave starts no second fade.
  log.clear();
  button->OnPointerDown(pointer);
  menu->FadeOutAndLeave();
  player.Step();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ScreenTransition::RunningFades(), 1);
}

TEST_F(HoldToConfirmButtonTest, DrainsAtTwiceTheSpeedAndAPressResumesFromWhatIsLeft) {
  button->set_HoldTime(1.0f);
  button->OnPointerDown(pointer);
  for (int frame = 0; frame < 3; ++frame) player.Step();
  ASSERT_FLOAT_EQ(button->get_HeldTime(), 0.5f);
  // The release drains its first step without waiting for a frame: 0.5 less twice 0.125 leaves
  // 0.25.
  button->OnPointerUp(pointer);
  // Half the hold time drains in a quarter of it: two frames of an eighth.
  EXPECT_FLOAT_EQ(button->get_HeldTime(), 0.25f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
  player.Step();
  EXPECT_FLOAT_EQ(button->get_HeldTime(), 0.0f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
  // Another frame at zero shows that the drain stops there instead of going on to -0.25.
  player.Step();
  EXPECT_FLOAT_EQ(button->get_HeldTime(), 0.0f);

  button->set_HeldTime(0.25f);
  // The 0.25 that is left plus the press's own 0.125 gives 0.375; a press that started afresh
  // would give 0.125.
  button->OnPointerDown(pointer);
  EXPECT_FLOAT_EQ(button->get_HeldTime(), 0.375f);
  EXPECT_FALSE(menu->get_IsLeaving());
}

TEST_F(HoldToConfirmButtonTest, PressDuringAScreenTransitionIsIgnored) {
  ScreenTransition::set_IsRunning(true);
  button->OnPointerDown(pointer);
  player.Step();
  EXPECT_TRUE(log.empty());
  EXPECT_FLOAT_EQ(button->get_HeldTime(), 0.0f);
  // The flag is static and would outlive this fixture, making later presses be ignored. The checks
  // above are EXPECTs, which do not end the test, so this line is reached even when one fails.
  ScreenTransition::Reset();
}

TEST_F(HoldToConfirmButtonTest, VisualsSwapTheTweensAndFollowTheProgressBesideOtherListeners) {
  engine::GameObject* object = engine::GameObject::Create("visuals");
  auto* second = object->AddComponent<engine::ui::Image>();
  auto* pressedTween = object->AddComponent<test_support::CountingPlayable>();
  auto* releasedTween = object->AddComponent<test_support::CountingPlayable>();
  auto* visuals = object->AddComponent<HoldButtonVisuals>();
  visuals->set_HoldButton(button);
  visuals->set_FillImage(second);
  visuals->set_PressedTween(pressedTween);
  visuals->set_ReleasedTween(releasedTween);
  player.Step();
  button->OnPointerDown(pointer);
  player.Step();
  EXPECT_FLOAT_EQ(second->fillAmount(), 0.5f);
  EXPECT_TRUE(pressedTween->playing);
  EXPECT_EQ(releasedTween->stops, 1);
  // The release takes the held time from 0.25 to 0, yet the log below has no progress entry for
  // it: "released" follows "0.50" directly.
  button->OnPointerUp(pointer);
  EXPECT_FALSE(pressedTween->playing);
  EXPECT_TRUE(releasedTween->playing);
  // The other listeners still hear the button.
  EXPECT_EQ(log, (std::vector<std::string>{"0.25", "pressed", "0.50", "released"}));
  // Gone, the visuals are no longer called.
  engine::Object::DestroyImmediate(object);
  button->OnPointerDown(pointer);
  EXPECT_EQ(log.back(), "pressed");
}

}  // namespace

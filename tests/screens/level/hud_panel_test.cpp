/*
 * The tests run a countdown panel in quarter-second frames and compare its counter, hand, cues and
 * the game state at chosen moments. StartSequence puts the counter at the clock's offset plus its
 * duration; the first tick comes at 2.5 seconds and the others a second apart, collecting opens
 * once the counter drops below the duration, and in the default setup the end sequence starts one
 * second after zero. The countdown tests set `start` before StartSequence, because RunTo measures
 * from it. The clock values are set on the ProfileStore, and orientation changes arrive through a
 * static event.
 */
#include "screens/level/hud_panel.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/player.h"
#include "support/frame_step.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/orientation_watcher.h"
#include "framework/profile_store.h"
#include "framework/startup.h"
#include "screens/level/pause_menu.h"
#include "support/counting_playable.h"
#include "ui/tweens/df_value_tweens.h"

namespace {

using engine::DeviceOrientation;
using engine::Vector2;
using test_support::CountingPlayable;

// Quarter-second frames land every wait of the countdown on a frame.
constexpr double kFrame = 0.25;

class HudPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePersistentManagers();
    engine::GameObject::Create("profile")->AddComponent<ProfileStore>();
    player.Step();
    // With an offset of 15 and a duration of 60 the counter starts at 75 and the hand at 15 times
    // 6, or 90 degrees.
    ProfileStore::Instance()->SetClockOverride(15, 60);
    manager = engine::GameObject::Create("game")->AddComponent<GameManager>();
    menu = manager->gameObject()->AddComponent<PauseMenu>();
    menu->set_CanPause(true);

    engine::GameObject* object = engine::GameObject::Create("hud");
    rect = object->AddComponent<engine::ui::RectTransform>();
    hand = engine::GameObject::Create("hand")->transform();
    hand->SetParent(object->transform());
    fill = object->AddComponent<engine::ui::Image>();
    tick = object->AddComponent<CountingPlayable>();
    firstCue = object->AddComponent<CountingPlayable>();
    engine::GameObject* secondCueObject = engine::GameObject::Create("second cue");
    // The second cue sits on an object of its own that starts inactive, so the tests can see the
    // panel switch it on for the cue and off again at the end without touching the panel's own
    // object.
    secondCueObject->SetActive(false);
    secondCue = secondCueObject->AddComponent<CountingPlayable>();
    slide = object->AddComponent<dfTweenVector2>();
    // An x of 300 is the hidden place and 100 the shown one; the orientation test relies on the
    // same numbers.
    slide->set_StartValue({300.0f, 0.0f});
    slide->set_EndValue({100.0f, 0.0f});
    hud = object->AddComponent<HudPanel>();
    hud->set_ClockHand(hand);
    hud->set_FillImage(fill);
    hud->set_TickAnimation(tick);
    hud->set_FirstCue(firstCue);
    hud->set_SecondCue(secondCue);
    hud->set_SlideTween(slide);
    hud->set_PanelRect(rect);
    player.Step();
  }

  // Runs frames until `seconds` of game time have passed since `start`.
  void RunTo(float seconds) {
    while (engine::Time::time() - start < seconds - 0.01f) player.Step();
  }

  // The offset and duration repeat the override from SetUp, so a test in another mode can use the
  // same moments as the timeline test.
  void SetMode(int mode) {
    auto definition = std::make_shared<GameDefinition>();
    definition->set_ModeType(mode);
    definition->set_ClockOffset(15);
    definition->set_ClockDuration(60);
    definition->set_ClockMarkA(20);
    definition->set_ClockMarkB(40);
    ProfileStore::Instance()->set_GameDefinition(definition);
  }

  engine::Player player{test_support::FrameStep(kFrame)};
  GameManager* manager = nullptr;
  PauseMenu* menu = nullptr;
  engine::ui::RectTransform* rect = nullptr;
  engine::Transform* hand = nullptr;
  engine::ui::Image* fill = nullptr;
  CountingPlayable* tick = nullptr;
  CountingPlayable* firstCue = nullptr;
  CountingPlayable* secondCue = nullptr;
  dfTweenVector2* slide = nullptr;
  HudPanel* hud = nullptr;
  float start = 0.0f;
};

TEST_F(HudPanelTest, CountdownTimeline) {
  start = engine::Time::time();
  hud->StartSequence();
  EXPECT_EQ(hud->get_Counter(), 75);
  EXPECT_NEAR(hand->localEulerAngles().z, 90.0f, 1e-3f);

  const struct {
    float at;
    int counter;
    bool collecting;
    int firstCuePlays;
    int secondCuePlays;
  } rows[] = {
      {2.25f, 75, false, 0, 0},  {2.5f, 74, false, 0, 0},   {3.5f, 73, false, 0, 0},   {17.25f, 60, false, 0, 0},
      {17.5f, 59, true, 0, 0},   {37.25f, 40, true, 0, 0},  {37.5f, 39, true, 1, 0},   {57.25f, 20, true, 1, 0},
      {57.5f, 19, true, 1, 1},   {76.25f, 1, true, 1, 1},   {76.5f, 0, true, 1, 1},
  };
  // The rows must stay in ascending order, since RunTo only moves forward from where the last row
  // stopped. On a tick frame the counter is 76.5 less the time, so 17.5 gives 59. Rows one frame
  // apart pin each edge: at 37.25 the counter is 40 and the first cue is silent, at 37.5 it is 39
  // and the cue has played once.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.at);
    RunTo(row.at);
    EXPECT_EQ(hud->get_Counter(), row.counter);
    // One tick animation goes with each step of the counter, so 75 less the counter is the number
    // of plays.
    EXPECT_EQ(tick->plays, 75 - row.counter);
    EXPECT_EQ(manager->get_IsCollecting(), row.collecting);
    EXPECT_EQ(firstCue->plays, row.firstCuePlays);
    EXPECT_EQ(secondCue->plays, row.secondCuePlays);
  }
  EXPECT_TRUE(secondCue->gameObject()->activeSelf());
  // Collecting opened at 17.5 and the counter reached zero at 76.5, which is 59 seconds.
  EXPECT_FLOAT_EQ(ProfileStore::Instance()->get_CollectionTime(), 59.0f);
  // The fill follows the hand once the lead is over.
  EXPECT_GT(fill->fillAmount(), 0.7f);

  // This is the last frame before the end sequence: zero came at 76.5, and the one-second wait
  // after it ends at 77.5.
  RunTo(77.25f);
  EXPECT_EQ(engine::Tween::Count(hud->gameObject()), 0);
  RunTo(77.5f);
  EXPECT_NEAR(hand->localEulerAngles().z, 0.0f, 1e-3f);
  EXPECT_GT(engine::Tween::Count(hud->gameObject()), 0);
  EXPECT_FALSE(secondCue->gameObject()->activeSelf());
  EXPECT_EQ(secondCue->resets, 1);
  EXPECT_EQ(firstCue->resets, 1);
  // The end sequence took over: collection over, pausing forbidden.
  EXPECT_FALSE(manager->get_IsCollecting());
  EXPECT_FALSE(menu->get_CanPause());
}

TEST_F(HudPanelTest, ModeOneOnlyCountsAndStoresTheWholeTime) {
  SetMode(1);
  start = engine::Time::time();
  hud->StartSequence();
  RunTo(76.5f);
  EXPECT_EQ(hud->get_Counter(), 0);
  // The stored value is compared with the game time itself, not with the time since `start`.
  EXPECT_FLOAT_EQ(ProfileStore::Instance()->get_CollectionTime(), engine::Time::time());
  // By 80 the default mode would have run its end sequence, which forbids pausing; that pausing is
  // still allowed shows that this mode skips it.
  RunTo(80.0f);
  EXPECT_FALSE(manager->get_IsCollecting());
  EXPECT_TRUE(menu->get_CanPause());
}

TEST_F(HudPanelTest, ASecondStartWhileCountingReturnsTheRunningCountdown) {
  start = engine::Time::time();
  const engine::Coroutine first = hud->StartSequence();
  RunTo(5.0f);
  // The second start falls between the ticks at 4.5 and 5.5. Starting over would put the counter
  // back to 75, and a second countdown beside the first would add ticks of its own.
  const engine::Coroutine second = hud->StartSequence();
  EXPECT_TRUE(second.isRunning());
  RunTo(6.0f);
  // One tick a second: 2.5, 3.5, 4.5 and 5.5.
  EXPECT_EQ(tick->plays, 4);
  EXPECT_EQ(hud->get_Counter(), 71);
  (void)first;
}

TEST_F(HudPanelTest, KeepRunningCountsPastZeroUntilTheObjectiveIsReached) {
  // The counter starts at 1 plus 2, or 3, reaches 0 at the tick of 4.5 and -3 at the one of 7.5.
  ProfileStore::Instance()->SetClockOverride(1, 2);
  start = engine::Time::time();
  hud->StartSequence();
  // The flag is set after the countdown has begun and still takes effect, so it is read while the
  // sequence runs.
  hud->set_KeepRunning(true);
  RunTo(7.5f);
  EXPECT_EQ(hud->get_Counter(), -3);
  // The wait already under way still ends in a tick, so the counter goes from -3 to -4 at 8.5 and
  // then stays.
  manager->MarkObjectiveReached();
  RunTo(8.5f);
  EXPECT_EQ(hud->get_Counter(), -4);
  RunTo(12.0f);
  EXPECT_EQ(hud->get_Counter(), -4);
  // Main ticks other than 60 leave the hand where it is.
  EXPECT_NEAR(hand->localEulerAngles().z, 6.0f, 1e-3f);
}

TEST_F(HudPanelTest, OrientationMovesThePanelUnlessHiddenAndAlwaysRetargetsTheSlide) {
  const struct {
    const char* name;
    DeviceOrientation orientation;
    Vector2 panelBefore;
    Vector2 panelAfter;
    Vector2 slideEnd;
  } rows[] = {
      {"right, shown", DeviceOrientation::LandscapeRight, {100.0f, 0.0f}, {50.0f, 0.0f}, {50.0f, 0.0f}},
      {"right, hidden", DeviceOrientation::LandscapeRight, {300.0f, 0.0f}, {300.0f, 0.0f}, {50.0f, 0.0f}},
      {"left, shifted", DeviceOrientation::LandscapeLeft, {50.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 0.0f}},
      {"left, hidden", DeviceOrientation::LandscapeLeft, {300.0f, 0.0f}, {300.0f, 0.0f}, {100.0f, 0.0f}},
      {"portrait", DeviceOrientation::Portrait, {70.0f, 0.0f}, {70.0f, 0.0f}, {40.0f, 0.0f}},
      {"face up", DeviceOrientation::FaceUp, {70.0f, 0.0f}, {70.0f, 0.0f}, {40.0f, 0.0f}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The position before the event decides whether the panel moves: at 300, the slide's start, it
    // counts as hidden and stays put.
    rect->set_anchoredPosition(row.panelBefore);
    // No orientation writes 40, so a slide left alone is told from one that was retargeted. It
    // also shows that the new end does not build on the old one: shifting 40 by -50 would give
    // -10, not 50.
    slide->set_EndValue({40.0f, 0.0f});
    OrientationWatcher::OrientationChanged.Invoke(row.orientation);
    EXPECT_EQ(rect->anchoredPosition(), row.panelAfter);
    EXPECT_EQ(slide->get_EndValue(), row.slideEnd);
  }
  // Disabled, it no longer listens.
  hud->set_enabled(false);
  rect->set_anchoredPosition({100.0f, 0.0f});
  OrientationWatcher::OrientationChanged.Invoke(DeviceOrientation::LandscapeRight);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(100.0f, 0.0f));
}

}  // namespace

/*
 * Tries small components on controls in a headless UI scene: moving focus by key, hiding a
 * control, nudging an object and showing the frame rate. Most of them act in their first frames,
 * so a test adds the component, sets its options and only then runs frames. Results are read from
 * the control or object the component works on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug.h"

#include "engine/transform.h"
#include "screens/level/focus_navigator.h"
#include "screens/level/hide_control_on_start.h"
#include "screens/level/nudge_on_start.h"
#include "screens/level/performance_overlay.h"
#include "tests/ui/support/ui_test_scene.h"
#include "ui/core/df_control_event_args.h"

namespace {

using uitest::QuadControl;

// Shift with Tab finds no target although the next control is set, so the focus stays and the key
// is left unused for others to handle, just as with an ordinary letter.
TEST(FocusNavigator, ArrowsAndTabFocusTheirTargetsAndUseTheKeyOnlyWhenOneIsSet) {
  uitest::UiScene scene;
  auto* source = scene.Add(0, 0, 20, 20, nullptr, "source");
  auto* left = scene.Add(30, 0, 20, 20, nullptr, "left");
  auto* right = scene.Add(60, 0, 20, 20, nullptr, "right");
  auto* up = scene.Add(90, 0, 20, 20, nullptr, "up");
  auto* down = scene.Add(120, 0, 20, 20, nullptr, "down");
  auto* next = scene.Add(150, 0, 20, 20, nullptr, "next");
  // The casts give the list a single element type; without focus allowed on every control, a move
  // to it could not be seen.
  for (dfControl* c : {static_cast<dfControl*>(source), static_cast<dfControl*>(left), static_cast<dfControl*>(right),
                       static_cast<dfControl*>(up), static_cast<dfControl*>(down), static_cast<dfControl*>(next)}) {
    c->set_CanFocus(true);
  }
  auto* navigator = source->gameObject()->AddComponent<FocusNavigator>();
  navigator->set_Left(left);
  navigator->set_Right(right);
  navigator->set_Up(up);
  navigator->set_Down(down);
  navigator->set_Next(next);
  navigator->set_Default(down);
  scene.Frame();

  const struct {
    int key;
    bool shift;
    const dfControl* focused;  // null: focus stays on the source
    bool used;
  } rows[] = {
      {FocusNavigator::kLeft, false, left, true},   {FocusNavigator::kRight, false, right, true},
      {FocusNavigator::kUp, false, up, true},       {FocusNavigator::kDown, false, down, true},
      {FocusNavigator::kTab, false, next, true},    {FocusNavigator::kTab, true, nullptr, false},
      {'a', false, nullptr, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.key) + (row.shift ? " shift" : ""));
    // Each row starts from the source again, because the row before may have moved the focus away.
    source->Focus();
    ASSERT_TRUE(source->get_HasFocus());
    dfKeyEventArgs args(source, row.key, false, row.shift, false);
    // Called directly here; the next test covers the way from the control's own key handler.
    navigator->OnKeyDown(source, &args);
    const dfControl* expected = row.focused != nullptr ? row.focused : source;
    EXPECT_TRUE(expected->get_HasFocus());
    EXPECT_EQ(args.get_Used(), row.used);
  }
  navigator->FocusDefault();
  EXPECT_TRUE(down->get_HasFocus());
}

// The key goes to the control, not the navigator, which sits on the same object and must receive
// it from there and mark the same event as used.
TEST(FocusNavigator, TheControlsKeyDownMessageReachesIt) {
  uitest::UiScene scene;
  auto* source = scene.Add(0, 0, 20, 20);
  auto* right = scene.Add(30, 0, 20, 20);
  source->set_CanFocus(true);
  right->set_CanFocus(true);
  auto* navigator = source->gameObject()->AddComponent<FocusNavigator>();
  navigator->set_Right(right);
  // Makes the first frame focus the source, so the test never calls Focus itself.
  navigator->set_FocusOnStart(true);
  scene.Frame();
  EXPECT_TRUE(source->get_HasFocus());
  dfKeyEventArgs args(source, FocusNavigator::kRight, false, false, false);
  source->OnKeyDown(&args);
  EXPECT_TRUE(right->get_HasFocus());
  EXPECT_TRUE(args.get_Used());
}

// Hiding in the editor alone changes nothing in this build, so the third row stays visible; only
// the always option hides the control here.
TEST(HideControlOnStart, HidesAlwaysOrOnlyInTheEditor) {
  const struct {
    bool always;
    bool inEditor;
    bool visible;  // this build is no editor
  } rows[] = {{false, false, true}, {true, false, false}, {false, true, true}, {true, true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.always) + std::to_string(row.inEditor));
    // The component acts at its start, so each row needs a new scene and a new control.
    uitest::UiScene scene;
    auto* control = scene.Add(0, 0, 20, 20);
    auto* hider = control->gameObject()->AddComponent<HideControlOnStart>();
    hider->set_HideAlways(row.always);
    hider->set_HideInEditor(row.inEditor);
    scene.Frame();
    EXPECT_EQ(control->get_IsVisible(), row.visible);
  }
}

TEST(NudgeOnStart, MovesTwoUnitsAlongXAfterItsDelay) {
  uitest::UiScene scene;
  engine::GameObject* object = engine::GameObject::Create("nudged");
  object->transform()->set_position({1.0f, 1.0f, 0.0f});
  object->AddComponent<NudgeOnStart>();
  scene.Frame(5);  // inside the delay
  EXPECT_FLOAT_EQ(object->transform()->position().x, 1.0f);
  // At the headless clock's 60 frames a second this is two more seconds, enough for the delay and
  // the move to end.
  scene.Frame(120);
  // The exponential ease ends 2^-10 of the way short.
  EXPECT_NEAR(object->transform()->position().x, 3.0f, 2e-3f);
  EXPECT_FLOAT_EQ(object->transform()->position().y, 1.0f);
}

}  // namespace

namespace {

TEST(PerformanceOverlay, RefreshesAtMostEveryIntervalWithTheScreenSizeAndFrameRate) {
  uitest::UiScene scene;
  auto* label = scene.Add<dfLabel>(0, 0, 200, 20);
  // Goes on the label's own object, which is where it finds the control to write to.
  label->gameObject()->AddComponent<PerformanceOverlay>();
  scene.Frame();
  EXPECT_EQ(label->get_Text(), u"");
  // About two thirds of a second at 60 frames a second, long enough for the first refresh; after
  // the single frame above the text was still empty.
  scene.Frame(40);
  const std::u16string first = label->get_Text();
  // Searching backwards from position 0 can only match at the start, so this checks that the text
  // begins with the screen size.
  EXPECT_EQ(first.rfind(u"400x300", 0), 0u);
  // 60 frames a second of the headless clock.
  EXPECT_NE(first.find(u"60.0 FPS"), std::u16string::npos);
  scene.Frame(5);
  EXPECT_EQ(label->get_Text(), first);
}

TEST(PerformanceOverlay, WithoutALabelItSwitchesItselfOffAndReportsTheScene) {
  uitest::UiScene scene;
  std::vector<std::string> errors;
  // Keeps errors only, so other log messages do not upset the count of one below.
  const auto token = engine::Debug::AddListener([&errors](engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Error) errors.emplace_back(message);
  });
  auto* overlay = engine::GameObject::Create("bare")->AddComponent<PerformanceOverlay>();
  scene.Frame();
  // Removed before the checks, because a failed ASSERT returns at once and would leave a listener
  // pointing at a local vector.
  engine::Debug::RemoveListener(token);
  EXPECT_FALSE(overlay->enabled());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("dfLabel"), std::string::npos);
}

}  // namespace

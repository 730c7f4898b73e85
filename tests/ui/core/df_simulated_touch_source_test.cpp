/*
 * Feeds mouse and key events to a simulated touch source and checks the touches it reports, then
 * checks which source the input manager picks. The input has to be polled before the source
 * updates, or the source would sample the previous frame. A touch that ended or was cancelled is
 * reported for one more frame and is then gone.
 */
#include "ui/core/df_simulated_touch_source.h"

#include <gtest/gtest.h>

#include "ui/core/df_mobile_touch_input_source.h"
#include "ui/core/df_simulated_touch_component.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using uitest::UiScene;

class dfSimulatedTouchSourceTest : public testing::Test {
 protected:
  // Polls the input for a new frame, then lets the source sample it.
  void Frame() {
    engine::Input::Poll(0.05f);
    source.Update();
  }
  // The phases used in these tests are 0 for began, 3 for ended and 4 for cancelled.
  std::vector<int> Phases() {
    std::vector<int> phases;
    for (const dfTouchInfo& t : source.get_Touches()) phases.push_back(t.Phase);
    return phases;
  }
  UiScene scene;
  dfSimulatedTouchSource source;
};

TEST_F(dfSimulatedTouchSourceTest, ALeftClickIsBeganThenEndedThenGone) {
  scene.input->SetMousePosition(Vector2(10, 10));
  scene.input->PressMouseButton(0);
  Frame();
  EXPECT_EQ(Phases(), std::vector<int>{0});
  EXPECT_EQ(source.get_Touches()[0].TapCount, 1);
  scene.input->ReleaseMouseButton(0);
  Frame();
  EXPECT_EQ(Phases(), std::vector<int>{3});
  Frame();
  EXPECT_TRUE(Phases().empty());
}

TEST_F(dfSimulatedTouchSourceTest, EscapeCancelsWhileTheButtonIsHeld) {
  scene.input->PressMouseButton(0);
  Frame();
  // The button is not released, so Escape alone ends the touch, and the button still being down
  // must not start a new one in the frame after.
  scene.input->TapKey(engine::KeyCode::Escape);
  Frame();
  EXPECT_EQ(Phases(), std::vector<int>{4});
  Frame();
  EXPECT_TRUE(Phases().empty());
}

TEST_F(dfSimulatedTouchSourceTest, TheSecondTouchMirrorsTheFirst) {
  source.set_MirrorSecondTouch(true);
  scene.input->SetMousePosition(Vector2(100, 100));
  scene.input->PressMouseButton(0);
  Frame();
  // The second touch takes Alt and the right button together, while the left button still holds
  // the first.
  scene.input->PressKey(engine::KeyCode::LeftAlt);
  scene.input->PressMouseButton(1);
  Frame();
  ASSERT_EQ(source.get_TouchCount(), 2);
  scene.input->SetMousePosition(Vector2(110, 100));
  Frame();
  const auto& touches = source.get_Touches();
  ASSERT_EQ(touches.size(), 2u);
  // Both touches are mirrored about x = 100, where the second began: the first moves by 10 to 110,
  // so the second goes to 90.
  EXPECT_FLOAT_EQ(touches[0].Position.x, 110.0f);
  EXPECT_FLOAT_EQ(touches[1].Position.x, 90.0f);
}

TEST(dfInputManagerTouchSource, ChoosesByPriorityAndFallsBackToTheDevice) {
  UiScene scene;
  dfInputManager* input = scene.manager->get_InputManager();
  // The editor-only component offers nothing outside the editor.
  auto* editorOnly = scene.manager->gameObject()->AddComponent<dfSimulatedTouchComponent>();
  // This is the highest priority of the three components, so only the editor rule can keep it from
  // being chosen.
  editorOnly->Priority = 10;
  scene.Frame();
  EXPECT_EQ(input->get_TouchInputSource(), dfMobileTouchInputSource::get_Instance());

  // Clears the source picked in the first frame so that the next frame chooses again.
  input->set_TouchInputSource(nullptr);
  auto* low = scene.manager->gameObject()->AddComponent<dfSimulatedTouchComponent>();
  low->EditorOnly = false;
  low->Priority = 5;
  auto* high = scene.manager->gameObject()->AddComponent<dfSimulatedTouchComponent>();
  high->EditorOnly = false;
  high->Priority = 7;
  scene.Frame();
  // 7 beats 5, and the component with priority 10 is still attached but stays out.
  EXPECT_EQ(input->get_TouchInputSource(), high->get_Source());
}

}  // namespace

// The shelter screen's way to the feedback page: the pause panel's Feedback button opens
// it over the panel, resuming puts it away, and the pause panel and the page are drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/transform.h"
#include "screens/level/feedback_form.h"
#include "screens/level/pause_menu.h"
#include "session_fixture.h"
#include "support/keep_screenshot.h"
#include "ui/controls/controls/df_button.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/core/df_control_event_args.h"
#include "ui/core/df_gui_manager.h"

namespace session_test {
namespace {

class ShelterFeedbackPageTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    StartFamilyDay();
    pause = engine::Object::FindObjectOfType<PauseMenu>();
    ASSERT_NE(pause, nullptr);
  }
  template <class T>
  static T* Named(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
  static void Click(dfControl* control) {
    dfMouseEventArgs args(control, dfMouseButtons::Left, 1, engine::Ray(), engine::Vector2(), 0.0f);
    control->OnClick(&args);
  }

  PauseMenu* pause = nullptr;
};

TEST_F(ShelterFeedbackPageTest, ThePausePanelsFeedbackButtonOpensThePageAndResumingPutsItAway) {
  // Built hidden (inactive) under the screen's manager.
  auto* screen = engine::Object::FindObjectOfType<dfGUIManager>();
  ASSERT_NE(screen, nullptr);
  engine::Transform* pageObject = screen->transform()->Find("FeedbackPage");
  dfPanel* page = pageObject != nullptr ? pageObject->gameObject()->GetComponent<dfPanel>() : nullptr;
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->gameObject()->activeSelf());
  pause->TogglePause();
  Step(2);
  // The panel shows over the book, which the journal brings forward as the day goes.
  const std::filesystem::path paused = engine::Application::persistentDataPath() / "shelter_paused.png";
  ASSERT_FALSE(engine::WriteScreenshot(paused));
  const std::optional<engine::Image> pausedShot = engine::PngWriter::Read(paused);
  ASSERT_TRUE(pausedShot.has_value());
  auto* panel = Named<dfPanel>("PausePanel");
  ASSERT_NE(panel, nullptr);
  // Below the panel's buttons, inside its frame, over the left page: the panel's dark, not
  // the book's paper.
  const engine::Rect area = panel->GetScreenRect();
  const engine::Rgba8 inside = pausedShot->at(static_cast<int>(area.x + area.width * 0.2f),
                                              static_cast<int>(area.y + area.height * 0.95f));
  EXPECT_LT(inside.r, 100) << "the pause panel is drawn over the book";
  auto* button = Named<dfButton>("Feedback");
  ASSERT_NE(button, nullptr);
  Click(button);
  Step(2);
  EXPECT_TRUE(page->gameObject()->activeSelf());
  EXPECT_NE(page->GetComponentInChildren<FeedbackForm>(), nullptr);
  const std::filesystem::path path = engine::Application::persistentDataPath() / "shelter_feedback.png";
  ASSERT_FALSE(engine::WriteScreenshot(path));
  test_support::KeepScreenshot(path);
  pause->TogglePause();
  Step(2);
  EXPECT_FALSE(page->gameObject()->activeSelf()) << "the page goes with the pause panel";
}

}  // namespace
}  // namespace session_test

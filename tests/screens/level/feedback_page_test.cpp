// The feedback page as the player uses it: it opens over its siblings, its boxes and
// message field feed the form (and show the form's values again), the close button and
// a failed send behave as the form says.
#include "screens/level/feedback_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/game_object.h"
#include "engine/math/ray.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "framework/startup.h"
#include "screens/level/feedback_form.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/localized.h"
#include "ui/controls/controls/df_button.h"
#include "ui/controls/controls/df_checkbox.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/core/df_control_event_args.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_textbox.h"

namespace {

class FeedbackPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePersistentManagers();
    player.Step();
    auto* camera = engine::GameObject::Create("ui camera")->AddComponent<engine::Camera>();
    camera->set_orthographic(true);
    // The manager wakes with its camera.
    engine::GameObject* ui = engine::GameObject::Create("ui");
    ui->SetActive(false);
    manager = ui->AddComponent<dfGUIManager>();
    manager->set_FixedWidth(1920);
    manager->set_FixedHeight(1080);
    manager->set_RenderCamera(camera);
    ui->SetActive(true);
    sibling = engine::GameObject::Create("other page", ui->transform())->AddComponent<dfPanel>();
    page = BuildFeedbackPage(manager, {});
    form = GetFeedbackForm(page);
    ASSERT_NE(form, nullptr);
    FeedbackMailSettings settings;
    settings.from = "game@example.org";
    settings.recipients = "dev@example.org";
    settings.subject = "Feedback";
    // Refused before anything is sent: the host is no plain name.
    settings.server.host = "mail.example.org/relay";
    form->set_Settings(settings);
    player.Step();
  }

  template <class T>
  T* Find(const std::string& path) {
    engine::Transform* found = page->transform()->Find("FeedbackForm/" + path);
    return found != nullptr ? found->gameObject()->GetComponent<T>() : nullptr;
  }
  void Click(dfControl* control) {
    dfMouseEventArgs args(control, dfMouseButtons::Left, 1, engine::Ray(), engine::Vector2(), 0.0f);
    control->OnClick(&args);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) player.Step();
  }

  engine::Player player;
  dfGUIManager* manager = nullptr;
  dfPanel* sibling = nullptr;
  dfPanel* page = nullptr;
  FeedbackForm* form = nullptr;
};

TEST_F(FeedbackPageTest, OpensOverItsSiblingsAndTheCloseButtonPutsItAway) {
  EXPECT_FALSE(page->gameObject()->activeSelf()) << "built hidden";
  OpenFeedbackPage(page);
  Frames(2);
  EXPECT_TRUE(page->gameObject()->activeSelf());
  EXPECT_GT(page->get_ZOrder(), sibling->get_ZOrder());
  auto* close = Find<dfButton>("Close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->get_Text(), LocalizedText(feedback_names::kCloseKey));
  Click(close);
  EXPECT_FALSE(page->gameObject()->activeSelf());
  OpenFeedbackPage(page);
  EXPECT_TRUE(page->gameObject()->activeSelf()) << "opens again";
}

TEST_F(FeedbackPageTest, TheBoxesAndTheFieldFeedTheFormAndShowItsValuesAgain) {
  OpenFeedbackPage(page);
  Frames(2);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto* box = Find<dfCheckbox>("Option" + std::to_string(i + 1));
    ASSERT_NE(box, nullptr);
    Click(box);
    Frames(2);
    const bool options[] = {form->get_Option1(), form->get_Option2(), form->get_Option3(), form->get_Option4()};
    for (int j = 0; j < 4; ++j) EXPECT_EQ(options[j], j <= i) << "option " << j + 1;
  }
  auto* message = Find<dfTextbox>("Message");
  ASSERT_NE(message, nullptr);
  message->set_Text(u"The door sticks.");
  Frames(2);
  EXPECT_EQ(form->get_Message(), u"The door sticks.");
  // The form's own values show on the page.
  form->set_Option2(false);
  form->set_Message(u"Never mind.");
  Frames(2);
  EXPECT_FALSE(Find<dfCheckbox>("Option2")->get_IsChecked());
  EXPECT_EQ(message->get_Text(), u"Never mind.");
}

TEST_F(FeedbackPageTest, AFailedSendLeavesThePageOpenAndSaysSoOnIt) {
  OpenFeedbackPage(page);
  Frames(2);
  Click(Find<dfCheckbox>("Option3"));
  Frames(2);
  Click(Find<dfButton>("Send"));
  for (int i = 0; i < 200 && form->get_IsSending(); ++i) {
    player.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(form->get_IsSending());
  EXPECT_TRUE(page->gameObject()->activeSelf());
  EXPECT_EQ(Find<dfLabel>("Status")->get_Text(), LocalizedText(feedback_names::kNotSentKey));
  EXPECT_TRUE(Find<dfCheckbox>("Option3")->get_IsChecked());
  EXPECT_TRUE(form->get_Option3());
}

}  // namespace

// The feedback page as the player uses it: it opens over its siblings, its boxes and
// message field feed the form (and show the form's values again), the close button and
// a failed send behave as the form says.
#include "screens/level/feedback_page.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/math/ray.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/png_writer.h"
#include "engine/render/shader.h"
#include "engine/render/software_renderer.h"
#include "engine/render/system_fonts.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "framework/settings_manager.h"
#include "framework/startup.h"
#include "screens/level/feedback_form.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/localized.h"
#include "support/keep_screenshot.h"
#include "ui/controls/controls/df_button.h"
#include "ui/controls/controls/df_checkbox.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_atlas_loader.h"
#include "ui/core/df_control_event_args.h"
#include "ui/core/df_gui_manager.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/controls/df_textbox.h"
#include "ui/text/fonts/df_dynamic_font.h"

namespace {

// The shelter's design screen: 1920 x 1080 toolkit pixels over an orthographic camera
// that shows two world units of height; the manager wakes with its camera.
dfGUIManager* MakeDesignScreen() {
  auto* camera = engine::GameObject::Create("ui camera")->AddComponent<engine::Camera>();
  camera->set_orthographic(true);
  camera->set_orthographicSize(1.0f);
  camera->transform()->set_position(engine::Vector3(0.0f, 0.0f, -5.0f));
  engine::GameObject* ui = engine::GameObject::Create("ui");
  ui->SetActive(false);
  auto* manager = ui->AddComponent<dfGUIManager>();
  manager->set_FixedWidth(1920);
  manager->set_FixedHeight(1080);
  manager->set_RenderCamera(camera);
  manager->set_PixelPerfectMode(false);
  ui->SetActive(true);
  return manager;
}

class FeedbackPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePersistentManagers();
    player.Step();
    manager = MakeDesignScreen();
    engine::GameObject* ui = manager->gameObject();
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

// The page drawn with the shelter's atlas and font over the design screen (1920 x 1080):
// its panel, boxes, field and buttons stand where the page puts them.
class FeedbackPageScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetResolution(1920, 1080);
    CreatePersistentManagers();
    player.Step();
    SettingsManager::Instance()->Apply();
    manager = MakeDesignScreen();
    atlas = engine::GameObject::Create("atlas")->AddComponent<dfAtlas>();
    ASSERT_TRUE(dfAtlasLoader::Load("atlases/journal", *atlas));
    face = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, 32);
    ASSERT_NE(face, nullptr);
    glyphs = std::make_unique<engine::Material>(engine::Shader::Find(engine::Shader::kUnlitTextName));
    font = engine::GameObject::Create("font")->AddComponent<dfDynamicFont>();
    font->set_BaseFont(face.get());
    font->set_Material(glyphs.get());
    font->set_FontSize(32);
    font->set_LineHeight(face->lineHeight());
    font->set_Baseline(face->ascent());
  }
  void TearDown() override { engine::Screen::SetResolution(1024, 768); }

  engine::Player player;
  dfGUIManager* manager = nullptr;
  dfAtlas* atlas = nullptr;
  std::unique_ptr<engine::Font> face;
  std::unique_ptr<engine::Material> glyphs;
  dfDynamicFont* font = nullptr;
};

TEST_F(FeedbackPageScreenshot, ThePageShowsItsPartsWhereItPutsThem) {
  dfPanel* page = BuildFeedbackPage(manager, {atlas, font, {640.0f, 220.0f}});
  OpenFeedbackPage(page);
  player.RunFrames(5);
  const std::filesystem::path path = engine::Application::persistentDataPath() / "feedback_page.png";
  ASSERT_FALSE(engine::WriteScreenshot(path));
  test_support::KeepScreenshot(path);
  const std::optional<engine::Image> shot = engine::PngWriter::Read(path);
  ASSERT_TRUE(shot.has_value());
  // Design pixels from the top-left corner; the picture has the same size.
  auto at = [&](int x, int y) { return shot->at(x, y); };
  auto bright = [](const engine::Rgba8& p) { return p.r > 220 && p.g > 220 && p.b > 220; };
  const engine::Rgba8 outside = at(400, 540);
  const engine::Rgba8 panel = at(660, 240 + 300);
  EXPECT_FALSE(outside == panel) << "the page's background";
  // The message field is the atlas's white, across its width.
  for (int x : {700, 960, 1220}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(bright(at(x, 220 + 276 + 40)));
  }
  // No status until a send fails: no ink on the status line.
  int statusInk = 0;
  for (int x = 690; x < 1230; ++x)
    for (int y = 220 + 340; y < 220 + 340 + 60; ++y) statusInk += at(x, y).r > 200 ? 1 : 0;
  EXPECT_EQ(statusInk, 0);
  // The send and close buttons' faces differ from the panel behind them.
  EXPECT_FALSE(at(640 + 80 + 100, 220 + 480 + 6) == panel);
  EXPECT_FALSE(at(640 + 360 + 100, 220 + 480 + 6) == panel);
  // Light caption ink beside each box.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int left = 640 + 50 + (i % 2) * 280 + 48;
    const int top = 220 + 110 + (i / 2) * 56 + 6;
    int ink = 0;
    for (int x = left; x < left + 200; ++x)
      for (int y = top; y < top + 32; ++y) ink += at(x, y).r > 200 ? 1 : 0;
    EXPECT_GT(ink, 40);
  }
}

}  // namespace

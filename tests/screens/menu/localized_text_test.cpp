/*
 * Tests the two ways a menu text gets its string: SetText, which wraps to the rectangle's width in
 * languages that wrap by character, and LocalizedText, which turns the scene's text into a lookup
 * key at start. The fixture brings up the managers with the codes EN and JA, and the language
 * index picks between them. Texts are created under a canvas with a chosen width, because that
 * width becomes the line length.
 */
#include "screens/menu/ui_text_extensions.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/platform/system_info.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/resolution_manager.h"
#include "framework/settings_manager.h"
#include "framework/word_wrapper.h"

namespace {

class LocalizedTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SystemInfo::SetSystemLanguage(engine::SystemLanguage::English);
    engine::GameObject* object = engine::GameObject::Create("managers");
    // Kept inactive until the language codes are set, so that the managers come up with both codes
    // already present.
    object->SetActive(false);
    object->AddComponent<ResolutionManager>();
    settings = object->AddComponent<SettingsManager>();
    settings->SetLanguageCodes({u"EN", u"JA"});
    object->SetActive(true);
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
  }
  // The system language is static state and would otherwise carry over into later tests.
  void TearDown() override { engine::SystemInfo::ClearSystemLanguage(); }

  // Writes the string straight to the component, without SetText, so the starting text is never
  // wrapped.
  engine::ui::Text* MakeText(float width, std::u16string text) {
    engine::GameObject* object = engine::GameObject::Create("text", canvas->transform());
    engine::ui::RectOf(object)->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {width, 40.0f});
    auto* component = object->AddComponent<engine::ui::Text>();
    component->set_text(std::move(text));
    return component;
  }

  engine::Player player;
  SettingsManager* settings = nullptr;
  engine::GameObject* canvas = nullptr;
};

TEST_F(LocalizedTextTest, SetTextWrapsByTheRectangleOnlyInCharacterWrapLanguages) {
  const std::u16string value = u"one two three four";
  engine::ui::Text* text = MakeText(4.0f, u"");
  UITextExtensions::SetText(text, value);
  // The value has 18 characters against a width of 4, yet English leaves it whole.
  EXPECT_EQ(UITextExtensions::GetText(text), value);
  settings->set_LanguageIndex(1);
  ASSERT_TRUE(settings->UsesCharacterWrap());
  UITextExtensions::SetText(text, value);
  EXPECT_EQ(text->text(), WordWrapper::get_Instance().Wrap(value, 4, WordWrapper::kModeBalanced));
  // Without this, a Wrap that returned its input would satisfy the comparison above.
  EXPECT_NE(text->text(), value);
  // A rectangle of no width wraps with a line length of 0.
  engine::ui::Text* narrow = MakeText(0.0f, u"");
  UITextExtensions::SetText(narrow, value);
  EXPECT_EQ(narrow->text(), WordWrapper::get_Instance().Wrap(value, 0, WordWrapper::kModeBalanced));
  settings->set_LanguageIndex(0);
}

TEST_F(LocalizedTextTest, StartLooksTheLowerCaseTextUpAndKeepsTheKey) {
  engine::ui::Text* text = MakeText(200.0f, u"Menu_Title");
  auto* localized = text->gameObject()->AddComponent<LocalizedText>();
  player.Step();
  EXPECT_EQ(localized->get_Key(), u"menu_title");
  // No text for the key: the key itself, never the scene's capitals.
  EXPECT_EQ(text->text(), u"menu_title");

  engine::ui::Text* kept = MakeText(200.0f, u"As Is");
  auto* off = kept->gameObject()->AddComponent<LocalizedText>();
  // Has to be set before the next frame, in which the component would otherwise replace "As Is" by
  // its lower-case key.
  off->set_Localize(false);
  player.Step();
  EXPECT_EQ(kept->text(), u"As Is");
}

}  // namespace

// Real glyphs: a rich text label draws a heading, a list and a link in DejaVu Sans, and the
// software renderer's picture shows each piece of text where its layout box lies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/system_fonts.h"
#include "engine/text/utf16.h"
#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/controls/df_rich_text_label.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/markup/df_markup_box.h"
#include "ui/text/markup/df_markup_text_box.h"

namespace {

const dfMarkupTextBox* FindText(const dfMarkupBox* box, std::u16string_view text) {
  if (const auto* t = dynamic_cast<const dfMarkupTextBox*>(box); t != nullptr && t->get_Text() == text) return t;
  for (const dfMarkupBox* child : box->Children) {
    if (const dfMarkupTextBox* found = FindText(child, text)) return found;
  }
  return nullptr;
}

TEST(dfRichTextLabelScreenshot, HeadingListAndLinkAreDrawnWhereTheirBoxesAre) {
  uitest::UiScene scene;
  scene.camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  scene.camera->set_backgroundColor(engine::Color(0, 0, 0, 1));
  uitest::TextFixtures fixtures;
  std::string error;
  std::unique_ptr<engine::Font> engineFont = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, 16, &error);
  ASSERT_NE(engineFont, nullptr) << error;
  engine::Material* material = scene.NewMaterial();
  dfDynamicFont* font = engine::GameObject::Create("DejaVu")->AddComponent<dfDynamicFont>();
  font->set_BaseFont(engineFont.get());
  font->set_Material(material);
  font->set_FontSize(16);
  font->set_LineHeight(engineFont->lineHeight());
  font->set_Baseline(engineFont->ascent());

  const float x = 20;
  const float y = 16;
  const float w = 360;
  const float h = 260;
  auto* label = scene.Add<dfRichTextLabel>(x, y, w, h);
  label->set_Atlas(fixtures.atlas);
  label->set_Font(font);
  label->set_FontSize(16);
  label->set_Text(
      u"<h1>Day 12</h1>"
      u"<ul><li>Water</li><li>Food</li></ul>"
      u"<p>Read the <a href=\"radio\">log</a> tonight.</p>");
  scene.Frame(3);

  engine::Image image;
  engine::SoftwareRenderer renderer;
  renderer.RenderFrame(image);
  if (const char* path = std::getenv("SHELTER_RICH_TEXT_SCREENSHOT")) engine::PngWriter::Write(path, image);

  const dfMarkupBox* root = label->get_ViewportBox();
  ASSERT_NE(root, nullptr);
  // Nothing is drawn outside the label.
  EXPECT_EQ(uitest::FindBrightPixels(image, x, y, x + w, y + h).outside, 0);
  const float descent = static_cast<float>(font->get_Descent());
  for (const std::u16string_view word : {u"Day", u"12", u"Water", u"Food", u"log", u"tonight."}) {
    SCOPED_TRACE(engine::ToUtf8(word));
    const dfMarkupTextBox* box = FindText(root, word);
    ASSERT_NE(box, nullptr);
    const engine::Vector2 at = box->GetOffset() + engine::Vector2(x, y);
    const uitest::BrightPixels pixels =
        uitest::FindBrightPixels(image, at.x, at.y, at.x + box->Size.x, at.y + box->Size.y + descent);
    EXPECT_GT(pixels.inside, 20);
  }
  // The heading is twice the size of the list text, and the list sits below it.
  const dfMarkupTextBox* day = FindText(root, u"Day");
  const dfMarkupTextBox* water = FindText(root, u"Water");
  EXPECT_EQ(day->Style.FontSize, 32);
  EXPECT_GT(water->GetOffset().y, day->GetOffset().y + day->Size.y);
  // The bullets stand left of their items.
  const dfMarkupTextBox* bullet = FindText(root, u"\u2022");
  ASSERT_NE(bullet, nullptr);
  EXPECT_LT(bullet->GetOffset().x + bullet->Size.x, water->GetOffset().x);
}

}  // namespace

// Real glyphs: a rich text label draws a heading, a list and a link in DejaVu Sans, and the
// software renderer's picture shows each piece of text where its layout box lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/system_fonts.h"
#include "engine/text/utf16.h"
#include "ui/support/markup_lines.h"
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

// The first column with a bright pixel in rows [top, bottom), or the width.
int LeftmostInk(const engine::Image& image, int top, int bottom) {
  int column = image.width();
  for (int py = std::max(0, top); py < std::min(image.height(), bottom); ++py) {
    for (int px = 0; px < column; ++px) {
      const engine::Rgba8 p = image.at(px, py);
      if (p.r > 128 && p.g > 128 && p.b > 128) column = px;
    }
  }
  return column;
}

// A day's entry as the journal writes it: paragraphs split by line breaks, wrapped by the
// label at a width where several lines break at a blank.
constexpr float kJournalWidth = 233;
constexpr std::u16string_view kJournalText =
    u"We shared the last of the water tonight and listened to the radio until the batteries ran low.\n"
    u"Timmy asked when the soldiers would come. Nobody answered him, and the wind kept knocking at the door "
    u"all through the night.";

// A label in DejaVu Sans at 16 pixels over a black screen, drawn by the software renderer.
class dfRichTextLabelScreenshot : public testing::Test {
 protected:
  static constexpr float x = 20;
  static constexpr float y = 16;
  static constexpr float h = 260;

  void SetUp() override {
    scene.camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
    scene.camera->set_backgroundColor(engine::Color(0, 0, 0, 1));
    std::string error;
    engineFont = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, 16, &error);
    ASSERT_NE(engineFont, nullptr) << error;
    font = engine::GameObject::Create("DejaVu")->AddComponent<dfDynamicFont>();
    font->set_BaseFont(engineFont.get());
    font->set_Material(scene.NewMaterial());
    font->set_FontSize(16);
    font->set_LineHeight(engineFont->lineHeight());
    font->set_Baseline(engineFont->ascent());
  }

  dfRichTextLabel* Label(float w, bool preserveWhitespace, std::u16string_view text) {
    auto* label = scene.Add<dfRichTextLabel>(x, y, w, h);
    label->set_Atlas(fixtures.atlas);
    label->set_Font(font);
    label->set_FontSize(16);
    label->set_PreserveWhitespace(preserveWhitespace);
    label->set_Text(text);
    return label;
  }

  // Runs frames, then draws the picture (kept at the path the variable names, if set).
  engine::Image Draw(const char* keepVariable) {
    scene.Frame(3);
    engine::Image image;
    engine::SoftwareRenderer renderer;
    renderer.RenderFrame(image);
    if (const char* path = std::getenv(keepVariable)) engine::PngWriter::Write(path, image);
    return image;
  }

  uitest::UiScene scene;
  uitest::TextFixtures fixtures;
  std::unique_ptr<engine::Font> engineFont;
  dfDynamicFont* font = nullptr;
};

TEST_F(dfRichTextLabelScreenshot, HeadingListAndLinkAreDrawnWhereTheirBoxesAre) {
  const float w = 360;
  dfRichTextLabel* label = Label(w, false,
                                 u"<h1>Day 12</h1>"
                                 u"<ul><li>Water</li><li>Food</li></ul>"
                                 u"<p>Read the <a href=\"radio\">log</a> tonight.</p>");
  const engine::Image image = Draw("SHELTER_RICH_TEXT_SCREENSHOT");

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

// A journal page keeps its white space (its line breaks are its layout) and wraps its
// paragraphs: every wrapped line's ink starts at the label's left edge, where a space
// carried over from the break would push it one blank to the right.
TEST_F(dfRichTextLabelScreenshot, WrappedLinesOfAJournalPageStartAtTheLeftEdge) {
  dfRichTextLabel* label = Label(kJournalWidth, true, kJournalText);
  const engine::Image image = Draw("SHELTER_WRAPPED_TEXT_SCREENSHOT");

  const dfMarkupBox* root = label->get_ViewportBox();
  ASSERT_NE(root, nullptr);
  const std::vector<const dfMarkupBox*> lines = uitest::LinesOf(root);
  ASSERT_GT(lines.size(), 4u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    const dfMarkupBox* line = lines[i];
    ASSERT_FALSE(line->Children.empty());
    const auto* first = dynamic_cast<const dfMarkupTextBox*>(line->Children.front());
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->get_IsWhitespace());
    const engine::Vector2 at = line->GetOffset() + engine::Vector2(x, y);
    const int ink = LeftmostInk(image, static_cast<int>(at.y), static_cast<int>(at.y + line->Size.y));
    // A glyph's own side bearing is a pixel or two; a blank is five.
    EXPECT_LE(ink, static_cast<int>(x) + 2);
    EXPECT_GE(ink, static_cast<int>(x) - 1);
  }
}

}  // namespace

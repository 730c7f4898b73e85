/*
 * Checks the reading of a bitmap font from JSON and then draws text with a shipped one. The first
 * test breaks one value at a time in a valid description and expects ReadJson to return false with
 * a message. The second loads a font resource, applies it to an atlas and a font, lets a control
 * render a line with it and inspects the pixels of the finished frame.
 */
#include "ui/text/fonts/df_bitmap_font_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/resources.h"
#include "ui/core/df_pivot_point.h"
#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/fonts/df_text_renderer.h"

namespace {

// The smallest description the tests need, with one glyph and one kerning pair. A glyph row has
// eight integers, beginning with the character code, x, y, width and height and ending with the
// advance; a kerning row is two character codes and an amount.
nlohmann::json ValidFont() {
  return nlohmann::json{{"size", 16},         {"lineHeight", 19},    {"texture", "fonts/x"},
                        {"textureWidth", 64}, {"textureHeight", 32}, {"sprite", "x"},
                        {"glyphs", {{65, 0, 0, 10, 12, 0, 3, 11}}},  {"kerning", {{65, 86, -1}}}};
}

TEST(dfBitmapFontData, RefusesWhatIsNotAWellFormedFont) {
  // Each row replaces a single key. The glyph outside the texture starts at x 60 and is 10 wide,
  // so it would end at 70 in a texture 64 wide.
  const struct {
    const char* name;
    const char* key;
    nlohmann::json value;
  } rows[] = {
      {"size zero", "size", 0},
      {"size not a number", "size", "16"},
      {"huge texture", "textureWidth", 100000},
      {"glyph outside the texture", "glyphs", {{65, 60, 0, 10, 12, 0, 3, 11}}},
      {"glyph with a negative size", "glyphs", {{65, 0, 0, -1, 12, 0, 3, 11}}},
      {"glyph row too short", "glyphs", {{65, 0, 0}}},
      {"glyph value not an integer", "glyphs", {{65, 0.5, 0, 1, 1, 0, 0, 1}}},
      {"glyphs not a list", "glyphs", 3},
      {"kerning row of text", "kerning", {{"A", "V", -1}}},
      {"texture path climbing out", "texture", "../../etc/passwd"},
      {"absolute texture path", "texture", "/etc/passwd"},
      {"empty sprite", "sprite", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    nlohmann::json font = ValidFont();
    font[row.key] = row.value;
    // Fresh for every row, so a message left by an earlier refusal cannot satisfy the check below.
    dfBitmapFontData data;
    std::string error;
    EXPECT_FALSE(data.ReadJson(font, error));
    EXPECT_FALSE(error.empty());
  }
  dfBitmapFontData data;
  std::string error;
  // The unchanged description must pass; otherwise the refusals above would say nothing about the
  // values that were swapped in.
  ASSERT_TRUE(data.ReadJson(ValidFont(), error)) << error;
  EXPECT_EQ(data.glyphs.size(), 1u);
  EXPECT_EQ(data.kerning[0].amount, -1);
  EXPECT_FALSE(data.ReadJson(nlohmann::json::array(), error));
}

class BitmapTextControl : public dfControl {
 public:
  // Has to be set before a frame rebuilds the control, because OnRebuildRenderData uses it
  // directly.
  dfFont* font = nullptr;
  std::u16string text;
  engine::Vector2 renderedSize;

  void OnRebuildRenderData() override {
    dfTextRenderer::Scoped renderer(font->ObtainRenderer());
    const float p = PixelsToUnits();
    renderer->set_MaxSize(get_Size());
    renderer->set_PixelRatio(p);
    // The upper left corner is computed in pixels from pivot and size, then scaled by the same
    // ratio the renderer got, so that origin and glyphs share one unit.
    renderer->set_Origin(dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size()) * p);
    renderer->Render(text, *renderData_);
    renderData_->Material = font->get_Material();
    renderedSize = renderer->get_RenderedSize();
  }
};

TEST(dfBitmapFontData, TheShippedFontDrawsText) {
  uitest::UiScene scene;
  scene.camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  // A black background leaves the drawn glyphs as the bright pixels that are counted later.
  scene.camera->set_backgroundColor(engine::Color(0, 0, 0, 1));
  const auto data = engine::Resources::Load<dfBitmapFontData>("fonts/dejavu_sans_16");
  ASSERT_NE(data, nullptr);
  EXPECT_GT(data->glyphs.size(), 180u);
  dfAtlas* atlas = engine::GameObject::Create("Font Atlas")->AddComponent<dfAtlas>();
  dfFont* font = engine::GameObject::Create("Font")->AddComponent<dfFont>();
  data->ApplyTo(*font, *atlas);
  ASSERT_TRUE(font->get_IsValid());
  ASSERT_NE(font->GetGlyph(u'\u00e9'), nullptr);  // Latin-1 letters are in

  const float x = 30;
  const float y = 40;
  BitmapTextControl* control = scene.Add<BitmapTextControl>(x, y, 300, 60);
  control->font = font;
  control->text = u"Day one: we found water";
  scene.Frame(2);
  engine::Image image;
  engine::SoftwareRenderer renderer;
  renderer.RenderFrame(image);
  // Writes the frame to a file when the variable holds a path; the checks do not depend on it.
  if (const char* path = std::getenv("SHELTER_TEXT_SCREENSHOT")) engine::PngWriter::Write(path, image);
  const engine::Vector2 size = control->renderedSize;
  // The search box starts at the control's corner and is as large as the size the renderer
  // reported. Bright pixels outside it would mean that text was drawn beyond its reported size.
  const uitest::BrightPixels text = uitest::FindBrightPixels(image, x, y, x + size.x, y + size.y);
  EXPECT_GT(text.inside, 150);
  EXPECT_EQ(text.outside, 0);
}

}  // namespace

// Real glyphs: a label draws DejaVu Sans on a background sprite, and the software
// renderer's picture shows the text inside the label, where its padding and alignment put it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/system_fonts.h"
#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/controls/df_label.h"
#include "ui/text/fonts/df_dynamic_font.h"

namespace {

// Only pixels whose three channels all exceed 128 count as text, so the camera clears to opaque
// black and the label gets no background sprite. The picture is then searched for such pixels
// inside and outside the padded area.
TEST(dfLabelScreenshot, DejaVuTextSitsInsideTheAutoSizedLabel) {
  uitest::UiScene scene;
  scene.camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  scene.camera->set_backgroundColor(engine::Color(0, 0, 0, 1));
  uitest::TextFixtures fixtures;
  std::string error;
  std::unique_ptr<engine::Font> engineFont = engine::SystemFonts::Load(engine::SystemFontFamily::Sans, 18, &error);
  ASSERT_NE(engineFont, nullptr) << error;
  engine::Material* material = scene.NewMaterial();
  dfDynamicFont* font = engine::GameObject::Create("DejaVu")->AddComponent<dfDynamicFont>();
  // The toolkit font gets a bare pointer, so engineFont keeps ownership and must outlive the
  // frames and the rendering below.
  font->set_BaseFont(engineFont.get());
  font->set_Material(material);
  font->set_FontSize(18);
  font->set_LineHeight(engineFont->lineHeight());
  font->set_Baseline(engineFont->ascent());

  const float x = 40;
  const float y = 50;
  dfLabel* label = scene.Add<dfLabel>(x, y, 10, 10);
  label->set_Atlas(fixtures.atlas);
  label->set_Font(font);
  label->set_Padding(engine::RectOffset(6, 6, 4, 4));
  label->set_AutoSize(true);
  label->set_Text(u"Day 12: the radio works");
  scene.Frame(3);

  engine::Image image;
  engine::SoftwareRenderer renderer;
  renderer.RenderFrame(image);
  if (const char* path = std::getenv("SHELTER_LABEL_SCREENSHOT")) engine::PngWriter::Write(path, image);

  const engine::Vector2 size = label->get_Size();
  // The label starts 10 pixels wide, so a width above 150 shows that auto-size has measured the
  // text.
  ASSERT_GT(size.x, 150.0f);
  // The left edge is 40 + 6 = 46 and the top 50 + 4 = 54; FindBrightPixels allows one pixel more
  // on each side.
  const uitest::BrightPixels text =
      uitest::FindBrightPixels(image, x + 6, y + 4, x + size.x - 6, y + size.y - 4 + static_cast<float>(font->get_Descent()));
  EXPECT_GT(text.inside, 200);
  EXPECT_EQ(text.outside, 0);
  // The first bright column must lie from 45 to 49. A picture without text reports the image width
  // and fails here.
  EXPECT_LE(text.firstColumn, x + 6 + 3);  // the padding moves the text right
  EXPECT_GE(text.firstColumn, x + 6 - 1);
}

}  // namespace

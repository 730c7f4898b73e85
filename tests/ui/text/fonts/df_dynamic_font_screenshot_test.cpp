// Real glyphs: a control draws DejaVu Sans through the dynamic renderer and the software
// renderer's picture shows the text exactly where the renderer says it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/system_fonts.h"
#include "ui/core/df_pivot_point.h"
#include "ui/support/text_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/df_text_renderer.h"

namespace {

class TextControl : public dfControl {
 public:
  dfDynamicFont* font = nullptr;
  std::u16string text;
  engine::Vector2 renderedSize;

  void OnRebuildRenderData() override {
    dfTextRenderer::Scoped renderer(font->ObtainRenderer());
    const float p = PixelsToUnits();
    renderer->set_WordWrap(true);
    renderer->set_MaxSize(get_Size());
    renderer->set_PixelRatio(p);
    renderer->set_Origin(dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size()) * p);
    renderer->set_DefaultColor(engine::Color32(255, 255, 255, 255));
    renderer->set_TabSize(0);
    renderer->Render(text, *renderData_);
    renderedSize = renderer->get_RenderedSize();
  }
};

TEST(DynamicFontScreenshot, DejaVuTextAppearsWhereTheRendererSays) {
  uitest::UiScene scene;
  scene.camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  scene.camera->set_backgroundColor(engine::Color(0, 0, 0, 1));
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

  const float x = 40;
  const float y = 60;
  TextControl* control = scene.Add<TextControl>(x, y, 300, 100);
  control->font = font;
  control->text = u"Shelter keeps us warm tonight";
  scene.Frame(2);

  engine::Image image;
  engine::SoftwareRenderer renderer;
  renderer.RenderFrame(image);
  if (const char* path = std::getenv("SHELTER_TEXT_SCREENSHOT")) engine::PngWriter::Write(path, image);

  const engine::Vector2 size = control->renderedSize;
  ASSERT_GT(size.x, 100.0f);
  ASSERT_GT(size.y, 10.0f);
  // Lines are one baseline apart; the descenders of the last line reach one descent below.
  const float bottom = y + size.y + static_cast<float>(font->get_Descent());
  const uitest::BrightPixels text = uitest::FindBrightPixels(image, x, y, x + size.x, bottom);
  EXPECT_GT(text.inside, 200);
  EXPECT_EQ(text.outside, 0);
  // The text starts at the control's left edge and its first line reaches near its top.
  EXPECT_LE(text.firstColumn, x + 3);
  EXPECT_LE(text.firstRow, y + 6);
}

}  // namespace

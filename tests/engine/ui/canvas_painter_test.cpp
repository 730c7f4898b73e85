#include "engine/ui/canvas_painter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/system_fonts.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// Screen pixels, y up, as the frame image holds them (y down).
engine::Rgba8 At(const engine::Image& frame, int x, int y) { return frame.at(x, frame.height() - 1 - y); }

bool Near(engine::Rgba8 a, engine::Rgba8 b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

class CanvasPainterTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Screen::SetResolution(400, 300);
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_backgroundColor(Color(0.2f, 0.2f, 0.4f, 1.0f));
  }
  engine::Image Render() {
    engine::Image frame;
    SoftwareRenderer().RenderFrame(frame);
    return frame;
  }
  static constexpr engine::Rgba8 kClear{51, 51, 102, 255};
};

TEST_F(CanvasPainterTest, ACanvasWithAButtonAToggleASliderAndTextDrawsOverTheCamera) {
  std::string error;
  std::unique_ptr<Font> font = SystemFonts::Load(SystemFontFamily::Sans, 16, &error);
  ASSERT_NE(font, nullptr) << error;

  Image* button = Graphic("Button", {20.0f, 200.0f}, {160.0f, 60.0f});
  button->set_color(Color(0.8f, 0.5f, 0.1f, 1.0f));
  button->gameObject()->AddComponent<Button>();
  Text* label = Element("Label", {}, {}, button->gameObject())->AddComponent<Text>();
  RectOf(label->gameObject())->Stretch();
  label->set_font(font.get());
  label->set_fontSize(24);
  label->set_alignment(TextAlignment::MiddleCenter);
  label->set_color(Color(0.0f, 0.0f, 0.0f, 1.0f));
  label->set_text(u"Start");

  Image* box = Graphic("Toggle", {220.0f, 210.0f}, {40.0f, 40.0f});
  Image* check = Graphic("Check", {8.0f, 8.0f}, {24.0f, 24.0f}, box->gameObject());
  check->set_color(Color(0.1f, 0.7f, 0.1f, 1.0f));
  auto* toggle = box->gameObject()->AddComponent<Toggle>();
  toggle->set_checkGraphic(check);
  toggle->set_isOn(true);

  Image* track = Graphic("Slider", {20.0f, 120.0f}, {360.0f, 20.0f});
  track->set_color(Color(0.5f, 0.5f, 0.5f, 1.0f));
  Image* fill = Graphic("Fill", {}, {}, track->gameObject());
  fill->set_color(Color(0.2f, 0.6f, 1.0f, 1.0f));
  auto* slider = track->gameObject()->AddComponent<Slider>();
  slider->set_fillRect(fill->rectTransform());
  slider->set_value(0.5f);

  Text* caption = Element("Caption", {20.0f, 20.0f}, {360.0f, 80.0f})->AddComponent<Text>();
  caption->set_font(font.get());
  caption->set_fontSize(18);
  caption->set_text(u"Canvases draw after every camera, wrapped at their width.");

  const engine::Image frame = Render();
  if (const char* path = std::getenv("SHELTER_UI_SCREENSHOT")) PngWriter::Write(path, frame);

  EXPECT_EQ(At(frame, 5, 5), kClear);
  EXPECT_TRUE(Near(At(frame, 25, 205), {204, 128, 26, 255}));
  EXPECT_TRUE(Near(At(frame, 240, 230), {26, 179, 26, 255}));
  EXPECT_TRUE(Near(At(frame, 222, 212), {255, 255, 255, 255}));
  EXPECT_TRUE(Near(At(frame, 100, 130), {51, 153, 255, 255}));
  EXPECT_TRUE(Near(At(frame, 300, 130), {128, 128, 128, 255}));
  // The label's dark glyphs lie in the button's middle; the caption wraps onto two lines.
  int dark = 0;
  for (int x = 60; x < 140; ++x) {
    for (int y = 215; y < 245; ++y) dark += At(frame, x, y).r < 100 ? 1 : 0;
  }
  EXPECT_GT(dark, 50);
  EXPECT_EQ(caption->Layout().size(), 2u);

  // Off, the check is gone; an inactive element draws nothing.
  toggle->set_isOn(false);
  track->gameObject()->SetActive(false);
  const engine::Image after = Render();
  EXPECT_TRUE(Near(At(after, 240, 230), {255, 255, 255, 255}));
  EXPECT_EQ(At(after, 100, 130), kClear);
}

TEST_F(CanvasPainterTest, FillsPreserveAspectAndLaterCanvasesDrawOnTop) {
  Image* bar = Graphic("Bar", {0.0f, 0.0f}, {100.0f, 10.0f});
  bar->set_type(ImageType::Filled);
  bar->set_fillMethod(FillMethod::Horizontal);
  bar->set_fillAmount(0.3f);
  Image* dial = Graphic("Dial", {200.0f, 0.0f}, {100.0f, 100.0f});
  dial->set_type(ImageType::Filled);
  dial->set_fillMethod(FillMethod::Radial);
  dial->set_fillAmount(0.25f);
  dial->set_fillAmount(7.0f);
  EXPECT_EQ(dial->fillAmount(), 1.0f);
  dial->set_fillAmount(0.25f);

  Texture2D texture(8, 2);
  SpriteAtlas atlas("Icons");
  atlas.Add("wide", &texture, Rect(0.0f, 0.0f, 4.0f, 2.0f));
  atlas.Add("other", &texture, Rect(4.0f, 0.0f, 4.0f, 2.0f));
  Sprite* sprite = atlas.GetSprite("wide");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(atlas.GetSprite("Wide"), nullptr);
  EXPECT_FLOAT_EQ(atlas.GetSprite("other")->uvRect().x, 0.5f);
  Image* picture = Graphic("Picture", {0.0f, 150.0f}, {100.0f, 100.0f});
  picture->set_sprite(sprite);
  picture->set_preserveAspect(true);
  // Fitted about its pivot: the middle.
  picture->rectTransform()->set_pivot({0.5f, 0.5f});
  picture->rectTransform()->set_anchoredPosition({50.0f, 200.0f});
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 2; ++y) texture.SetPixel(x, y, Color(1.0f, 0.0f, 0.0f, 1.0f));
  }

  GameObject* overlayObject = GameObject::Create("Overlay");
  overlayObject->AddComponent<Canvas>()->set_drawOrder(5);
  Image* cover = Graphic("Cover", {350.0f, 250.0f}, {50.0f, 50.0f}, overlayObject);
  cover->set_color(Color(0.0f, 0.0f, 0.0f, 1.0f));
  Image* under = Graphic("Under", {340.0f, 240.0f}, {40.0f, 40.0f});
  under->set_color(Color(0.0f, 1.0f, 0.0f, 1.0f));

  const engine::Image frame = Render();
  const engine::Rgba8 white{255, 255, 255, 255};
  EXPECT_EQ(At(frame, 25, 5), white);
  EXPECT_EQ(At(frame, 35, 5), kClear);
  EXPECT_EQ(At(frame, 270, 80), white);   // upper right: the first quarter clockwise
  EXPECT_EQ(At(frame, 230, 80), kClear);  // upper left: not yet
  EXPECT_EQ(At(frame, 230, 20), kClear);
  // A 2:1 sprite in a square keeps its proportions, centred.
  EXPECT_EQ(At(frame, 50, 200), (engine::Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(At(frame, 50, 160), kClear);
  EXPECT_EQ(At(frame, 50, 240), kClear);
  // The overlay canvas, later in draw order, covers the first canvas's element.
  EXPECT_EQ(At(frame, 360, 260), (engine::Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(At(frame, 345, 245), (engine::Rgba8{0, 255, 0, 255}));
}

}  // namespace
}  // namespace engine::ui

/*
 * Renders canvases with the software renderer into a 400 by 300 frame and checks single pixels,
 * which covers the whole path from elements to final colours. The fixture adds a camera with a
 * plain background, so a pixel of that colour means that no element was drawn there. Positions are
 * given with y up, as the elements use them, and turned over when the frame is read. Where a pixel
 * would say too little, the tests look at the recorded draw list or at an element's drawn colour
 * instead.
 */
#include "engine/ui/canvas_painter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <array>
#include <memory>
#include <utility>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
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

// Allows two steps per channel for rounding in blending and conversion. Alpha is not compared.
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
  // Uses a new renderer and a new image each time, so two renders in one test share nothing but
  // the scene.
  engine::Image Render() {
    engine::Image frame;
    SoftwareRenderer().RenderFrame(frame);
    return frame;
  }
  // The camera's background as bytes: 0.2 * 255 = 51 and 0.4 * 255 = 102. The two have to be
  // changed together.
  static constexpr engine::Rgba8 kClear{51, 51, 102, 255};
};

TEST_F(CanvasPainterTest, ACanvasWithAButtonAToggleASliderAndTextDrawsOverTheCamera) {
  std::string error;
  std::unique_ptr<Font> font = SystemFonts::Load(SystemFontFamily::Sans, 16, &error);
  // Stops here with the loader's message when no font can be loaded, since the texts below use the
  // font's pointer. The font is declared before them and has to outlive both renders.
  ASSERT_NE(font, nullptr) << error;

  Image* button = Graphic("Button", {20.0f, 200.0f}, {160.0f, 60.0f});
  button->set_color(Color(0.8f, 0.5f, 0.1f, 1.0f));
  button->gameObject()->AddComponent<Button>();
  Text* label = Element("Label", {}, {}, button->gameObject())->AddComponent<Text>();
  // The label takes its rectangle from the button, which is why it was created without a position
  // or size.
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
  // The slider sets the fill's extent from its value, so the fill needs no size of its own. At 0.5
  // it covers x 20 to 200 of a track that ends at 380.
  slider->set_fillRect(fill->rectTransform());
  slider->set_value(0.5f);

  Text* caption = Element("Caption", {20.0f, 20.0f}, {360.0f, 80.0f})->AddComponent<Text>();
  caption->set_font(font.get());
  caption->set_fontSize(18);
  caption->set_text(u"Canvases draw after every camera, wrapped at their width.");

  const engine::Image frame = Render();
  // Writes the frame to the path in this environment variable so that it can be looked at; without
  // the variable nothing is written.
  if (const char* path = std::getenv("SHELTER_UI_SCREENSHOT")) PngWriter::Write(path, frame);

  EXPECT_EQ(At(frame, 5, 5), kClear);
  // Taken near the button's corner, away from the label. The colour is 0.8, 0.5 and 0.1 times 255,
  // rounded: 204, 128, 26.
  EXPECT_TRUE(Near(At(frame, 25, 205), {204, 128, 26, 255}));
  EXPECT_TRUE(Near(At(frame, 240, 230), {26, 179, 26, 255}));
  // The check starts 8 pixels inside the box, so this point in the margin shows the box's own
  // white.
  EXPECT_TRUE(Near(At(frame, 222, 212), {255, 255, 255, 255}));
  // x 100 lies in the filled half of the slider, and x 300 on the next line in the bare track.
  EXPECT_TRUE(Near(At(frame, 100, 130), {51, 153, 255, 255}));
  EXPECT_TRUE(Near(At(frame, 300, 130), {128, 128, 128, 255}));
  // The label's dark glyphs lie in the button's middle; the caption wraps onto two lines.
  int dark = 0;
  // The window surrounds the button's centre at (100, 230). The button's red is 204, so a red
  // below 100 can only come from the black glyphs. Counting them avoids tying the test to one
  // font's shapes.
  for (int x = 60; x < 140; ++x) {
    for (int y = 215; y < 245; ++y) dark += At(frame, x, y).r < 100 ? 1 : 0;
  }
  EXPECT_GT(dark, 50);
  EXPECT_EQ(caption->Layout().size(), 2u);

  // Off, the check is gone; an inactive element draws nothing.
  toggle->set_isOn(false);
  // Deactivating the track takes its child, the fill, with it, so the background shows at a point
  // that was blue before.
  track->gameObject()->SetActive(false);
  const engine::Image after = Render();
  EXPECT_TRUE(Near(At(after, 240, 230), {255, 255, 255, 255}));
  EXPECT_EQ(At(after, 100, 130), kClear);
}

TEST_F(CanvasPainterTest, FillsPreserveAspectAndLaterCanvasesDrawOnTop) {
  Image* bar = Graphic("Bar", {0.0f, 0.0f}, {100.0f, 10.0f});
  bar->set_type(ImageType::Filled);
  bar->set_fillMethod(FillMethod::Horizontal);
  // 0.3 of a width of 100 ends at x 30, between the probes at 25 and 35.
  bar->set_fillAmount(0.3f);
  Image* dial = Graphic("Dial", {200.0f, 0.0f}, {100.0f, 100.0f});
  dial->set_type(ImageType::Filled);
  dial->set_fillMethod(FillMethod::Radial);
  dial->set_fillAmount(0.25f);
  // An amount above 1 is held to 1. It is then set back to the quarter that the pixels below rely
  // on.
  dial->set_fillAmount(7.0f);
  EXPECT_EQ(dial->fillAmount(), 1.0f);
  dial->set_fillAmount(0.25f);

  Texture2D texture(8, 2);
  SpriteAtlas atlas("Icons");
  atlas.Add("wide", &texture, Rect(0.0f, 0.0f, 4.0f, 2.0f));
  // This region starts at texel 4 of 8, hence the u of 0.5 checked below.
  atlas.Add("other", &texture, Rect(4.0f, 0.0f, 4.0f, 2.0f));
  Sprite* sprite = atlas.GetSprite("wide");
  ASSERT_NE(sprite, nullptr);
  // Sprite names are matched with their letter case.
  EXPECT_EQ(atlas.GetSprite("Wide"), nullptr);
  EXPECT_FLOAT_EQ(atlas.GetSprite("other")->uvRect().x, 0.5f);
  Image* picture = Graphic("Picture", {0.0f, 150.0f}, {100.0f, 100.0f});
  picture->set_sprite(sprite);
  picture->set_preserveAspect(true);
  // Fitted about its pivot: the middle.
  picture->rectTransform()->set_pivot({0.5f, 0.5f});
  // The position now places the middle, so (50, 200) makes the square cover x 0 to 100 and y 150
  // to 250.
  picture->rectTransform()->set_anchoredPosition({50.0f, 200.0f});
  // Only the texels of "wide" are painted, and only after the sprite was made, so the sprite must
  // draw the texture as it is at render time.
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 2; ++y) texture.SetPixel(x, y, Color(1.0f, 0.0f, 0.0f, 1.0f));
  }

  GameObject* overlayObject = GameObject::Create("Overlay");
  overlayObject->AddComponent<Canvas>()->set_drawOrder(5);
  Image* cover = Graphic("Cover", {350.0f, 250.0f}, {50.0f, 50.0f}, overlayObject);
  cover->set_color(Color(0.0f, 0.0f, 0.0f, 1.0f));
  // Created after the overlay's element and overlapping it, so the order of creation alone would
  // put green on top. The canvas's draw order has to decide.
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
  // Fitted to the width of 100, a 2:1 sprite is 50 high and covers y 175 to 225, so 160 and 240
  // lie outside it.
  EXPECT_EQ(At(frame, 50, 160), kClear);
  EXPECT_EQ(At(frame, 50, 240), kClear);
  // The overlay canvas, later in draw order, covers the first canvas's element.
  EXPECT_EQ(At(frame, 360, 260), (engine::Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(At(frame, 345, 245), (engine::Rgba8{0, 255, 0, 255}));
}


// Every pixel of a filled image is drawn exactly when its centre is inside the fill, for
// each way of filling; only pixels whose centre lies on the fill's edge may go either way.
TEST_F(CanvasPainterTest, FilledImagesDrawExactlyTheirFill) {
  struct Row {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    float amount;
  };
  const Row rows[] = {
      {"left third", FillMethod::Horizontal, FillOrigin::Start, 0.33f},
      {"right two thirds", FillMethod::Horizontal, FillOrigin::End, 0.66f},
      {"bottom half", FillMethod::Vertical, FillOrigin::Start, 0.5f},
      {"top tenth", FillMethod::Vertical, FillOrigin::End, 0.1f},
      {"dial a tenth", FillMethod::Radial, FillOrigin::Start, 0.1f},
      {"dial past half", FillMethod::Radial, FillOrigin::Start, 0.6f},
      {"dial nearly whole", FillMethod::Radial, FillOrigin::Start, 0.95f},
      {"dial back a third", FillMethod::Radial, FillOrigin::End, 0.3f},
      {"empty", FillMethod::Radial, FillOrigin::Start, 0.0f},
  };
  Image* dial = Graphic("Filled", {50.0f, 50.0f}, {120.0f, 90.0f});
  dial->set_type(ImageType::Filled);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Every row sets all three properties, as the one image is used again and would otherwise keep
    // a value from the row before.
    dial->set_fillMethod(row.method);
    dial->set_fillOrigin(row.origin);
    dial->set_fillAmount(row.amount);
    const engine::Image frame = Render();
    int mismatches = 0, drawn = 0;
    for (int y = 50; y < 140; ++y) {
      for (int x = 50; x < 170; ++x) {
        const bool white = At(frame, x, y) == engine::Rgba8{255, 255, 255, 255};
        drawn += white ? 1 : 0;
        // Half a pixel is added to reach the centre, then the size divides it into the 0 to 1
        // range that InsideFill takes. The first column is 0.5 / 120.
        const bool inside = dial->InsideFill((static_cast<float>(x - 50) + 0.5f) / 120.0f,
                                             (static_cast<float>(y - 50) + 0.5f) / 90.0f);
        mismatches += white != inside ? 1 : 0;
      }
    }
    EXPECT_LE(mismatches, 4);
    // A bar's share is its amount (a dial's is not: it sweeps an angle).
    if (row.method != FillMethod::Radial) {
      // The edge can fall inside a column or row, so the area is only near the share. For the left
      // third, 39.6 columns become 40, which is 3600 pixels against 3564, well within the 240
      // allowed.
      EXPECT_NEAR(drawn, 120 * 90 * row.amount, 120 * 2);
    }
  }
}

// A sliced image keeps its sprite's border at its size in every corner however it is
// stretched: corners red, edges green, the middle blue, each 3 texels of border.
TEST_F(CanvasPainterTest, SlicedImagesKeepTheirCornersWhenStretched) {
  Texture2D texture(9, 9);
  // Point sampling keeps the texels hard-edged. Blending between neighbours would mix colours at
  // the borders and break the exact comparisons.
  texture.filterMode = FilterMode::Point;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      // Counts on how many axes the texel lies in the border: 2 is a corner, 1 an edge, 0 the
      // middle. Texel (1, 4) counts 1 and is green.
      const int edges = (x < 3 || x > 5 ? 1 : 0) + (y < 3 || y > 5 ? 1 : 0);
      texture.SetPixel(x, y, edges == 2 ? Color(1.0f, 0.0f, 0.0f, 1.0f)
                             : edges == 1 ? Color(0.0f, 1.0f, 0.0f, 1.0f)
                                          : Color(0.0f, 0.0f, 1.0f, 1.0f));
    }
  }
  SpriteAtlas atlas("Frames");
  Sprite* sprite = atlas.Add("frame", &texture, Rect(0.0f, 0.0f, 9.0f, 9.0f), Vector4(3.0f, 3.0f, 3.0f, 3.0f));
  Image* frameImage = Graphic("Frame", {40.0f, 30.0f}, {9.0f, 9.0f});
  frameImage->set_sprite(sprite);
  frameImage->set_type(ImageType::Sliced);

  const engine::Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
  // The sprite's natural size, then stretched mostly across and mostly upwards, so that each axis
  // is tested by itself.
  for (const Vector2 size : {Vector2{9.0f, 9.0f}, Vector2{200.0f, 40.0f}, Vector2{24.0f, 160.0f}}) {
    SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
    frameImage->rectTransform()->set_sizeDelta(size);
    const engine::Image frame = Render();
    // x1 and y1 are the last pixels inside, hence the - 1: a width of 200 from x 40 ends at 239.
    const int x0 = 40, y0 = 30, x1 = 40 + static_cast<int>(size.x) - 1, y1 = 30 + static_cast<int>(size.y) - 1;
    // Each corner: three pixels of red from the corner along both sides, then edge.
    for (const auto& [cx, cy, sx, sy] : {std::array{x0, y0, 1, 1}, std::array{x1, y0, -1, 1},
                                        std::array{x0, y1, 1, -1}, std::array{x1, y1, -1, -1}}) {
      SCOPED_TRACE(testing::Message() << "corner " << cx << ", " << cy);
      // sx and sy point from the corner inwards. The probes run along the third row and column, so
      // a border that shrank to two pixels fails here.
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(At(frame, cx + i * sx, cy + 2 * sy), red);
        EXPECT_EQ(At(frame, cx + 2 * sx, cy + i * sy), red);
      }
      // The fourth pixel must already be edge, so a border that grew with the image fails too.
      EXPECT_EQ(At(frame, cx + 3 * sx, cy), green);
      EXPECT_EQ(At(frame, cx, cy + 3 * sy), green);
    }
    EXPECT_EQ(At(frame, (x0 + x1) / 2, (y0 + y1) / 2), blue);
  }

  // Too small for its border: the borders shrink alike and still meet, with no middle.
  frameImage->rectTransform()->set_sizeDelta({4.0f, 4.0f});
  // Two borders of 3 need 6 pixels but have 4, so each shrinks to 2 and the four corners fill the
  // square.
  const engine::Image small = Render();
  for (const auto& [x, y] : {std::pair{40, 30}, std::pair{43, 30}, std::pair{40, 33}, std::pair{43, 33}}) {
    EXPECT_EQ(At(small, x, y), red);
  }
  // The square ends at pixel 43, so even a shrunken border must not spill over to 44.
  EXPECT_EQ(At(small, 44, 30), kClear);
}

// The canvases are overlay passes of the frame's list, after every camera, a pass per
// canvas in drawing order.
TEST_F(CanvasPainterTest, CanvasesAreOverlayPassesAfterTheCameras) {
  Graphic("A", {0.0f, 0.0f}, {10.0f, 10.0f});
  GameObject* second = GameObject::Create("Second");
  // Created later than the fixture's canvas but with a lower draw order, so it has to be recorded
  // before it.
  second->AddComponent<Canvas>()->set_drawOrder(-1);
  Graphic("B", {0.0f, 0.0f}, {10.0f, 10.0f}, second)->set_color(Color(1.0f, 0.0f, 0.0f, 1.0f));
  // A canvas without elements gives no pass, which is why three are expected below and not four.
  GameObject::Create("Empty")->AddComponent<Canvas>()->set_drawOrder(9);
  DrawList list;
  list.RecordFrame();
  ASSERT_EQ(list.passes().size(), 3u);
  EXPECT_EQ(list.passes()[0].kind, PassKind::Camera);
  EXPECT_EQ(list.passes()[1].kind, PassKind::Overlay);
  EXPECT_EQ(list.passes()[2].kind, PassKind::Overlay);
  // The lower draw order first: its quad is red.
  const DrawCommand& first = list.commands()[static_cast<std::size_t>(list.passes()[1].firstCommand)];
  // The element's colour travels in the mesh's vertex colours, so the first vertex identifies
  // whose quad this is.
  EXPECT_EQ(first.mesh->colors32()[0], Color32(255, 0, 0, 255));
  // The white canvas, drawn second, lies on top.
  EXPECT_EQ(At(Render(), 5, 5), (engine::Rgba8{255, 255, 255, 255}));
}

TEST_F(CanvasPainterTest, TheFadeShaderHidesWhatLiesUnderItAsItsFadeFalls) {
  Image* cover = Graphic("Cover", {0.0f, 0.0f}, {400.0f, 300.0f});
  cover->set_color(Color(0.0f, 0.0f, 0.0f, 1.0f));
  Material fadeMaterial(Shader::Find(Shader::kUIFadeName));
  const int fade = Shader::PropertyToID(Shader::kFadePropertyName);
  const int opacity = Shader::PropertyToID(Shader::kFadeOpacityPropertyName);
  EXPECT_TRUE(fadeMaterial.HasProperty(fade));
  EXPECT_TRUE(fadeMaterial.HasProperty(opacity));
  // The image is handed a pointer, so the material has to stay alive for as long as the image is
  // drawn or asked for its colour.
  cover->set_material(&fadeMaterial);
  struct Case {
    float fade, opacity, alpha;
  };
  // The expected alphas agree with (1 - fade) * opacity / 100 with each factor held to 0 to 1. A
  // fade of 0.25 at full opacity gives 0.75, and an opacity of 400 counts as 100.
  const Case cases[] = {{0.0f, 100.0f, 1.0f}, {0.25f, 100.0f, 0.75f}, {1.0f, 100.0f, 0.0f},
                        {0.0f, 50.0f, 0.5f},  {-1.0f, 100.0f, 1.0f},  {2.0f, 100.0f, 0.0f},
                        {0.0f, 400.0f, 1.0f}, {0.5f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fade);
    SCOPED_TRACE(c.opacity);
    // The material is changed after it was assigned, so drawnColor has to read its floats anew at
    // each call.
    fadeMaterial.SetFloat(fade, c.fade);
    fadeMaterial.SetFloat(opacity, c.opacity);
    EXPECT_FLOAT_EQ(cover->drawnColor().a, c.alpha);
  }
  // Half faded, the camera's colour shows through at half strength.
  fadeMaterial.SetFloat(fade, 0.5f);
  fadeMaterial.SetFloat(opacity, 100.0f);
  const engine::Rgba8 half = At(Render(), 200, 150);
  // Black at alpha 0.5 over (51, 51, 102) leaves half of each channel: 25.5 rounds to 26, and 102
  // becomes 51.
  EXPECT_TRUE(Near(half, engine::Rgba8{26, 26, 51, 255})) << int(half.r) << " " << int(half.b);
  // Another shader's floats change nothing.
  Material plain(Shader::Find(Shader::kUnlitTransparentName));
  // This is the same property number as above, with a value that would hide the cover entirely
  // under the fade shader. The alpha of 1 shows that the shader decides whether it counts.
  plain.SetFloat(fade, 1.0f);
  cover->set_material(&plain);
  EXPECT_FLOAT_EQ(cover->drawnColor().a, 1.0f);
}

}  // namespace
}  // namespace engine::ui

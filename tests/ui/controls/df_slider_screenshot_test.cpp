// A nine-sliced sprite and a slider drawn by the software renderer: the sliced frame
// keeps its border's pixel width on a large control, and the slider's fill covers the
// value's share of its track with the thumb at its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/texture2d.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_slider.h"
#include "ui/support/ui_test_scene.h"

namespace {

// A 16 x 8 texture: the left half a white frame 2 pixels wide around black, the right
// half plain white.
dfAtlas* MakeFrameAtlas() {
  dfAtlas* atlas = engine::GameObject::Create("atlas")->AddComponent<dfAtlas>();
  auto texture = std::make_shared<engine::Texture2D>(16, 8);
  std::vector<engine::Color32> pixels(16 * 8, engine::Color32(255, 255, 255, 255));
  for (int y = 2; y < 6; ++y) {
    for (int x = 2; x < 6; ++x) pixels[static_cast<std::size_t>(y * 16 + x)] = engine::Color32(0, 0, 0, 255);
  }
  texture->SetPixels32(pixels);
  texture->filterMode = engine::FilterMode::Point;
  texture->Apply();
  atlas->set_Texture(texture);
  dfAtlasItem frame;
  frame.name = "frame";
  frame.region = engine::Rect(0.0f, 0.0f, 0.5f, 1.0f);
  frame.sizeInPixels = engine::Vector2(8.0f, 8.0f);
  frame.border = engine::RectOffset(2, 2, 2, 2);
  dfAtlasItem white;
  white.name = "white";
  white.region = engine::Rect(0.625f, 0.25f, 0.25f, 0.5f);
  white.sizeInPixels = engine::Vector2(4.0f, 4.0f);
  atlas->AddItems({frame, white});
  atlas->LoadResources();
  return atlas;
}

int Brightness(const engine::Image& image, int x, int y) { return image.at(x, y).r; }

TEST(SliderScreenshot, ASlicedFrameAndASliderDrawWhereTheirGeometrySays) {
  uitest::UiScene scene;
  scene.camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  scene.camera->set_backgroundColor(engine::Color(0, 0, 0.3f, 1));
  scene.manager->set_DefaultAtlas(MakeFrameAtlas());

  dfSlicedSprite* panel = scene.Add<dfSlicedSprite>(20, 20, 160, 100);
  panel->set_SpriteName("frame");

  dfSlider* slider = scene.Add<dfSlider>(200, 200, 180, 20);
  slider->set_BackgroundSprite("frame");
  slider->set_Color(engine::Color32(120, 120, 120, 255));
  dfSprite* fill = scene.Add<dfSprite>(0, 0, 10, 10, slider->transform(), "fill");
  fill->set_SpriteName("white");
  fill->set_Color(engine::Color32(80, 220, 80, 255));
  dfSprite* thumb = scene.Add<dfSprite>(0, 0, 12, 30, slider->transform(), "thumb");
  thumb->set_SpriteName("white");
  thumb->set_Color(engine::Color32(230, 80, 80, 255));
  slider->set_ProgressInset(engine::RectOffset(4, 4, 4, 4));
  slider->set_Progress(fill);
  slider->set_Thumb(thumb);
  slider->set_Value(25.0f);
  scene.Frame(2);

  engine::Image image;
  engine::SoftwareRenderer renderer;
  renderer.RenderFrame(image);
  if (const char* path = std::getenv("SHELTER_SLIDER_SCREENSHOT")) engine::PngWriter::Write(path, image);

  // The frame's border stays 2 pixels wide: white at the edges, black inside.
  EXPECT_GT(Brightness(image, 21, 70), 200);
  EXPECT_GT(Brightness(image, 178, 70), 200);
  EXPECT_GT(Brightness(image, 100, 21), 200);
  EXPECT_LT(Brightness(image, 25, 70), 30);
  EXPECT_LT(Brightness(image, 100, 70), 30);
  EXPECT_LT(Brightness(image, 100, 115), 30);
  // The fill: a quarter of the 172 inset pixels from the left, green.
  EXPECT_GT(image.at(220, 210).g, 200);
  EXPECT_LT(image.at(260, 210).g, 200);
  // The thumb centred at a quarter of the track (x 245), red.
  EXPECT_GT(image.at(245, 210).r, 200);
  EXPECT_LT(image.at(245, 210).g, 120);
}

}  // namespace

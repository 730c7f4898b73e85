// A progress bar and a sprite drawn by the software renderer: each lies where its
// geometry says, the fill over half the bar's track.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/texture2d.h"
#include "ui/controls/controls/df_progress_bar.h"
#include "ui/controls/df_sprite.h"
#include "ui/support/ui_test_scene.h"

namespace {

// The half-open edges let the fill (x from 40 to 140) and the track (from 140 to 240) meet without
// any pixel belonging to both.
struct PixelRect {
  int left, top, right, bottom;  // right and bottom exclusive
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

TEST(ProgressBarScreenshot, TheFillAndASpriteAppearWhereTheirGeometrySays) {
  uitest::UiScene scene;
  scene.camera->set_clearFlags(engine::CameraClearFlags::SolidColor);
  scene.camera->set_backgroundColor(engine::Color(0, 0, 0, 1));
  dfAtlas* atlas = engine::GameObject::Create("atlas")->AddComponent<dfAtlas>();
  auto texture = std::make_shared<engine::Texture2D>(8, 8);
  const std::vector<engine::Color32> white(64, engine::Color32(255, 255, 255, 255));
  texture->SetPixels32(white);
  texture->Apply();
  atlas->set_Texture(texture);
  dfAtlasItem item;
  item.name = "white";
  // The region is a fraction of the texture: a quarter to three quarters of 8 texels is the middle
  // 4 x 4, which agrees with sizeInPixels.
  item.region = engine::Rect(0.25f, 0.25f, 0.5f, 0.5f);
  item.sizeInPixels = engine::Vector2(4.0f, 4.0f);
  atlas->AddItems({item});
  atlas->LoadResources();
  // The bar and the sprite name no atlas of their own, so "white" is looked up in the manager's
  // default one.
  scene.manager->set_DefaultAtlas(atlas);

  dfProgressBar* bar = scene.Add<dfProgressBar>(40, 60, 200, 20);
  bar->set_BackgroundSprite("white");
  // The white image takes on this tint, which puts the track between the thresholds of 30 and 200
  // used below.
  bar->set_Color(engine::Color32(60, 60, 60, 255));
  bar->set_ProgressSprite("white");
  bar->set_Value(0.5f);
  dfSprite* sprite = scene.Add<dfSprite>(300, 200, 50, 30);
  sprite->set_SpriteName("white");
  sprite->set_FillAmount(0.5f);
  scene.Frame(2);

  engine::Image image;
  engine::SoftwareRenderer renderer;
  renderer.RenderFrame(image);
  // The picture is written only when the variable is set; the checks below run either way.
  if (const char* path = std::getenv("SHELTER_CONTROLS_SCREENSHOT")) engine::PngWriter::Write(path, image);

  // Half of the bar's 200 pixels ends the fill at 40 + 100 = 140, and half of the sprite's 50 ends
  // it at 300 + 25 = 325.
  const PixelRect fill{40, 60, 140, 80}, track{140, 60, 240, 80}, spriteHalf{300, 200, 325, 230};
  int bright = 0, brightOutside = 0, grey = 0, greyOutside = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const engine::Rgba8 p = image.at(x, y);
      // Red alone tells the shades apart, as the background is 0, the track 60 and the fill 255.
      if (p.r > 200) {
        ++bright;
        if (!fill.Holds(x, y) && !spriteHalf.Holds(x, y)) ++brightOutside;
      } else if (p.r > 30) {
        ++grey;
        if (!track.Holds(x, y)) ++greyOutside;
      }
    }
  }
  // Edges may blend by a pixel; the areas must be all but whole.
  EXPECT_GT(bright, (100 * 20 + 25 * 30) * 95 / 100);
  // A stray column beside the fill (20 pixels) and one beside the sprite (30) make 50 and pass; a
  // stray row of 100 along the fill does not.
  EXPECT_LT(brightOutside, 60);
  EXPECT_GT(grey, 100 * 20 * 95 / 100);
  EXPECT_LT(greyOutside, 60);
}

}  // namespace

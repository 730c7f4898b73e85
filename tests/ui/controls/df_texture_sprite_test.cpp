// The texture sprite (a whole or cropped texture through its own material copy) and the
// tiled sprite (an atlas sprite repeated over the control, cut at its edges).
#include "ui/controls/df_texture_sprite.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/controls/df_tiled_sprite.h"
#include "ui/support/atlas_fixtures.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using uitest::UiScene;

class dfTextureSpriteTest : public testing::Test {
 protected:
  UiScene scene;
  engine::Texture2D texture{256, 128};
};

TEST_F(dfTextureSpriteTest, TakesTheTexturesSizeAndDrawsThroughACopyOfItsMaterial) {
  dfTextureSprite* sprite = scene.Add<dfTextureSprite>(0, 0, 0, 0);
  int changes = 0;
  sprite->TextureChanged.AddListener([&changes](dfControl*, engine::Texture*) { ++changes; });
  sprite->set_Texture(&texture);
  EXPECT_EQ(sprite->get_Size(), Vector2(256.0f, 128.0f));
  EXPECT_EQ(changes, 1);
  dfRenderData* data = sprite->Render();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->Vertices.Count(), 4);
  engine::Material* created = sprite->get_Material();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(data->Material.get(), sprite->get_RenderMaterial());
  EXPECT_NE(sprite->get_RenderMaterial(), created);
  EXPECT_EQ(sprite->get_RenderMaterial()->mainTexture(), &texture);

  // A user's material replaces the created one, which goes.
  engine::Material* own = scene.NewMaterial();
  sprite->set_Material(own);
  EXPECT_EQ(sprite->get_Material(), own);
  data = sprite->Render();
  ASSERT_NE(data, nullptr);
  EXPECT_NE(data->Material.get(), own);
  EXPECT_EQ(own->mainTexture(), nullptr);
}

TEST_F(dfTextureSpriteTest, CropSelectsTheUvRectangle) {
  dfTextureSprite* sprite = scene.Add<dfTextureSprite>(0, 0, 100, 100);
  sprite->set_Texture(&texture);
  sprite->set_CropEnabled(true);
  const struct {
    engine::Rect crop;
    float u0, u1, v0, v1;
  } rows[] = {
      {{64, 32, 64, 64}, 0.25f, 0.5f, 0.25f, 0.75f},
      {{200, 0, 100, 128}, 200.0f / 256.0f, 1.0f, 0.0f, 1.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.crop.x);
    sprite->set_CropRect(row.crop);
    EXPECT_EQ(sprite->get_CropRect(), row.crop);
    dfRenderData* data = sprite->Render();
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->UV[0].x, row.u0);
    EXPECT_FLOAT_EQ(data->UV[1].x, row.u1);
    EXPECT_FLOAT_EQ(data->UV[0].y, row.v1);
    EXPECT_FLOAT_EQ(data->UV[3].y, row.v0);
  }
  // Beyond the texture the rectangle is clamped.
  sprite->set_CropRect(engine::Rect(-5, 10, 400, 500));
  EXPECT_EQ(sprite->get_CropRect(), engine::Rect(0, 10, 256, 128));
}

TEST_F(dfTextureSpriteTest, VerticalFillKeepsTheTopHalf) {
  dfTextureSprite* sprite = scene.Add<dfTextureSprite>(0, 0, 100, 100);
  sprite->set_Texture(&texture);
  sprite->set_FillDirection(dfFillDirection::Vertical);
  sprite->set_FillAmount(0.5f);
  dfRenderData* data = sprite->Render();
  ASSERT_NE(data, nullptr);
  const float p = sprite->PixelsToUnits();
  EXPECT_NEAR(data->Vertices[3].y, -50.0f * p, 1e-5f);
  EXPECT_FLOAT_EQ(data->UV[3].y, 0.5f);
  EXPECT_FLOAT_EQ(data->UV[0].y, 1.0f);
  // Without a texture nothing is drawn and no material is made.
  dfTextureSprite* empty = scene.Add<dfTextureSprite>(0, 0, 10, 10);
  data = empty->Render();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Vertices.Count(), 0);
  EXPECT_EQ(empty->get_Material(), nullptr);
}

class dfTiledSpriteTest : public testing::Test {
 protected:
  void SetUp() override {
    atlas = uitest::MakeAtlas("atlas", {uitest::AtlasSprite("tile", {64.0f, 64.0f})});
    scene.manager->set_DefaultAtlas(atlas);
    sprite = scene.Add<dfTiledSprite>(0, 0, 100, 100);
    sprite->set_SpriteName("tile");
  }
  // Tile corners in pixels (the render data holds them in world units).
  Vector3 Pixel(int vertex) { return render->Vertices[vertex] / sprite->PixelsToUnits(); }

  UiScene scene;
  dfAtlas* atlas = nullptr;
  dfTiledSprite* sprite = nullptr;
  dfRenderData* render = nullptr;
};

TEST_F(dfTiledSpriteTest, TilesAreCutAtTheControlsEdges) {
  render = sprite->Render();
  ASSERT_NE(render, nullptr);
  ASSERT_EQ(render->Vertices.Count(), 16);
  // The second tile of the first row: from x 64, cut at 100 with u at 36/64 of the region.
  EXPECT_NEAR(Pixel(4).x, 64.0f, 1e-3f);
  EXPECT_NEAR(Pixel(5).x, 100.0f, 1e-3f);
  EXPECT_NEAR(render->UV[5].x, 0.5f * 36.0f / 64.0f, 1e-6f);
  // The second row is cut at y -100, its v 36/64 of the way down.
  EXPECT_NEAR(Pixel(11).y, -100.0f, 1e-3f);
  EXPECT_NEAR(render->UV[11].y, 0.5f - 0.5f * 36.0f / 64.0f, 1e-6f);
}

TEST_F(dfTiledSpriteTest, OffsetsShiftThePatternByTheirFraction) {
  for (float offset : {0.25f, 1.25f, -0.25f}) {
    SCOPED_TRACE(offset);
    sprite->set_TileOffset(Vector2(offset, 0.0f));
    render = sprite->Render();
    ASSERT_NE(render, nullptr);
    // Columns start at x -16; the first is cut at 0 with its u a quarter into the sprite.
    EXPECT_NEAR(Pixel(0).x, 0.0f, 1e-3f);
    EXPECT_NEAR(Pixel(1).x, 48.0f, 1e-3f);
    EXPECT_NEAR(render->UV[0].x, 0.5f * 0.25f, 1e-6f);
  }
  sprite->set_TileScale(Vector2(0.05f, 2.0f));
  EXPECT_EQ(sprite->get_TileScale(), Vector2(0.1f, 2.0f));
}

TEST_F(dfTiledSpriteTest, FillCutsTheWholeArea) {
  sprite->set_FillAmount(0.5f);
  render = sprite->Render();
  ASSERT_NE(render, nullptr);
  // The first tile is cut at 50, the second collapses onto it.
  EXPECT_NEAR(Pixel(1).x, 50.0f, 1e-3f);
  EXPECT_NEAR(render->UV[1].x, 0.5f * 50.0f / 64.0f, 1e-6f);
  EXPECT_NEAR(Pixel(4).x, 50.0f, 1e-3f);
  EXPECT_NEAR(Pixel(5).x, 50.0f, 1e-3f);
}

// The mend: a huge control no longer overruns the render data's vertex limit.
TEST_F(dfTiledSpriteTest, TilesStopAtTheVertexLimitAndEmptyTilesDrawNothing) {
  sprite->set_TileScale(Vector2(0.1f, 0.1f));  // 6.4 pixel tiles
  sprite->set_Size(Vector2(2000.0f, 2000.0f));
  render = sprite->Render();
  ASSERT_NE(render, nullptr);
  EXPECT_EQ(render->Vertices.Count(), dfTiledSprite::kMaxTiles * 4);
  EXPECT_LE(render->Vertices.Count(), dfRenderData::kMaxVertices);

  dfAtlas* flat = uitest::MakeAtlas("flat", {uitest::AtlasSprite("line", {64.0f, 0.0f})});
  sprite->set_Atlas(flat);
  sprite->set_SpriteName("line");
  render = sprite->Render();
  ASSERT_NE(render, nullptr);
  EXPECT_EQ(render->Vertices.Count(), 0);
}

}  // namespace

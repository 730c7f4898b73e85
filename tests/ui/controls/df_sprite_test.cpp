/*
 * Checks the geometry that the plain and the sliced sprite append to render data, mostly by
 * calling their static render functions with hand-made options and no control or scene. A small
 * item and an options builder supply the input, and the tests compare vertices, texture
 * coordinates, indices and the base index written back into the options. With these options one
 * pixel is one unit and y runs downwards as negative numbers, so expected positions read as pixels
 * from the upper left. Sliced drawing also needs an atlas, because borders are given in texture
 * pixels.
 */
#include "ui/controls/df_sprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/player.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/core/df_sprite_renderers.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_pivot_point.h"

namespace {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

// Region (0.25, 0.5) to (0.75, 1.0) of a 100 x 100 texture.
dfAtlasItem MakeItem(engine::RectOffset border = {}) {
  // The region is in shares of the texture with v pointing up, so this is a block of 50 x 50
  // pixels in the upper half.
  dfAtlasItem item;
  item.name = "icon";
  item.region = engine::Rect(0.25f, 0.5f, 0.5f, 0.5f);
  item.border = border;
  return item;
}

// The options keep a pointer to the item, so the item must outlive them; passing a temporary would
// leave the pointer dangling.
RenderOptions MakeOptions(const dfAtlasItem& item, Vector2 size) {
  RenderOptions options;
  options.spriteInfo = &item;
  options.size = size;
  options.color = Color32(10, 20, 30, 255);
  return options;
}

// Corners go clockwise from the upper left and land on whole pixels. Halves go up on both axes, so
// 100.5 becomes 101 and -20.5 becomes -20.
TEST(dfSprite, QuadVerticesUvsColoursAndIndices) {
  const dfAtlasItem item = MakeItem();
  dfRenderData data;
  RenderOptions options = MakeOptions(item, {100.5f, 20.5f});
  dfSprite::renderSprite(data, options);
  ASSERT_EQ(data.Vertices.Count(), 4);
  const Vector3 corners[] = {{0, 0, 0}, {101, 0, 0}, {101, -20, 0}, {0, -20, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(data.Vertices[i].x, corners[i].x) << i;
    EXPECT_FLOAT_EQ(data.Vertices[i].y, corners[i].y) << i;
  }
  const Vector2 uvs[] = {{0.25f, 1.0f}, {0.75f, 1.0f}, {0.75f, 0.5f}, {0.25f, 0.5f}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(data.UV[i] == uvs[i]) << i;
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(data.Colors[i] == Color32(10, 20, 30, 255));
  ASSERT_EQ(data.Triangles.Count(), 6);
  EXPECT_TRUE(data.IsValid());
}

// The corners stay in place and only their texture coordinates are exchanged, u for a horizontal
// flip and v for a vertical one. The two flags combine as bits.
TEST(dfSprite, FlipsSwapUvs) {
  const dfAtlasItem item = MakeItem();
  struct Row {
    const char* name;
    dfSpriteFlip flip;
    Vector2 expected[4];
  };
  const Row rows[] = {
      {"none", dfSpriteFlip::None, {{0.25f, 1}, {0.75f, 1}, {0.75f, 0.5f}, {0.25f, 0.5f}}},
      {"horizontal", dfSpriteFlip::FlipHorizontal, {{0.75f, 1}, {0.25f, 1}, {0.25f, 0.5f}, {0.75f, 0.5f}}},
      {"vertical", dfSpriteFlip::FlipVertical, {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.75f, 1}, {0.25f, 1}}},
      {"both", dfSpriteFlip::FlipHorizontal | dfSpriteFlip::FlipVertical,
       {{0.75f, 0.5f}, {0.25f, 0.5f}, {0.25f, 1}, {0.75f, 1}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dfRenderData data;
    RenderOptions options = MakeOptions(item, {10, 10});
    options.flip = row.flip;
    dfSprite::renderSprite(data, options);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(data.UV[i] == row.expected[i]) << i;
  }
}

// The quad is cut at the fill edge and its texture coordinates are cut with it, so the image is
// cropped and not squeezed.
TEST(dfSprite, FillAmountsKeepTheRightSide) {
  const dfAtlasItem item = MakeItem();
  struct Row {
    const char* name;
    float fill;
    dfFillDirection direction;
    bool invert;
    int vertices;
    float maxX, minX, minY;
  };
  const Row rows[] = {
      {"zero draws nothing", 0.0f, dfFillDirection::Horizontal, false, 0, 0, 0, 0},
      {"full", 1.0f, dfFillDirection::Horizontal, false, 4, 100, 0, -40},
      {"half horizontal keeps left", 0.5f, dfFillDirection::Horizontal, false, 4, 50, 0, -40},
      {"half horizontal inverted keeps right", 0.5f, dfFillDirection::Horizontal, true, 4, 100, 50, -40},
      {"half vertical keeps top", 0.5f, dfFillDirection::Vertical, false, 4, 100, 0, -20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dfRenderData data;
    RenderOptions options = MakeOptions(item, {100, 40});
    options.fillAmount = row.fill;
    options.fillDirection = row.direction;
    options.invertFill = row.invert;
    // An arbitrary start value: when nothing is drawn it has to survive, which shows that the
    // function returned before writing to the options.
    options.baseIndex = 77;
    dfSprite::renderSprite(data, options);
    ASSERT_EQ(data.Vertices.Count(), row.vertices);
    if (row.vertices == 0) {
      EXPECT_EQ(options.baseIndex, 77);  // untouched
      continue;
    }
    float maxX = -1e9f, minX = 1e9f, minY = 1e9f;
    // Bounds are taken over all vertices, so the check holds whichever corner the fill moves.
    for (const Vector3& v : data.Vertices) maxX = std::max(maxX, v.x), minX = std::min(minX, v.x), minY = std::min(minY, v.y);
    EXPECT_FLOAT_EQ(maxX, row.maxX);
    EXPECT_FLOAT_EQ(minX, row.minX);
    EXPECT_FLOAT_EQ(minY, row.minY);
  }
  // Half horizontal shows the left half of the region.
  dfRenderData data;
  // The region's u runs from 0.25 to 0.75, so half of it ends at 0.25 + 0.5 x 0.5 = 0.5.
  RenderOptions options = MakeOptions(item, {100, 40});
  options.fillAmount = 0.5f;
  dfSprite::renderSprite(data, options);
  EXPECT_FLOAT_EQ(data.UV[1].x, 0.5f);
}

// Several sprites share one buffer, so indices must point past the vertices already there. Two
// quads put 8 vertices and 12 indices in front, so the third one's indices 12 to 17 must refer to
// vertices 8 and up. The first options can be used twice because the base index is set again on
// each drawing call.
TEST(dfSprite, SecondSpriteIsOffsetByTheVerticesBeforeIt) {
  const dfAtlasItem item = MakeItem();
  dfRenderData data;
  RenderOptions first = MakeOptions(item, {10, 10});
  dfSprite::renderSprite(data, first);
  dfSprite::renderSprite(data, first);
  RenderOptions third = MakeOptions(item, {10, 10});
  dfSprite::renderSprite(data, third);
  EXPECT_EQ(third.baseIndex, 8);
  for (int i = 12; i < 18; ++i) EXPECT_GE(data.Triangles[i], 8);
}

// A null sprite or a fill of zero or less leaves both buffers and the base index alone. The sliced
// rows have no atlas, so the sliced function must return before it needs one.
TEST(dfSprite, MissingSpriteOrEmptyFillAppendsNothing) {
  const dfAtlasItem item = MakeItem();
  struct Row {
    const char* name;
    bool sliced;
    const dfAtlasItem* sprite;
    float fill;
  };
  const Row rows[] = {
      {"quad, no sprite", false, nullptr, 1.0f},   {"quad, zero fill", false, &item, 0.0f},
      {"quad, negative fill", false, &item, -1.0f}, {"sliced, no sprite", true, nullptr, 1.0f},
      {"sliced, zero fill", true, &item, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dfRenderData data;
    RenderOptions options = MakeOptions(item, {10, 10});
    options.spriteInfo = row.sprite;
    options.fillAmount = row.fill;
    options.baseIndex = 77;
    if (row.sliced) {
      dfSlicedSprite::renderSprite(data, options);
    } else {
      dfSprite::renderSprite(data, options);
    }
    EXPECT_EQ(data.Vertices.Count(), 0);
    EXPECT_EQ(data.Triangles.Count(), 0);
    EXPECT_EQ(options.baseIndex, 77);
  }
}

// The offset leads from the pivot to the upper-left corner with y pointing up: for a centred pivot
// on 100 x 50 that is 50 to the left and 25 up. The reverse conversion is its exact negative, and
// the renderer adds the offset to its vertices.
TEST(dfSprite, PivotOffsetsShiftTheQuad) {
  const dfAtlasItem item = MakeItem();
  struct Row {
    dfPivotPoint pivot;
    float x, y;  // upper-left corner after the offset
  };
  const Row rows[] = {{dfPivotPoint::TopLeft, 0, 0},       {dfPivotPoint::TopCenter, -50, 0},
                      {dfPivotPoint::TopRight, -100, 0},   {dfPivotPoint::MiddleLeft, 0, 25},
                      {dfPivotPoint::MiddleCenter, -50, 25}, {dfPivotPoint::MiddleRight, -100, 25},
                      {dfPivotPoint::BottomLeft, 0, 50},   {dfPivotPoint::BottomCenter, -50, 50},
                      {dfPivotPoint::BottomRight, -100, 50}};
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.pivot));
    const Vector3 offset = dfPivotPointExtensions::TransformToUpperLeft(row.pivot, {100, 50});
    EXPECT_FLOAT_EQ(offset.x, row.x);
    EXPECT_FLOAT_EQ(offset.y, row.y);
    const Vector3 back = dfPivotPointExtensions::UpperLeftToTransform(row.pivot, {100, 50});
    EXPECT_FLOAT_EQ(back.x, -row.x);
    EXPECT_FLOAT_EQ(back.y, -row.y);
    dfRenderData data;
    RenderOptions options = MakeOptions(item, {100, 50});
    options.offset = offset;
    dfSprite::renderSprite(data, options);
    EXPECT_FLOAT_EQ(data.Vertices[0].x, row.x);
    EXPECT_FLOAT_EQ(data.Vertices[0].y, row.y);
  }
  // From the bottom right corner the centre lies half the width to the left and half the height
  // up. A number that isn't one of the nine pivots throws instead of giving some default offset.
  const Vector3 center = dfPivotPointExtensions::TransformToCenter(dfPivotPoint::BottomRight, {100, 50});
  EXPECT_FLOAT_EQ(center.x, -50);
  EXPECT_FLOAT_EQ(center.y, 25);
  EXPECT_THROW(dfPivotPointExtensions::TransformToCenter(static_cast<dfPivotPoint>(9), {1, 1}), std::invalid_argument);
}

// The 100 x 100 texture makes one border pixel 0.01 in texture coordinates. The player is a
// member, so it exists before the constructor's body creates the atlas object.
class dfSlicedSpriteTest : public ::testing::Test {
 protected:
  dfSlicedSpriteTest() {
    atlas = engine::GameObject::Create("atlas")->AddComponent<dfAtlas>();
    atlas->set_Texture(std::make_shared<engine::Texture2D>(100, 100));
  }
  engine::Player player;
  dfAtlas* atlas = nullptr;
};

// Four vertices per corner, in the order top left, top right, bottom left, bottom right, and
// clockwise within a corner. The nine cells share them, which gives 16 vertices but 9 x 6 = 54
// indices.
TEST_F(dfSlicedSpriteTest, GridFollowsTheBorders) {
  const dfAtlasItem item = MakeItem({10, 10, 10, 10});
  dfRenderData data;
  RenderOptions options = MakeOptions(item, {100, 40});
  options.atlas = atlas;
  dfSlicedSprite::renderSprite(data, options);
  ASSERT_EQ(data.Vertices.Count(), 16);
  ASSERT_EQ(data.Triangles.Count(), 54);
  EXPECT_EQ(data.UV.Count(), 16);
  EXPECT_EQ(data.Colors.Count(), 16);
  const float xs[] = {0, 10, 10, 0, 90, 100, 100, 90, 0, 10, 10, 0, 90, 100, 100, 90};
  const float ys[] = {0, 0, -10, -10, 0, 0, -10, -10, -30, -30, -40, -40, -30, -30, -40, -40};
  for (int i = 0; i < 16; ++i) {
    EXPECT_FLOAT_EQ(data.Vertices[i].x, xs[i]) << i;
    EXPECT_FLOAT_EQ(data.Vertices[i].y, ys[i]) << i;
  }
  // Corner UVs: a 10-pixel border is 0.1 of the 100-pixel texture.
  EXPECT_FLOAT_EQ(data.UV[1].x, 0.35f);
  EXPECT_FLOAT_EQ(data.UV[4].x, 0.65f);
  EXPECT_FLOAT_EQ(data.UV[2].y, 0.9f);
}

// The borders are 4 at the left and 12 at the right. Flipped, the left corner is 12 wide and the
// right one begins at 100 - 4 = 96. Its u goes from 0.75 down to 0.75 - 0.12 = 0.63.
TEST_F(dfSlicedSpriteTest, HorizontalFlipSwapsBorderWidths) {
  const dfAtlasItem item = MakeItem({4, 12, 0, 0});
  dfRenderData data;
  RenderOptions options = MakeOptions(item, {100, 40});
  options.atlas = atlas;
  options.flip = dfSpriteFlip::FlipHorizontal;
  dfSlicedSprite::renderSprite(data, options);
  EXPECT_FLOAT_EQ(data.Vertices[1].x, 12);
  EXPECT_FLOAT_EQ(data.Vertices[4].x, 96);
  // The left corner shows the right border's pixels, mirrored.
  EXPECT_FLOAT_EQ(data.UV[0].x, 0.75f);
  EXPECT_FLOAT_EQ(data.UV[1].x, 0.63f);
}

// Vertices beyond the fill edge are pulled back to it, and a cell the edge passes through has its
// texture coordinate cut in proportion. At 0.5 the edge is at 50, midway through the centre cell,
// so u is midway between 0.35 and 0.65; the right border collapses to no width and keeps its 0.75.
// At 0.95 the edge halves the right border, from 0.65 to 0.70.
TEST_F(dfSlicedSpriteTest, FillCutsCellsAtTheFillEdge) {
  const dfAtlasItem item = MakeItem({10, 10, 10, 10});
  struct Row {
    const char* name;
    float fill;
    float movedX;     // vertex 5 (top-right corner)
    float innerX;     // vertex 4
    float innerU;     // uv x of vertex 4
    float outerU;     // uv x of vertex 5
  };
  const Row rows[] = {
      {"half", 0.5f, 50, 50, 0.5f, 0.75f},
      {"0.95 cuts only the right border", 0.95f, 95, 90, 0.65f, 0.70f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dfRenderData data;
    RenderOptions options = MakeOptions(item, {100, 40});
    options.atlas = atlas;
    options.fillAmount = row.fill;
    dfSlicedSprite::renderSprite(data, options);
    EXPECT_FLOAT_EQ(data.Vertices[5].x, row.movedX);
    EXPECT_FLOAT_EQ(data.Vertices[4].x, row.innerX);
    EXPECT_NEAR(data.UV[4].x, row.innerU, 1e-5f);
    EXPECT_NEAR(data.UV[5].x, row.outerU, 1e-5f);
  }
  // Vertical: plain keeps the top, inverted keeps the bottom.
  for (bool invert : {false, true}) {
    SCOPED_TRACE(invert);
    dfRenderData data;
    RenderOptions options = MakeOptions(item, {100, 40});
    options.atlas = atlas;
    options.fillAmount = 0.5f;
    options.fillDirection = dfFillDirection::Vertical;
    options.invertFill = invert;
    dfSlicedSprite::renderSprite(data, options);
    float minY = 1e9f, maxY = -1e9f;
    for (const Vector3& v : data.Vertices) minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    // Half of 40 is 20, so both cases have an edge at -20: it is the bottom of the plain fill and
    // the top of the inverted one.
    EXPECT_FLOAT_EQ(invert ? maxY : minY, -20.0f);
    EXPECT_FLOAT_EQ(invert ? minY : maxY, invert ? -40.0f : 0.0f);
  }
}

// Looking a renderer up by kind has to give the same static functions the tests above call
// directly, so geometry obtained that way follows the same rules.
TEST(dfSpriteRenderers, TheSpriteControlsRegisterTheirGeometry) {
  EXPECT_EQ(dfSpriteRenderers::Get(dfSpriteRenderers::Kind::Plain), &dfSprite::renderSprite);
  EXPECT_EQ(dfSpriteRenderers::Get(dfSpriteRenderers::Kind::Sliced), &dfSlicedSprite::renderSprite);
}

}  // namespace

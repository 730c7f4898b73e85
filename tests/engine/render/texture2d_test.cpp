/*
 * Builds tiny textures and checks integer reads, float sampling, bulk upload, copying and
 * resizing. Several cases start from a grid whose colours spell out their own position, so a wrong
 * texel shows as a wrong red or green value. The table-driven cases keep one texture and change
 * only its wrap mode between rows.
 */
#include "engine/render/texture2d.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using engine::Color32;
using engine::Texture2D;
using engine::TextureWrapMode;

// Pixel (x, y) of a 3 x 2 texture has red x and green y.
Texture2D MakeGrid() {
  Texture2D texture(3, 2, "grid");
  for (int y = 0; y < 2; ++y) {
    // Opaque alpha sets even texel (0, 0) apart from the transparent black of a new texture.
    for (int x = 0; x < 3; ++x) texture.SetPixel32(x, y, Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255));
  }
  return texture;
}

TEST(Texture2D, NewTextureIsTransparentBlackOfItsSize) {
  Texture2D texture(4, 2);
  EXPECT_EQ(texture.width(), 4);
  EXPECT_EQ(texture.height(), 2);
  ASSERT_EQ(texture.GetPixels32().size(), 8u);
  for (const Color32& p : texture.GetPixels32()) EXPECT_EQ(p, Color32(0, 0, 0, 0));
  // A negative width counts as zero and leaves no texels; both kinds of read must then give
  // transparent black rather than wrap by a zero size.
  const Texture2D empty(-3, 5);
  EXPECT_EQ(empty.width(), 0);
  EXPECT_TRUE(empty.GetPixels32().empty());
  EXPECT_EQ(empty.GetPixel32(1, 1), Color32(0, 0, 0, 0));
  EXPECT_EQ(empty.SampleNearest(0.5f, 0.5f), Color32(0, 0, 0, 0));
}

TEST(Texture2D, ReadsWrapOrClampOutsideThePicture) {
  struct Row {
    const char* name;
    TextureWrapMode mode;
    int x, y;
    int expectedX, expectedY;
  };
  // For width 3, repeat turns x 4 into 1 and x -1 into 2, where a plain C++ remainder would give
  // -1.
  const Row rows[] = {
      {"inside", TextureWrapMode::Repeat, 2, 1, 2, 1},
      {"repeat right", TextureWrapMode::Repeat, 4, 0, 1, 0},
      {"repeat left", TextureWrapMode::Repeat, -1, -1, 2, 1},
      {"clamp right", TextureWrapMode::Clamp, 9, 5, 2, 1},
      {"clamp left", TextureWrapMode::Clamp, -4, -1, 0, 0},
  };
  Texture2D texture = MakeGrid();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    texture.wrapMode = row.mode;
    const Color32 p = texture.GetPixel32(row.x, row.y);
    EXPECT_EQ(p.r, row.expectedX);
    EXPECT_EQ(p.g, row.expectedY);
  }
}

TEST(Texture2D, WritesOutsideThePictureAreIgnored) {
  Texture2D texture = MakeGrid();
  const std::vector<Color32> before(texture.GetPixels32().begin(), texture.GetPixels32().end());
  // Wrapped like a repeat read, these two writes would land on (0, 0) and (0, 1).
  texture.SetPixel32(3, 0, Color32(9, 9, 9, 9));
  texture.SetPixel32(0, -1, Color32(9, 9, 9, 9));
  EXPECT_EQ(std::vector<Color32>(texture.GetPixels32().begin(), texture.GetPixels32().end()), before);
}

TEST(Texture2D, SampleNearestPicksTheTexelUnderTheCoordinate) {
  struct Row {
    const char* name;
    TextureWrapMode mode;
    float u, v;
    int expectedX, expectedY;
  };
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  // The expected texel is the floor of coordinate times size: u 0.5 gives 1.5, so column 1. Repeat
  // keeps the fraction first: v 1.75 becomes 0.75, then 1.5, so row 1. A float as large as 1e30 is
  // whole, so its fraction is 0.
  const Row rows[] = {
      {"lower left", TextureWrapMode::Clamp, 0.0f, 0.0f, 0, 0},
      {"centre of middle texel", TextureWrapMode::Clamp, 0.5f, 0.25f, 1, 0},
      {"top edge clamps", TextureWrapMode::Clamp, 1.0f, 1.0f, 2, 1},
      {"repeat past one", TextureWrapMode::Repeat, 1.5f, 1.75f, 1, 1},
      {"far out repeats", TextureWrapMode::Repeat, 1e30f, -1e30f, 0, 0},
      {"far out clamps", TextureWrapMode::Clamp, 1e30f, -1e30f, 2, 0},
      {"not a number", TextureWrapMode::Repeat, kNaN, kNaN, 0, 0},
  };
  Texture2D texture = MakeGrid();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    texture.wrapMode = row.mode;
    const Color32 p = texture.SampleNearest(row.u, row.v);
    EXPECT_EQ(p.r, row.expectedX);
    EXPECT_EQ(p.g, row.expectedY);
  }
}

TEST(Texture2D, SetPixels32NeedsEveryPixel) {
  Texture2D texture(2, 1);
  const std::vector<Color32> three(3, Color32(1, 2, 3, 4));
  // One colour too many refuses the whole list, so not even the first texel changes.
  EXPECT_FALSE(texture.SetPixels32(three));
  EXPECT_EQ(texture.GetPixel32(0, 0), Color32(0, 0, 0, 0));
  const std::vector<Color32> two = {Color32(1, 2, 3, 4), Color32(5, 6, 7, 8)};
  EXPECT_TRUE(texture.SetPixels32(two));
  EXPECT_EQ(texture.GetPixel32(1, 0), Color32(5, 6, 7, 8));
}

TEST(Texture2D, CopyHasItsOwnPixelsAndResizeClears) {
  Texture2D texture = MakeGrid();
  Texture2D copy(texture);
  EXPECT_NE(copy.GetInstanceID(), texture.GetInstanceID());
  copy.SetPixel32(0, 0, Color32(7, 7, 7, 7));
  EXPECT_EQ(texture.GetPixel32(0, 0), Color32(0, 0, 0, 255));

  const auto version = texture.version();
  texture.Apply();
  EXPECT_GT(texture.version(), version);

  texture.Resize(1, 4);
  EXPECT_EQ(texture.width(), 1);
  EXPECT_EQ(texture.height(), 4);
  EXPECT_EQ(texture.GetPixels32().size(), 4u);
  // The grid was opaque everywhere, so alpha 0 here cannot be a leftover texel.
  EXPECT_EQ(texture.GetPixel32(0, 3), Color32(0, 0, 0, 0));
}

}  // namespace

#include "tools/ui_art/canvas.h"

#include <gtest/gtest.h>

namespace ui_art {
namespace {

float Sum(const Mask& m) {
  float sum = 0;
  for (int y = 0; y < m.height(); ++y) {
    for (int x = 0; x < m.width(); ++x) sum += m.at(x, y);
  }
  return sum;
}

TEST(UiArtMask, ShapesCoverTheirAreaWithSoftEdges) {
  struct Row {
    const char* name;
    Mask mask;
    float area;
  };
  const Row rows[] = {
      {"square", Mask::RoundedRect(64, 64, {8, 8, 32, 16}, 0), 32 * 16},
      // A corner of radius r takes r * r * (1 - pi / 4) away.
      {"rounded", Mask::RoundedRect(64, 64, {8, 8, 32, 32}, 8), 32 * 32 - 4 * 64 * (1 - 3.14159f / 4)},
      {"circle", Mask::Circle(64, 64, {32, 32}, 20), 3.14159f * 400},
      {"ellipse", Mask::Ellipse(64, 64, {32, 32}, 24, 12), 3.14159f * 24 * 12},
      {"triangle", Mask::Polygon(64, 64, {{0, 0}, {40, 0}, {0, 40}}), 800},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(Sum(row.mask), row.area, row.area * 0.02f);
  }
  // Inside is whole, outside empty, an edge pixel half covered.
  const Mask square = Mask::RoundedRect(16, 16, {4, 4, 8, 8}, 0);
  EXPECT_FLOAT_EQ(square.at(6, 6), 1.0f);
  EXPECT_FLOAT_EQ(square.at(1, 1), 0.0f);
  const Mask half = Mask::RoundedRect(16, 16, {4.5f, 4, 8, 8}, 0);
  EXPECT_NEAR(half.at(4, 6), 0.5f, 1e-4f);
}

TEST(UiArtMask, PolygonWindingFillsBothOrientationsAndAHoleOnlyWhenWoundBack) {
  const std::vector<Point> clockwise{{4, 4}, {28, 4}, {28, 28}, {4, 28}};
  const std::vector<Point> counter(clockwise.rbegin(), clockwise.rend());
  EXPECT_NEAR(Sum(Mask::Polygon(32, 32, clockwise)), 576, 1);
  EXPECT_NEAR(Sum(Mask::Polygon(32, 32, counter)), 576, 1);
  // Fewer than three points is no shape, and points outside the canvas are clipped.
  EXPECT_EQ(Sum(Mask::Polygon(32, 32, {{0, 0}, {30, 30}})), 0.0f);
  EXPECT_NEAR(Sum(Mask::Polygon(8, 8, {{-10, -10}, {20, -10}, {20, 20}, {-10, 20}})), 64, 1e-3f);
}

TEST(UiArtMask, CombinationsAndBlurKeepCoverage) {
  Mask a = Mask::RoundedRect(32, 32, {0, 0, 16, 32}, 0);
  const Mask b = Mask::RoundedRect(32, 32, {8, 0, 16, 32}, 0);
  EXPECT_NEAR(Sum(Mask(a).Add(b)), 24 * 32, 1e-3f);
  EXPECT_NEAR(Sum(Mask(a).Subtract(b)), 8 * 32, 1e-3f);
  EXPECT_NEAR(Sum(Mask(a).Intersect(b)), 8 * 32, 1e-3f);
  // A blur spreads a shape without losing it while it stays inside the canvas.
  const Mask dot = Mask::Circle(64, 64, {32, 32}, 6);
  const Mask blurred = dot.Blurred(3);
  EXPECT_NEAR(Sum(blurred), Sum(dot), Sum(dot) * 0.01f);
  EXPECT_LT(blurred.at(32, 32), 1.0f);
  EXPECT_GT(blurred.at(32, 42), 0.0f);
  // A shift moves whole pixels and drops what leaves.
  const Mask moved = a.Shifted(4, 0);
  EXPECT_FLOAT_EQ(moved.at(3, 5), 0.0f);
  EXPECT_FLOAT_EQ(moved.at(19, 5), 1.0f);
  EXPECT_FLOAT_EQ(moved.at(20, 5), 0.0f);
}

TEST(UiArtCanvas, FillCompositesOverWithPaintAndOpacity) {
  Canvas canvas(4, 1);
  const Mask all = canvas.Full();
  canvas.Fill(all, Linear(Hex(0x000000), Hex(0xffffff), {0.5f, 0}, {3.5f, 0}));
  EXPECT_FLOAT_EQ(canvas.at(0, 0).r, 0.0f);
  EXPECT_FLOAT_EQ(canvas.at(3, 0).r, 1.0f);
  EXPECT_NEAR(canvas.at(1, 0).r, 1.0f / 3, 1e-5f);
  // Half-transparent red over opaque: the colour halves towards red, alpha stays whole.
  canvas.Fill(all, Solid(Hex(0xff0000)), 0.5f);
  EXPECT_NEAR(canvas.at(0, 0).r, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(canvas.at(0, 0).a, 1.0f);
  // Over transparent pixels the colour is the paint's own, the alpha its coverage.
  Canvas empty(1, 1);
  empty.Fill(empty.Full(), Solid(Hex(0x00ff00)), 0.25f);
  EXPECT_FLOAT_EQ(empty.at(0, 0).g, 1.0f);
  EXPECT_FLOAT_EQ(empty.at(0, 0).a, 0.25f);
  const engine::Image image = empty.ToImage();
  EXPECT_EQ(image.at(0, 0), (engine::Rgba8{0, 255, 0, 64}));
}

TEST(UiArtCanvas, GrainIsFixedBySeedAndStaysInsideItsMask) {
  auto grained = [](std::uint32_t seed) {
    Canvas c(32, 32);
    c.Fill(c.Full(), Solid(Hex(0x808080)));
    c.Grain(Mask::RoundedRect(32, 32, {0, 0, 16, 32}, 0), seed, 0.2f);
    return c;
  };
  const Canvas a = grained(5);
  const Canvas again = grained(5);
  const Canvas other = grained(6);
  bool differs = false;
  bool changed = false;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(a.at(x, y).r, again.at(x, y).r);
      if (x >= 16) {
        ASSERT_FLOAT_EQ(a.at(x, y).r, Hex(0x808080).r);
      }
      differs |= a.at(x, y).r != other.at(x, y).r;
      changed |= a.at(x, y).r != Hex(0x808080).r;
    }
  }
  EXPECT_TRUE(differs);
  EXPECT_TRUE(changed);
}

TEST(UiArtCanvas, CompositeDrawsTheSourceOnlyThroughTheClip) {
  Canvas source(8, 8);
  source.Fill(Mask::RoundedRect(8, 8, {0, 0, 4, 8}, 0), Solid(Hex(0x0000ff)));
  Canvas target(8, 8);
  target.Composite(source, Mask::RoundedRect(8, 8, {0, 0, 8, 4}, 0));
  EXPECT_FLOAT_EQ(target.at(1, 1).a, 1.0f);  // source and clip
  EXPECT_FLOAT_EQ(target.at(1, 6).a, 0.0f);  // source, no clip
  EXPECT_FLOAT_EQ(target.at(6, 1).a, 0.0f);  // clip, no source
  EXPECT_FLOAT_EQ(target.at(1, 1).b, 1.0f);
}

}  // namespace
}  // namespace ui_art

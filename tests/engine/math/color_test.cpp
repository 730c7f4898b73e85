/*
 * Checks the named colours, blending and arithmetic of the float colour type. Channels are not
 * limited to the range 0 to 1: scaling and extrapolation may leave it, and clamping applies to the
 * blend factor of Lerp.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include "tests/engine/math/math_test_support.h"

using engine::Color;

namespace {

TEST(Color, NamedColours) {
  EXPECT_TRUE(Color::white.Equals(Color(1.0f, 1.0f, 1.0f, 1.0f)));
  EXPECT_TRUE(Color::black.Equals(Color(0.0f, 0.0f, 0.0f, 1.0f)));
  EXPECT_TRUE(Color::clear.Equals(Color(0.0f, 0.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(Color::gray.Equals(Color(0.5f, 0.5f, 0.5f, 1.0f)));
  EXPECT_TRUE(Color::yellow == Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
  EXPECT_TRUE(Color::magenta.Equals(Color(1.0f, 0.0f, 1.0f)));
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);  // three channels make an opaque colour
}

TEST(Color, LerpClampsT) {
  const Color from(0.0f, 0.0f, 0.0f, 0.0f);
  const Color to(1.0f, 0.5f, 0.25f, 1.0f);
  EXPECT_TRUE(Color::Lerp(from, to, 0.5f) == Color(0.5f, 0.25f, 0.125f, 0.5f));
  EXPECT_TRUE(Color::Lerp(from, to, 3.0f).Equals(to));
  EXPECT_TRUE(Color::Lerp(from, to, -3.0f).Equals(from));
  // A factor of 2 goes as far again past the target, so red reaches 2 and is kept.
  EXPECT_TRUE(Color::LerpUnclamped(from, to, 2.0f) == Color(2.0f, 1.0f, 0.5f, 2.0f));
}

TEST(Color, OperatorsWorkPerChannel) {
  const Color tint(0.5f, 1.0f, 0.0f, 0.5f);
  EXPECT_TRUE((Color::white * tint).Equals(tint));
  EXPECT_TRUE((tint * 2.0f).Equals(Color(1.0f, 2.0f, 0.0f, 1.0f)));
  EXPECT_TRUE((tint + tint).Equals(tint * 2.0f));
  // Alpha is subtracted like the other channels, so the result is transparent clear and not opaque
  // black.
  EXPECT_TRUE((tint - tint).Equals(Color::clear));
  EXPECT_TRUE((tint / 2.0f).Equals(Color(0.25f, 0.5f, 0.0f, 0.25f)));
  EXPECT_FLOAT_EQ(Color(1.0f, 1.0f, 1.0f).grayscale(), 1.0f);
  // Pure green yields its own luminance weight; the white case above shows that the three weights
  // add up to 1.
  EXPECT_FLOAT_EQ(Color(0.0f, 1.0f, 0.0f).grayscale(), 0.587f);
  EXPECT_FLOAT_EQ(tint.maxColorComponent(), 1.0f);
}

}  // namespace

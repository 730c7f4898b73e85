/*
 * Checks conversion between float colours and byte colours in both directions, and blending of
 * byte colours. Going to bytes clamps to the range 0 to 255 and drops the fraction, so the
 * expected values are rounded down and not to the nearest.
 */
#include "engine/math/color32.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/engine/math/math_test_support.h"

using engine::Color;
using engine::Color32;

namespace {

TEST(Color32, FromColourClampsAndTruncates) {
  struct Case {
    std::string name;
    float channel;
    int expected;
  };
  // For example 0.999 * 255 = 254.745 gives 254, and 0.5 * 255 = 127.5 gives 127. NaN has no
  // order, so clamping must map it to 0 explicitly or by the way it compares.
  const std::vector<Case> cases = {
      {"above one", 1.5f, 255},  {"one", 1.0f, 255},     {"below zero", -0.2f, 0},
      {"zero", 0.0f, 0},         {"0.999", 0.999f, 254}, {"half", 0.5f, 127},
      {"NaN", std::numeric_limits<float>::quiet_NaN(), 0},
      {"infinity", std::numeric_limits<float>::infinity(), 255},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const Color32 c = Color(row.channel, row.channel, row.channel, row.channel);
    EXPECT_EQ(c, Color32(row.expected, row.expected, row.expected, row.expected));
  }
  // Each channel on its own.
  EXPECT_EQ(Color32(Color(1.0f, 0.0f, 0.5f, 0.25f)), Color32(255, 0, 127, 63));
}

TEST(Color32, ToColourDividesBy255AndEveryByteRoundTrips) {
  const Color c = Color32(128, 0, 255, 51);
  EXPECT_FLOAT_EQ(c.r, 128.0f / 255.0f);
  EXPECT_EQ(c.g, 0.0f);
  EXPECT_EQ(c.b, 1.0f);
  EXPECT_FLOAT_EQ(c.a, 0.2f);
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    const Color32 original(byte, byte, byte, byte);
    // Truncation makes this delicate: a product even slightly below the whole number would come
    // back one too low.
    ASSERT_EQ(Color32(Color(original)), original) << value;
  }
}

TEST(Color32, LerpClampsTAndTruncatesChannels) {
  const Color32 from(0, 10, 200, 255);
  const Color32 to(255, 11, 100, 0);
  // The exact results are 127.5, 10.5, 150 and 127.5.
  EXPECT_EQ(Color32::Lerp(from, to, 0.5f), Color32(127, 10, 150, 127));
  EXPECT_EQ(Color32::Lerp(from, to, 2.0f), to);
  EXPECT_EQ(Color32::Lerp(from, to, -1.0f), from);
  // Extrapolation saturates instead of wrapping round.
  EXPECT_EQ(Color32::LerpUnclamped(from, to, 2.0f), Color32(255, 12, 0, 0));
}

}  // namespace

/*
 * Runs Quantize and RoundToNearest through tables of values and steps, for the integer and the
 * float overloads. A zero step gives the value back unchanged. The overloads differ below zero, so
 * the tables can't be merged.
 */
#include "ui/core/df_number_extensions.h"

#include <gtest/gtest.h>

namespace {

TEST(dfNumberExtensions, IntegerSteps) {
  struct Row {
    int value, step, quantized, nearest;
  };
  const Row rows[] = {
      {7, 5, 5, 10},  // remainder 2 is not below 5 / 2 = 2
      {6, 5, 5, 5},   {8, 4, 8, 8},  {-7, 5, -5, -5},  // a negative remainder keeps the truncated multiple
      {9, 0, 9, 9},   {9, -3, 9, 9}, {0, 5, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.value << " step " << row.step);
    EXPECT_EQ(dfNumberExtensions::Quantize(row.value, row.step), row.quantized);
    EXPECT_EQ(dfNumberExtensions::RoundToNearest(row.value, row.step), row.nearest);
  }
}

TEST(dfNumberExtensions, FloatRoundToNearestTakesHalvesUp) {
  struct Row {
    float value, step, expected;
  };
  // 2.5 / 5 is exactly one half and goes up to 5, while -2.6 / 5 = -0.52 is nearer to -1 and gives
  // -5.
  const Row rows[] = {
      {2.5f, 5.0f, 5.0f}, {2.4f, 5.0f, 0.0f}, {7.6f, 5.0f, 10.0f}, {-2.4f, 5.0f, 0.0f},
      {-2.6f, 5.0f, -5.0f}, {3.3f, 0.0f, 3.3f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.value << " step " << row.step);
    EXPECT_FLOAT_EQ(dfNumberExtensions::RoundToNearest(row.value, row.step), row.expected);
  }
}

TEST(dfNumberExtensions, QuantizesFloatsDownToAStep) {
  // Floats round towards negative infinity: -7 / 5 = -1.4 becomes -2, giving -10, where the
  // integer overload gives -5.
  const struct {
    float value, step, result;
  } rows[] = {{37.0f, 10.0f, 30.0f}, {-7.0f, 5.0f, -10.0f}, {99.7f, 1.0f, 99.0f}, {3.3f, 0.0f, 3.3f}, {3.3f, -1.0f, 3.3f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_FLOAT_EQ(dfNumberExtensions::Quantize(row.value, row.step), row.result);
  }
}

}  // namespace

// Animation curves: held flat outside their keys, straight lines exact, Hermite between.
#include <gtest/gtest.h>

#include "engine/animation_curve.h"

namespace engine {
namespace {

TEST(AnimationCurve, EvaluatesLinesHoldsItsEndsAndInterpolatesTangents) {
  const AnimationCurve flat = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
  const AnimationCurve ramp = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
  struct Row {
    const AnimationCurve* curve;
    float time;
    float expected;
  } rows[] = {{&flat, 0.5f, 1.0f}, {&flat, -3.0f, 1.0f}, {&flat, 7.0f, 1.0f},
              {&ramp, 0.5f, 1.0f}, {&ramp, 1.0f, 2.0f},  {&ramp, 2.0f, 4.0f}, {&ramp, 9.0f, 4.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.time);
    EXPECT_NEAR(row.curve->Evaluate(row.time), row.expected, 1e-5f);
  }
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
  // Flat tangents ease in and out: the middle is the middle, the quarter is below it.
  AnimationCurve ease({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_EQ(ease.AddKey({0.5f, 2.0f, 0.0f, 0.0f}), 1);
  EXPECT_EQ(ease.AddKey({0.5f, 3.0f, 0.0f, 0.0f}), -1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 2.0f, 1e-6f);
}

}  // namespace
}  // namespace engine

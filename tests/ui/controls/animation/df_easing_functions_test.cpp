/*
 * Checks the easing formulas and the lookup that leads from an easing type to its formula.
 * GetFunction answers a cached function object with a list of members, and calling it takes a
 * start, an end and a time, with 0 as the beginning and 1 as the finish. The tests pin the lookup
 * table first, then the results at the ends, at the middle and beyond, and finally how combined
 * and empty function objects answer.
 */
#include "ui/controls/animation/df_easing_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ui/core/df_exceptions.h"

namespace {

using F = dfEasingFunctions;

TEST(dfEasingFunctions, TypeTableIsFixed) {
  // Stored easing types keep their meaning: pin the whole table.
  const struct {
    dfEasingType type;
    int number;
    engine::Easing::Formula formula;
  } rows[] = {
      {dfEasingType::Linear, 0, &engine::Easing::Linear},
      {dfEasingType::Spring, 1, &engine::Easing::Spring},
      {dfEasingType::QuadEaseIn, 2, &engine::Easing::QuadEaseIn},
      {dfEasingType::QuadEaseOut, 3, &engine::Easing::QuadEaseOut},
      {dfEasingType::QuadEaseInOut, 4, &engine::Easing::QuadEaseInOut},
      {dfEasingType::CubicEaseIn, 5, &engine::Easing::CubicEaseIn},
      {dfEasingType::CubicEaseOut, 6, &engine::Easing::CubicEaseOut},
      {dfEasingType::CubicEaseInOut, 7, &engine::Easing::CubicEaseInOut},
      {dfEasingType::QuartEaseIn, 8, &engine::Easing::QuartEaseIn},
      {dfEasingType::QuartEaseOut, 9, &engine::Easing::QuartEaseOut},
      {dfEasingType::QuartEaseInOut, 10, &engine::Easing::QuartEaseInOut},
      {dfEasingType::QuintEaseIn, 11, &engine::Easing::QuintEaseIn},
      {dfEasingType::QuintEaseOut, 12, &engine::Easing::QuintEaseOut},
      {dfEasingType::QuintEaseInOut, 13, &engine::Easing::QuintEaseInOut},
      {dfEasingType::SineEaseIn, 14, &engine::Easing::SineEaseIn},
      {dfEasingType::SineEaseOut, 15, &engine::Easing::SineEaseOut},
      {dfEasingType::SineEaseInOut, 16, &engine::Easing::SineEaseInOut},
      {dfEasingType::ExpoEaseIn, 17, &engine::Easing::ExpoEaseIn},
      {dfEasingType::ExpoEaseOut, 18, &engine::Easing::ExpoEaseOut},
      {dfEasingType::ExpoEaseInOut, 19, &engine::Easing::ExpoEaseInOut},
      {dfEasingType::CircEaseIn, 20, &engine::Easing::CircEaseIn},
      {dfEasingType::CircEaseOut, 21, &engine::Easing::CircEaseOut},
      {dfEasingType::CircEaseInOut, 22, &engine::Easing::CircEaseInOut},
      {dfEasingType::Bounce, 23, &engine::Easing::Bounce},
      {dfEasingType::BackEaseIn, 24, &engine::Easing::BackEaseIn},
      {dfEasingType::BackEaseOut, 25, &engine::Easing::BackEaseOut},
      {dfEasingType::BackEaseInOut, 26, &engine::Easing::BackEaseInOut},
  };
  // Collects the formulas by address: 27 different ones mean that no two types share a formula.
  std::set<engine::Easing::Formula> distinct;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.number);
    EXPECT_EQ(static_cast<int>(row.type), row.number);
    const F::EasingFunction& function = F::GetFunction(row.type);
    ASSERT_EQ(function.Members().size(), 1u);
    EXPECT_EQ(function.Members()[0], row.formula);
    EXPECT_EQ(&F::GetFunction(row.type), &function);  // the cache answers the same object
    distinct.insert(row.formula);
  }
  EXPECT_EQ(distinct.size(), 27u);
  // 27 and -1 lie just outside the table on either side, and both must throw instead of falling
  // back to some formula.
  EXPECT_THROW(F::GetFunction(static_cast<dfEasingType>(27)), NotImplementedException);
  EXPECT_THROW(F::GetFunction(static_cast<dfEasingType>(-1)), NotImplementedException);
}

TEST(dfEasingFunctions, FormulasMeetTheirEnds) {
  const float s = 10.0f;
  const float e = 30.0f;
  for (int type = 0; type < 27; ++type) {
    SCOPED_TRACE(type);
    if (type >= 17 && type <= 19) continue;  // the exponential ones miss by d / 1024
    const auto& f = F::GetFunction(static_cast<dfEasingType>(type));
    EXPECT_NEAR(f(s, e, 0.0f), s, 1e-4f);
    EXPECT_NEAR(f(s, e, 1.0f), e, 1e-4f);
  }
  const float d = e - s;
  // The exponential curves start from 2^-10 instead of 0. With d = 20 that is a miss of about
  // 0.02, far beyond the 1e-4 allowed above; the in-out form halves it.
  EXPECT_FLOAT_EQ(F::ExpoEaseIn(s, e, 0), s + d / 1024);
  EXPECT_FLOAT_EQ(F::ExpoEaseOut(s, e, 1), e - d / 1024);
  EXPECT_FLOAT_EQ(F::ExpoEaseInOut(s, e, 0), s + d / 2048);
  EXPECT_FLOAT_EQ(F::ExpoEaseInOut(s, e, 1), e - d / 2048);
}

TEST(dfEasingFunctions, MidpointsAndExtrapolation) {
  EXPECT_FLOAT_EQ(F::QuadEaseInOut(0, 10, 0.5f), 5.0f);
  EXPECT_FLOAT_EQ(F::CubicEaseInOut(0, 10, 0.5f), 5.0f);
  EXPECT_FLOAT_EQ(F::SineEaseInOut(0, 10, 0.5f), 5.0f);
  // Linear stops at the end value, while QuadEaseIn below goes on: at time 2 it covers 2 * 2 = 4
  // times the distance of 2, which gives 9.
  EXPECT_FLOAT_EQ(F::Linear(0, 10, 1.5f), 10.0f);
  EXPECT_FLOAT_EQ(F::QuadEaseIn(1, 3, 2.0f), 1 + 4 * 2.0f);
  // Angles take the short way round and are not wrapped afterwards: 350 to 10 is a turn of +20, so
  // halfway is 360, and 10 to 350 is -20, so halfway is 0. An exact half turn goes upwards.
  EXPECT_FLOAT_EQ(F::AngleLerp(350, 10, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(F::AngleLerp(10, 350, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(F::AngleLerp(0, 180, 0.5f), 90.0f);
  EXPECT_NEAR(F::Bounce(0, 1, 1.0f), 1.0f, 1e-6f);
  // Early on the bounce is a plain parabola, 7.5625 * t * t, here 0.3025.
  EXPECT_NEAR(F::Bounce(0, 1, 0.2f), 7.5625f * 0.04f, 1e-6f);
  // The circular curve takes the root of 1 - t * t, which is -3 at time 2, so the result is not a
  // number.
  EXPECT_TRUE(std::isnan(F::CircEaseIn(0, 1, 2.0f)));
}

TEST(dfEasingFunctions, Punch) {
  EXPECT_EQ(F::Punch(1, 0), 0.0f);
  // The damped sine checked below would still leave about 0.0008 at time 1, so an exact 0 needs
  // the end to be handled on its own.
  EXPECT_EQ(F::Punch(1, 1), 0.0f);
  // Amplitude times decay times sine: 2 * 0.707 * 0.866, about 1.22.
  EXPECT_NEAR(F::Punch(2, 0.05f), 2.0f * std::pow(2.0f, -0.5f) * std::sin(3.1415927f / 3.0f), 1e-5f);
}

TEST(dfEasingFunctions, CombinedFunctionAnswersTheLastMember) {
  // A copy, so that combining leaves the cached object with its single member, which the table
  // test counts on.
  F::EasingFunction combined = F::GetFunction(dfEasingType::Linear);
  combined.Combine(F::GetFunction(dfEasingType::QuadEaseIn));
  // Linear alone would give 5 and a sum 7.5; 2.5 is the quadratic member's answer. An object
  // without members answers 0.
  EXPECT_FLOAT_EQ(combined(0, 10, 0.5f), 2.5f);
  EXPECT_EQ(F::EasingFunction()(0, 10, 0.5f), 0.0f);
}

}  // namespace

/*
 * Pins the numeric contract of engine::Mathf at its awkward inputs: halves, NaN, infinities, int
 * limits, equal bounds and zero elapsed time. Larger tests build a table of named rows and loop
 * over it, with SCOPED_TRACE putting the row's name or value into a failure message, so a new edge
 * case is usually one new row. Results that must be exact use EXPECT_EQ, while those that may
 * carry rounding use EXPECT_FLOAT_EQ or EXPECT_NEAR. The tests share no state, but SmoothDamp
 * keeps its velocity in a caller's variable between calls, so those tests check that variable as
 * well as the returned position.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::Mathf;

namespace {

struct FloatCase {
  std::string name;
  float input;
  float expected;
};

TEST(Mathf, EpsilonIsTheSmallestDenormalAndDenormalsSurvive) {
  EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
  EXPECT_GT(Mathf::Epsilon, 0.0f);
  // Flush-to-zero or fast-math would break the rules built on Epsilon.
  volatile float half = Mathf::Epsilon;
  // volatile makes the division happen at run time under the real floating-point mode instead of
  // being folded by the compiler. Half of the smallest denormal lies midway between 0 and Epsilon,
  // and the tie goes to the even neighbour, 0.
  half = half / 2.0f;
  EXPECT_EQ(half, 0.0f);
  volatile float doubled = Mathf::Epsilon;
  doubled = doubled * 2.0f;
  // Twice Epsilon is still a denormal, so a mode that flushes denormals would yield 0 here and
  // fail.
  EXPECT_GT(doubled, Mathf::Epsilon);
}

TEST(Mathf, RoundGoesHalvesToEven) {
  // The last two rows rule out Floor(x + 0.5). In float, 0.49999997 + 0.5 rounds up to 1, and
  // 8388609 + 0.5 ties to 8388610, since floats past 2^23 are a whole unit apart.
  const std::vector<FloatCase> cases = {
      {"0.5", 0.5f, 0.0f},         {"1.5", 1.5f, 2.0f},          {"2.5", 2.5f, 2.0f},
      {"3.5", 3.5f, 4.0f},         {"-0.5", -0.5f, 0.0f},        {"-1.5", -1.5f, -2.0f},
      {"-2.5", -2.5f, -2.0f},      {"1.4", 1.4f, 1.0f},          {"1.6", 1.6f, 2.0f},
      {"-1.6", -1.6f, -2.0f},      {"just below half", 0.49999997f, 0.0f},
      {"odd integer past 2^23", 8388609.0f, 8388609.0f},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // EXPECT_EQ takes -0 and +0 as equal, so the -0.5 row does not fix the sign of the zero.
    EXPECT_EQ(Mathf::Round(row.input), row.expected);
    EXPECT_EQ(Mathf::RoundToInt(row.input), static_cast<int>(row.expected));
  }
}

// A plain cast of NaN or of an out-of-range float to int is undefined in C++, so the conversions
// need a defined answer for these inputs: the nearer int limit, or 0 for NaN.
TEST(Mathf, IntegerConversionsSaturateAndSendNanToZero) {
  struct Case {
    std::string name;
    float input;
    int floor, ceil, round;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Floats just below 2^31 are 128 apart, so 2147483520 is the last one that fits an int. It must
  // come through unchanged, which catches a limit check that saturates too early. INT_MAX itself
  // has no float and rounds up to 2^31.
  const std::vector<Case> cases = {
      {"negative half", -0.5f, -1, 0, 0},
      {"just above one", 1.0001f, 1, 2, 1},
      {"too large", 1e10f, INT_MAX, INT_MAX, INT_MAX},
      {"too small", -1e10f, INT_MIN, INT_MIN, INT_MIN},
      {"infinity", Mathf::Infinity, INT_MAX, INT_MAX, INT_MAX},
      {"NaN", nan, 0, 0, 0},
      {"largest float below 2^31", 2147483520.0f, 2147483520, 2147483520, 2147483520},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Mathf::FloorToInt(row.input), row.floor);
    EXPECT_EQ(Mathf::CeilToInt(row.input), row.ceil);
    EXPECT_EQ(Mathf::RoundToInt(row.input), row.round);
  }
}

TEST(Mathf, AddHeldStopsAtTheIntsEndsForAnyCount) {
  // The count is wider than the total, so clamping the count to an int first would give wrong
  // answers: INT_MAX plus INT_MIN must be -1. Each end is tested both on the limit and one past
  // it.
  struct Case {
    std::string name;
    int total;
    long long count;
    int expected;
  };
  const std::vector<Case> cases = {
      {"ordinary", 3, 4, 7},
      {"lands on the top exactly", INT_MAX - 5, 5, INT_MAX},
      {"one past the top", INT_MAX, 1, INT_MAX},
      {"lands on the bottom exactly", INT_MIN + 1, -1, INT_MIN},
      {"one past the bottom", INT_MIN, -1, INT_MIN},
      {"from one end to the other", INT_MAX, INT_MIN, -1},
      {"a count beyond an int", 0, 1LL << 40, INT_MAX},
      {"a negative count beyond an int", 10, -(1LL << 40), INT_MIN},
      // A plain long long sum would overflow here.
      {"the largest long long", 1, LLONG_MAX, INT_MAX},
      {"the smallest long long", -1, LLONG_MIN, INT_MIN},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Mathf::AddHeld(row.total, row.count), row.expected);
  }
  // Signed overflow is not allowed in a constant expression, so this compiles only if AddHeld is
  // constexpr and reaches its answer without overflowing on the way.
  static_assert(Mathf::AddHeld(INT_MAX, 1) == INT_MAX);
}

TEST(Mathf, SignTreatsZeroAsPositive) {
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  // Negative zero compares equal to zero, so a test of the value gives 1 where a test of the sign
  // bit would give -1.
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
  EXPECT_EQ(Mathf::Sign(2.0f), 1.0f);
}

// Repeat maps t into [0, length), so t equal to length gives 0. PingPong has a period of twice the
// length: for t = 4 and length 3 it has gone up to 3 and come back to 2, and for t = -1 it matches
// t = 5, which gives 1.
TEST(Mathf, RepeatAndPingPongWrap) {
  struct Case {
    std::string name;
    float t, length;
    float repeat, pingPong;
  };
  const std::vector<Case> cases = {
      {"negative", -1.0f, 3.0f, 2.0f, 1.0f},  {"inside", 1.0f, 3.0f, 1.0f, 1.0f},
      {"at length", 3.0f, 3.0f, 0.0f, 3.0f},  {"past length", 4.0f, 3.0f, 1.0f, 2.0f},
      {"two lengths", 6.0f, 3.0f, 0.0f, 0.0f}, {"fraction", 7.5f, 3.0f, 1.5f, 1.5f},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_FLOAT_EQ(Mathf::Repeat(row.t, row.length), row.repeat);
    EXPECT_FLOAT_EQ(Mathf::PingPong(row.t, row.length), row.pingPong);
  }
}

TEST(Mathf, AnglesTakeTheShortWayRound) {
  // The raw difference is 340, and going the other way is 20 degrees, hence -20. Exactly half a
  // turn keeps its positive sign.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, 720.0f + 90.0f), 90.0f);
  // The result is start plus a share of the short difference, 350 + 20 * 0.5, and is not wrapped
  // back to 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);  // t clamped to 1
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // The gap is 20 degrees, so a step of 50 arrives, and the target comes back as given: 10, not
  // the equivalent 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(Mathf, InterpolationClampsWhereItShould) {
  struct Case {
    std::string name;
    float actual, expected;
  };
  // The calls run while the table is being built, so the loop only compares. InverseLerp with
  // equal bounds must give 0 instead of dividing by zero, and reversed bounds still work: (2.5 -
  // 10) / (0 - 10) = 0.75. SmoothStep at a quarter is 3 * 0.25^2 - 2 * 0.25^3 = 0.15625.
  const std::vector<Case> cases = {
      {"Lerp past 1", Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f},
      {"Lerp below 0", Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f},
      {"LerpUnclamped past 1", Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f},
      {"InverseLerp equal bounds", Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f},
      {"InverseLerp past b", Mathf::InverseLerp(0.0f, 10.0f, 15.0f), 1.0f},
      {"InverseLerp reversed", Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f},
      {"Clamp01 below", Mathf::Clamp01(-0.1f), 0.0f},
      {"Clamp01 above", Mathf::Clamp01(1.5f), 1.0f},
      {"Clamp01 inside", Mathf::Clamp01(0.25f), 0.25f},
      {"Clamp int", static_cast<float>(Mathf::Clamp(12, 0, 10)), 10.0f},
      {"SmoothStep middle", Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
      {"SmoothStep quarter", Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f},
      {"SmoothStep clamps", Mathf::SmoothStep(2.0f, 4.0f, 3.0f), 4.0f},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_FLOAT_EQ(row.actual, row.expected);
  }
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  // A step longer than the gap must return the target itself, so callers can test for arrival with
  // ==.
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 20.0f), 10.0f);
  EXPECT_EQ(Mathf::MoveTowards(10.0f, 0.0f, 3.0f), 7.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -3.0f), -3.0f);  // negative steps move away
}

TEST(Mathf, ApproximatelyFollowsItsPinnedRule) {
  struct Case {
    std::string name;
    float a, b;
    bool expected;
  };
  // The tolerance grows with the size of the operands: at a million a gap of 0.5 passes and 2 does
  // not, while at 1 even 1e-5 is too much. Near zero a relative tolerance would shrink to nothing,
  // so a few Epsilon are still accepted, but 8 Epsilon is already outside.
  const std::vector<Case> cases = {
      {"equal", 1.0f, 1.0f, true},
      {"one ulp apart", 1.0f, std::nextafter(1.0f, 2.0f), true},
      {"1e-5 apart at 1", 1.0f, 1.00001f, false},
      {"relative at a million", 1e6f, 1e6f + 0.5f, true},
      {"too far at a million", 1e6f, 1e6f + 2.0f, false},
      {"zeros", 0.0f, 0.0f, true},
      {"zero and Epsilon", 0.0f, Mathf::Epsilon, true},
      {"zero and 8 Epsilon", 0.0f, Mathf::Epsilon * 8.0f, false},
      {"zero and a tiny normal", 0.0f, 1e-30f, false},
      {"opposite signs", -1.0f, 1.0f, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Mathf::Approximately(row.a, row.b), row.expected);
    // Swapped operands must agree, so the tolerance cannot depend on the first one alone.
    EXPECT_EQ(Mathf::Approximately(row.b, row.a), row.expected);
  }
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershoot) {
  float current = 0.0f;
  float velocity = 0.0f;
  float previous = current;
  for (int frame = 0; frame < 300; ++frame) {
    // velocity is both input and output, and carrying it from frame to frame is what makes the
    // motion smooth. 300 frames of 1/60 s are 5 seconds, many times the smooth time of 0.3.
    current = Mathf::SmoothDamp(current, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    // ASSERT stops at the first bad frame, where EXPECT could report hundreds that follow from it.
    ASSERT_LE(current, 10.0f) << "frame " << frame;
    ASSERT_GE(current, previous) << "frame " << frame;
    previous = current;
  }
  EXPECT_NEAR(current, 10.0f, 1e-3f);
}

TEST(Mathf, SmoothDampStopsOnTargetWhenItWouldPassIt) {
  // At speed 100 an undamped step of 0.1 s would cover 10 units, far past the target at 1. The
  // result must be the target exactly, with the velocity cleared so that the next call does not
  // carry on past it.
  float velocity = 100.0f;
  const float result = Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.3f, Mathf::Infinity, 0.1f);
  EXPECT_EQ(result, 1.0f);
  EXPECT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampMaxSpeedSlowsTheApproach) {
  float freeVelocity = 0.0f;
  float limitedVelocity = 0.0f;
  const float free = Mathf::SmoothDamp(0.0f, 100.0f, freeVelocity, 1.0f, Mathf::Infinity, 0.1f);
  // Both calls start at rest and differ only in the maximum speed, so the much smaller step comes
  // from that limit.
  const float limited = Mathf::SmoothDamp(0.0f, 100.0f, limitedVelocity, 1.0f, 1.0f, 0.1f);
  EXPECT_GT(limited, 0.0f);
  EXPECT_LT(limited, free / 50.0f);
}

TEST(Mathf, SmoothDampWithoutElapsedTimeChangesNothing) {
  // A paused game (delta time 0) once divided by zero here when already on target.
  for (float current : {5.0f, 3.0f}) {
    SCOPED_TRACE(current);
    float velocity = 2.0f;
    EXPECT_EQ(Mathf::SmoothDamp(current, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), current);
    EXPECT_EQ(velocity, 2.0f);
  }
}

TEST(Mathf, PowersOfTwo) {
  struct Case {
    int value;
    bool isPower;
    int next, closest;
  };
  // Zero and negatives are not powers and map to 1. INT_MIN has a single bit set, so a bare bit
  // test could take it for a power. 6 is as far from 4 as from 8 and goes up. Past 1 << 30 the
  // next power does not fit an int, so the result stays at 1 << 30, below the value itself.
  const std::vector<Case> cases = {
      {0, false, 1, 1},        {1, true, 1, 1},       {2, true, 2, 2},     {5, false, 8, 4},
      {6, false, 8, 8},        {7, false, 8, 8},      {64, true, 64, 64},  {65, false, 128, 64},
      {-4, false, 1, 1},       {INT_MIN, false, 1, 1}, {(1 << 30) + 1, false, 1 << 30, 1 << 30},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(Mathf::IsPowerOfTwo(row.value), row.isPower);
    EXPECT_EQ(Mathf::NextPowerOfTwo(row.value), row.next);
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(row.value), row.closest);
  }
}

TEST(Mathf, MinAndMaxOfLists) {
  EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
  EXPECT_EQ(Mathf::Max({3.0f, -1.0f, 2.0f}), 3.0f);
  EXPECT_EQ(Mathf::Min({4, 9, -7}), -7);
  EXPECT_EQ(Mathf::Max({4, 9, -7}), 9);
  // An empty list gives 0 instead of reading a first element that is not there.
  EXPECT_EQ(Mathf::Min(std::span<const float>()), 0.0f);
  EXPECT_EQ(Mathf::Max(std::span<const int>()), 0);
}

}  // namespace

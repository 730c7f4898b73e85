#include "world/paths/curve_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/gizmos.h"
#include "support/vector_near.h"

namespace {

using engine::Vector3;
using test::ExpectNear;

TEST(CurveMath, CatmullRomRunsThroughTheInnerPoints) {
  const std::vector<Vector3> four = {{-1, 0, 0}, {0, 0, 0}, {1, 2, 0}, {2, 2, 0}};
  ExpectNear(CurveMath::CatmullRom(four, 0.0f), four[1]);
  ExpectNear(CurveMath::CatmullRom(four, 1.0f), four[2]);
  // Past 1 the last section extrapolates beyond p[2].
  EXPECT_GT(CurveMath::CatmullRom(four, 1.5f).x, 1.0f);
  // At a section's start the velocity is half the chord of its neighbours.
  ExpectNear(CurveMath::CatmullRomVelocity(four, 0.0f), (four[2] - four[0]) * 0.5f);

  const std::vector<Vector3> six = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}, {4, 1, 0}, {5, 0, 0}};
  // Three sections: t = 1/3 and 2/3 are the inner points p[2] and p[3].
  ExpectNear(CurveMath::CatmullRom(six, 1.0f / 3.0f), six[2]);
  ExpectNear(CurveMath::CatmullRom(six, 2.0f / 3.0f), six[3], 1e-4f);
  ExpectNear(CurveMath::CatmullRom(six, 1.0f), six[4]);
}

TEST(CurveMath, CatmullRomByChordLengthSpreadsTheParameterEvenly) {
  // End-padded, collinear, unevenly spaced: t is the share of the distance.
  const std::vector<Vector3> padded = {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {8, 0, 0}, {10, 0, 0}, {10, 0, 0}};
  for (const float t : {0.0f, 0.1f, 0.2f, 0.5f, 0.8f, 1.0f}) {
    SCOPED_TRACE(t);
    const Vector3 p = CurveMath::CatmullRomArcLength(padded, t);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    // The chord rule puts a section's share of t on it; inside a section the spline's own
    // speed varies, so only the section boundaries are exact.
    if (t == 0.0f || t == 0.2f || t == 0.8f || t == 1.0f) {
      EXPECT_NEAR(p.x, 10.0f * t, 1e-4f);
    }
  }
  const std::vector<Vector3> even = {{0, 0, 0}, {0, 0, 0}, {2.5f, 0, 0}, {5, 0, 0}, {7.5f, 0, 0}, {10, 0, 0}, {10, 0, 0}};
  EXPECT_NEAR(CurveMath::CatmullRomArcLength(even, 0.25f).x, 2.5f, 1e-4f);
  // Where no section takes t (outside 0..1, or all points in one place): the last section's end.
  ExpectNear(CurveMath::CatmullRomArcLength(even, 1.5f), even[5]);
  const std::vector<Vector3> same(5, Vector3(3, 3, 3));
  ExpectNear(CurveMath::CatmullRomArcLength(same, 0.5f), Vector3(3, 3, 3));
}

TEST(CurveMath, TooFewPointsOrANegativeParameterAreRefused) {
  const std::vector<Vector3> three(3);
  const std::vector<Vector3> four(4);
  EXPECT_THROW(CurveMath::CatmullRom(three, 0.5f), std::out_of_range);
  EXPECT_THROW(CurveMath::CatmullRomVelocity(three, 0.5f), std::out_of_range);
  EXPECT_THROW(CurveMath::CatmullRomArcLength(three, 0.5f), std::out_of_range);
  EXPECT_THROW(CurveMath::CatmullRom(four, -0.1f), std::out_of_range);
  EXPECT_THROW(CurveMath::CatmullRom(four, NAN), std::out_of_range);
}

TEST(CurveMath, BezierCurvesTakeTheirEndsFirst) {
  const Vector3 start(0, 0, 0), end(10, 0, 0), c1(0, 10, 0), c2(10, 10, 0);
  ExpectNear(CurveMath::CubicBezier(start, end, c1, c2, 0.0f), start);
  ExpectNear(CurveMath::CubicBezier(start, end, c1, c2, 1.0f), end);
  ExpectNear(CurveMath::CubicBezier(start, end, c1, c2, 0.5f), {5.0f, 7.5f, 0.0f});
  ExpectNear(CurveMath::CubicBezierTangent(start, end, c1, c2, 0.0f), (c1 - start) * 3.0f);
  ExpectNear(CurveMath::CubicBezierTangent(start, end, c1, c2, 1.0f), (end - c2) * 3.0f);
  ExpectNear(QuadraticBezier::Point(start, end, {5, 5, 0}, 0.5f), {5.0f, 2.5f, 0.0f});
  ExpectNear(QuadraticBezier::Tangent(start, end, {5, 5, 0}, 0.0f), {10.0f, 10.0f, 0.0f});
  // Not clamped.
  EXPECT_FLOAT_EQ(QuadraticBezier::Lerp(2.0f, 4.0f, 1.5), 5.0f);
  ExpectNear(QuadraticBezier::Point(start, end, {5, 0, 0}, 2.0f), {20.0f, 0.0f, 0.0f});
}

TEST(CurveMath, EasingCurvesAtTheirTableValues) {
  struct Row {
    EaseType type;
    double t;
    float in, out, inOut;
  };
  const Row rows[] = {
      {EaseType::Step, 0.49, 0.0f, 0.0f, 0.0f},
      {EaseType::Step, 0.5, 1.0f, 1.0f, 1.0f},
      {EaseType::Linear, 0.3, 0.3f, 0.3f, 0.3f},
      {EaseType::Sine, 0.5, 1.0f - std::sqrt(0.5f), std::sqrt(0.5f), 0.5f},
      {EaseType::Quadratic, 0.25, 0.0625f, 0.4375f, 0.125f},
      {EaseType::Quadratic, 0.5, 0.25f, 0.75f, 0.5f},
      {EaseType::Cubic, 0.0, 0.0f, 0.0f, 0.0f},
      {EaseType::Cubic, 1.0, 1.0f, 1.0f, 1.0f},
      {EaseType::Cubic, 0.25, 0.015625f, 0.578125f, 0.0625f},
      {EaseType::Quartic, 0.75, 0.31640625f, 0.99609375f, 0.96875f},
      {EaseType::Quintic, 0.5, 0.03125f, 0.96875f, 0.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(row.type) << " at " << row.t);
    EXPECT_NEAR(CurveMath::EaseIn(row.type, row.t), row.in, 1e-6f);
    EXPECT_NEAR(CurveMath::EaseOut(row.type, row.t), row.out, 1e-6f);
    EXPECT_NEAR(CurveMath::EaseInOut(row.type, row.t), row.inOut, 1e-6f);
  }
}

TEST(CurveMath, EasingRoundsWhereItsFormulasSay) {
  // Half pi is the single-precision value: sin(t * H) at 1 is not exactly 1 in double but
  // rounds to it; the ease-in adds 1 in single precision.
  EXPECT_EQ(CurveMath::SineEaseOut(1.0), 1.0f);
  EXPECT_EQ(CurveMath::SineEaseIn(0.0), 0.0f);
  EXPECT_EQ(CurveMath::SineEaseIn(1.0), 1.0f);
  // The in-out's first half halves after rounding to single precision.
  const double t = 0.1;
  EXPECT_EQ(CurveMath::EaseInOut(EaseType::Quadratic, t), static_cast<float>(0.2 * 0.2) * 0.5f);
  EXPECT_EQ(CurveMath::EaseIn(EaseType::Linear, 0.1), 0.1f);
  EXPECT_EQ(QuadraticBezier::Lerp(0.0f, 1.0f, 1.0 / 3.0), static_cast<float>(1.0 / 3.0));
}

TEST(CurveMath, BlendsAndTwoTypeInOut) {
  EXPECT_NEAR(CurveMath::Ease(EaseType::Quadratic, 0.5, 0.5f), 0.375f, 1e-6f);
  EXPECT_NEAR(CurveMath::Ease(EaseType::Quadratic, 0.5, -0.5f), 0.625f, 1e-6f);
  EXPECT_NEAR(CurveMath::Ease(EaseType::Quadratic, 0.5, 0.0f), 0.5f, 1e-6f);
  EXPECT_NEAR(CurveMath::Ease(EaseType::Cubic, 0.5, 1.0f), 0.125f, 1e-6f);
  // Below 0.5 the first type's curve, from 0.5 on the second's.
  EXPECT_NEAR(CurveMath::EaseInOut(EaseType::Linear, EaseType::Step, 0.49), 0.49f, 1e-6f);
  EXPECT_EQ(CurveMath::EaseInOut(EaseType::Linear, EaseType::Step, 0.5), 1.0f);
}

TEST(CurveMath, PowerFormsKeepTheirEndsForOddAndEvenPowers) {
  for (const int power : {2, 3, 4, 5}) {
    SCOPED_TRACE(power);
    EXPECT_NEAR(CurveMath::PowerEaseOut(power, 0.0), 0.0f, 1e-6f);
    EXPECT_NEAR(CurveMath::PowerEaseOut(power, 1.0), 1.0f, 1e-6f);
    EXPECT_NEAR(CurveMath::PowerEaseIn(power, 0.5), std::pow(0.5f, static_cast<float>(power)), 1e-6f);
    EXPECT_NEAR(CurveMath::PowerEaseInOut(power, 0.5), 0.5f, 1e-6f);
    EXPECT_NEAR(CurveMath::PowerEaseInOut(power, 1.0), 1.0f, 1e-6f);
  }
  // The same as the typed curves of the same power.
  EXPECT_EQ(CurveMath::PowerEaseOut(2, 0.3), CurveMath::EaseOut(EaseType::Quadratic, 0.3));
  EXPECT_EQ(CurveMath::PowerEaseInOut(3, 0.8), CurveMath::EaseInOut(EaseType::Cubic, 0.8));
}

TEST(CurveMath, UnknownEaseTypesAreRefused) {
  const auto seven = static_cast<EaseType>(7);
  EXPECT_THROW(CurveMath::EaseIn(seven, 0.5), std::logic_error);
  EXPECT_THROW(CurveMath::EaseOut(seven, 0.5), std::logic_error);
  EXPECT_THROW(CurveMath::EaseInOut(seven, 0.5), std::logic_error);
  EXPECT_THROW(CurveMath::Ease(seven, 0.5, 1.0f), std::logic_error);
  EXPECT_THROW(CurveMath::EaseInOut(EaseType::Linear, seven, 0.7), std::logic_error);
}

TEST(CurveMath, GizmosDrawTwentySegmentsATangentAndTheLegs) {
  struct Row {
    const char* name;
    void (*draw)();
    int legs;
  };
  const Row rows[] = {
      {"spline", [] { CurveMath::DrawCatmullRomGizmo(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 0, 0}}, 0.5f); }, 0},
      {"cubic", [] { CurveMath::DrawCubicBezierGizmo({0, 0, 0}, {3, 0, 0}, {1, 1, 0}, {2, 1, 0}, 0.5f); }, 2},
      {"quadratic", [] { QuadraticBezier::DrawGizmo({0, 0, 0}, {2, 0, 0}, {1, 1, 0}, 0.5f); }, 2},
  };
  const engine::Color red(1, 0, 0, 1), white(1, 1, 1, 1), blue(0, 0, 1, 1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Gizmos::Clear();
    row.draw();
    int reds = 0, whites = 0, blues = 0;
    for (const engine::Gizmos::Line& line : engine::Gizmos::lines()) {
      reds += line.color == red ? 1 : 0;
      whites += line.color == white ? 1 : 0;
      blues += line.color == blue ? 1 : 0;
    }
    EXPECT_EQ(reds, row.legs);
    EXPECT_EQ(whites, 20);
    EXPECT_EQ(blues, 1);
    EXPECT_EQ(engine::Gizmos::color(), blue) << "the colour stays blue";
    // Segments run from each point back to the previous one; the last ends at t = 1.
    const engine::Gizmos::Line& last = engine::Gizmos::lines()[static_cast<std::size_t>(row.legs) + 19];
    EXPECT_EQ(last.color, white);
  }
  engine::Gizmos::Clear();
}

}  // namespace

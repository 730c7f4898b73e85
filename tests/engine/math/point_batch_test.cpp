#include "engine/math/point_batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Bit for bit; any NaN matches any NaN (which NaN an operation passes on when both of
// its operands are NaN is not part of what the render relies on).
bool SameResult(float a, float b) { return (std::isnan(a) && std::isnan(b)) || Bits(a) == Bits(b); }

// The matrices the toolkit's render meets (translations, rotations, scales, the screen's
// flip, ortho and perspective projections) and raw random ones with perspective terms.
std::vector<Matrix4x4> Matrices(std::mt19937& random) {
  std::uniform_real_distribution<float> any(-1000.0f, 1000.0f);
  std::uniform_real_distribution<float> small(-2.0f, 2.0f);
  std::vector<Matrix4x4> all = {Matrix4x4::identity,
                                Matrix4x4::Scale(Vector3(1.0f, -1.0f, 1.0f)),
                                Matrix4x4::Ortho(0.0f, 1024.0f, 0.0f, 768.0f, -1.0f, 1.0f),
                                Matrix4x4::Perspective(60.0f, 4.0f / 3.0f, 0.3f, 1000.0f),
                                Matrix4x4::zero};
  // A last row that gives w = 1 for some points only, and one that never does.
  Matrix4x4 tilted = Matrix4x4::identity;
  tilted.m30 = 0.5f;
  Matrix4x4 halved = Matrix4x4::identity;
  halved.m33 = 2.0f;
  all.push_back(tilted);
  all.push_back(halved);
  for (int i = 0; i < 200; ++i) {
    const Quaternion rotation = Quaternion::Euler(any(random), any(random), any(random));
    all.push_back(Matrix4x4::TRS(Vector3(any(random), any(random), any(random)), rotation,
                                 Vector3(small(random), small(random), small(random))));
    Matrix4x4 raw;
    for (int k = 0; k < 16; ++k) raw[k] = small(random);
    all.push_back(raw);
  }
  return all;
}

std::vector<Vector3> Points(std::mt19937& random) {
  std::uniform_real_distribution<float> any(-5000.0f, 5000.0f);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Vector3> all = {Vector3(0, 0, 0), Vector3(-0.0f, -0.0f, -0.0f), Vector3(1e-40f, -1e-40f, 0),
                              Vector3(3e38f, -3e38f, 1), Vector3(inf, 0, 0), Vector3(0, -inf, 0),
                              Vector3(nan, 1, 2)};
  for (int i = 0; i < 64; ++i) all.emplace_back(any(random), any(random), i % 3 == 0 ? 0.0f : any(random));
  return all;
}

TEST(TransformPoints, GivesMultiplyPointsBitsForEveryPoint) {
  std::mt19937 random(20261228u);
  const std::vector<Vector3> points = Points(random);
  for (const Matrix4x4& m : Matrices(random)) {
    std::vector<Vector3> out(points.size());
    engine::TransformPoints(m, points.data(), out.data(), static_cast<int>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Vector3 expected = m.MultiplyPoint(points[i]);
      ASSERT_TRUE(SameResult(out[i].x, expected.x) && SameResult(out[i].y, expected.y) && SameResult(out[i].z, expected.z))
          << "point " << i << ": (" << out[i].x << ", " << out[i].y << ", " << out[i].z << ") against (" << expected.x
          << ", " << expected.y << ", " << expected.z << ")";
    }
  }
}

TEST(TransformPoints, TellsWhetherAnyBitsChangedAndWritesOnlyItsRange) {
  const Matrix4x4 m = Matrix4x4::TRS(Vector3(3, -4, 0), Quaternion::Euler(0, 0, 30), Vector3(2, 2, 1));
  // Points one at a time, one block of four (a quad), blocks with points left over.
  for (const int n : {3, 4, 9}) {
    SCOPED_TRACE(n);
    std::vector<Vector3> in;
    for (int i = 0; i < n; ++i) in.emplace_back(static_cast<float>(i) - 5.0f, 0.5f * static_cast<float>(i), i % 2 == 0 ? 0.0f : 1.0f);
    // A guard on either side: the range is written to its last float and no further.
    std::vector<Vector3> out(static_cast<std::size_t>(n) + 2);
    const Vector3 guard(123.0f, 456.0f, 789.0f);
    out.front() = out.back() = guard;
    EXPECT_TRUE(engine::TransformPoints(m, in.data(), out.data() + 1, n));
    EXPECT_FALSE(engine::TransformPoints(m, in.data(), out.data() + 1, n)) << "the same bits again";
    EXPECT_EQ(std::memcmp(&out.front(), &guard, sizeof guard), 0);
    EXPECT_EQ(std::memcmp(&out.back(), &guard, sizeof guard), 0);
    // One float of one point differs in a single bit (here the sign, of zero too), in
    // every place of every point.
    for (int point = 0; point < n; ++point) {
      for (int component = 0; component < 3; ++component) {
        float* f = &out[static_cast<std::size_t>(point) + 1].x + component;
        const float kept = *f;
        *f = -kept;
        EXPECT_TRUE(engine::TransformPoints(m, in.data(), out.data() + 1, n)) << "point " << point << " component " << component;
        EXPECT_EQ(Bits(*f), Bits(kept));
      }
    }
  }
  Vector3 untouched = Vector3(1, 2, 3);
  EXPECT_FALSE(engine::TransformPoints(m, &untouched, &untouched, 0)) << "nothing written";
}

}  // namespace

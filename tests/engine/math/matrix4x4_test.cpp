/*
 * Checks engine::Matrix4x4 from its storage upwards: element layout, exact product bits, the
 * transforms built from position, rotation and scale, then inverses, projections and LookAt.
 * Vectors are columns on the right of a matrix, so in a product the rightmost factor acts first,
 * and translation sits in column 3. Geometric results are compared within a tolerance through
 * Near, NearMatrix and SameRotation, while the layout and the product are compared exactly.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/math/math_test_support.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using math_test::Near;
using math_test::SameRotation;

namespace {

// The tolerance is absolute and applies to each element alone, so callers choose a looser one
// where rounding builds up, as the inverse test does.
bool NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance = 1e-4f) {
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(a[i] - b[i]) > tolerance) return false;
  }
  return true;
}

TEST(Matrix4x4, IndexingIsRowColumnOverColumnMajorStorage) {
  // The column and row checks below expect zeros in the untouched elements, so they also rely on a
  // default-constructed matrix being all zero.
  Matrix4x4 m;
  m(0, 3) = 5.0f;
  m(2, 1) = 7.0f;
  EXPECT_EQ(m.m03, 5.0f);
  EXPECT_EQ(m.m21, 7.0f);
  // The flat index is row + 4 * column: 0 + 4 * 3 = 12, and 2 + 4 * 1 = 6 for the next line.
  EXPECT_EQ(m[12], 5.0f);  // row 0 of column 3
  EXPECT_EQ(m[6], 7.0f);   // row 2 of column 1
  EXPECT_TRUE(m.GetColumn(3).Equals(Vector4(5.0f, 0.0f, 0.0f, 0.0f)));
  EXPECT_TRUE(m.GetRow(2).Equals(Vector4(0.0f, 7.0f, 0.0f, 0.0f)));
  m.SetRow(1, Vector4(1.0f, 2.0f, 3.0f, 4.0f));
  EXPECT_EQ(m.m13, 4.0f);
  // Row and column need their own range checks: (4, 0) would give flat index 4, a valid slot that
  // belongs to column 1.
  EXPECT_THROW(m(4, 0), std::out_of_range);
  EXPECT_THROW(m(0, -1), std::out_of_range);
  EXPECT_THROW(m[16], std::out_of_range);
}

// The product's bits: each element sums its four products in order from 0, so a sum of
// negative zeros is +0 and rounding follows that order.
TEST(Matrix4x4, ProductSumsEachElementInOrderFromZero) {
  // A plain triple loop states the required order of additions, which any faster product must
  // reproduce, because float addition gives different bits when regrouped.
  auto reference = [](const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, column);
        r(row, column) = sum;
      }
    }
    return r;
  };
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(5);
  std::uniform_real_distribution<float> value(-1e3f, 1e3f);
  for (int round = 0; round < 200; ++round) {
    Matrix4x4 a;
    Matrix4x4 b;
    for (int i = 0; i < 16; ++i) {
      // Every third round shrinks the left factor a thousandfold, so the products are checked at
      // more than one magnitude.
      a[i] = value(random) * (round % 3 == 0 ? 1e-3f : 1.0f);
      b[i] = value(random);
    }
    const Matrix4x4 product = a * b;
    const Matrix4x4 expected = reference(a, b);
    for (int i = 0; i < 16; ++i) {
      // Comparing bits also tells +0 from -0, which == would treat as equal.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(product[i]), std::bit_cast<std::uint32_t>(expected[i])) << round << " " << i;
    }
  }
  // Each product here is -1 * 0 = -0, and a sum of only negative zeros stays -0. Starting from +0
  // turns it into +0, which signbit can see.
  Matrix4x4 negative;
  for (int i = 0; i < 16; ++i) negative[i] = -1.0f;
  const Matrix4x4 zeros = negative * Matrix4x4::zero;
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(std::signbit(zeros[i])) << i;
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
  const Vector3 position(1.0f, 2.0f, 3.0f);
  const Quaternion rotation = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  const Vector3 scale(2.0f, 3.0f, 4.0f);
  const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
  // (1, 0, 0) -> scaled (2, 0, 0) -> turned to (0, 0, -2) -> moved.
  EXPECT_TRUE(Near(trs.MultiplyPoint(Vector3::right), Vector3(1.0f, 2.0f, 1.0f)));
  // The last row of this matrix is 0, 0, 0, 1, so w stays 1 and the version without the divide
  // must agree with MultiplyPoint.
  EXPECT_TRUE(Near(trs.MultiplyPoint3x4(Vector3::right), Vector3(1.0f, 2.0f, 1.0f)));
  // A direction is scaled and turned but not moved: the same (0, 0, -2) without the position
  // added.
  EXPECT_TRUE(Near(trs.MultiplyVector(Vector3::right), Vector3(0.0f, 0.0f, -2.0f)));
  const Matrix4x4 product = Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale);
  EXPECT_TRUE(NearMatrix(trs, product));
  // Rotation and scale can be read back separately here because the scale is positive on each axis
  // and the matrix has no shear.
  EXPECT_TRUE(SameRotation(trs.rotation(), rotation));
  EXPECT_TRUE(Near(trs.lossyScale(), scale));
  EXPECT_TRUE(Matrix4x4::TRS(Vector3::zero, Quaternion::identity, Vector3::one).isIdentity());
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
  struct Case {
    std::string name;
    Matrix4x4 m;
  };
  // The projections are here because they are not rigid transforms: the perspective one has a last
  // row other than 0, 0, 0, 1, so an inverse that assumed that row would fail. The trs row must
  // stay first, as it is taken by index below.
  const std::vector<Case> cases = {
      {"trs", Matrix4x4::TRS(Vector3(5.0f, -3.0f, 2.0f), Quaternion::Euler(20.0f, 30.0f, 40.0f),
                             Vector3(2.0f, 0.5f, 3.0f))},
      {"perspective", Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f)},
      {"ortho", Matrix4x4::Ortho(-10.0f, 10.0f, -5.0f, 5.0f, 0.1f, 100.0f)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(NearMatrix(row.m * row.m.inverse(), Matrix4x4::identity, 1e-3f));
    // Both orders are tried, since rounding differs between them.
    EXPECT_TRUE(NearMatrix(row.m.inverse() * row.m, Matrix4x4::identity, 1e-3f));
  }
  const Matrix4x4 trs = cases[0].m;
  const Vector3 p(0.25f, 7.0f, -1.0f);
  EXPECT_TRUE(Near(trs.inverse().MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p));
}

TEST(Matrix4x4, SingularMatrixInvertsToZero) {
  // A zero scale on y flattens space and cannot be undone. The inverse reports this by returning
  // the zero matrix, so callers can test for it.
  const Matrix4x4 flat = Matrix4x4::Scale(Vector3(1.0f, 0.0f, 1.0f));
  EXPECT_EQ(flat.determinant(), 0.0f);
  EXPECT_TRUE(flat.inverse().Equals(Matrix4x4::zero));
}

TEST(Matrix4x4, ProjectionsMapTheViewVolumeToClipSpace) {
  const float zNear = 0.5f;
  const float zFar = 100.0f;
  const Matrix4x4 perspective = Matrix4x4::Perspective(90.0f, 2.0f, zNear, zFar);
  // The camera looks down -z; the near plane maps to -1 and the far plane to +1.
  EXPECT_NEAR(perspective.MultiplyPoint(Vector3(0.0f, 0.0f, -zNear)).z, -1.0f, 1e-4f);
  // The projected point is divided by w, here its distance from the camera, 100. Depth is squeezed
  // towards the far plane, and the tolerance is wider there.
  EXPECT_NEAR(perspective.MultiplyPoint(Vector3(0.0f, 0.0f, -zFar)).z, 1.0f, 1e-3f);
  // 90 degrees vertically: the top edge at distance d is at height d; aspect 2 widens x.
  EXPECT_TRUE(Near(perspective.MultiplyPoint(Vector3(20.0f, 10.0f, -10.0f)), Vector3(1.0f, 1.0f, 0.9f), 0.01f));

  const Matrix4x4 ortho = Matrix4x4::Ortho(0.0f, 320.0f, 0.0f, 240.0f, -1.0f, 1.0f);
  EXPECT_TRUE(Near(ortho.MultiplyPoint(Vector3(0.0f, 0.0f, 0.0f)), Vector3(-1.0f, -1.0f, 0.0f)));
  // Looking down -z puts z = 1 on the near side when near is -1, so it maps to -1, while x and y
  // map straight from 0..320 and 0..240 to -1..1.
  EXPECT_TRUE(Near(ortho.MultiplyPoint(Vector3(320.0f, 240.0f, 1.0f)), Vector3(1.0f, 1.0f, -1.0f)));
}

TEST(Matrix4x4, TransposeAndDeterminant) {
  const Matrix4x4 t = Matrix4x4::Translate(Vector3(1.0f, 2.0f, 3.0f));
  const Matrix4x4 transposed = t.transpose();
  // The translation moves from column 3 to row 3, leaving zeros where it was.
  EXPECT_EQ(transposed.m30, 1.0f);
  EXPECT_EQ(transposed.m32, 3.0f);
  EXPECT_EQ(transposed.m03, 0.0f);
  // The determinant is the change in volume: 2 * 3 * 4 = 24 for the scale and 1 for a pure
  // rotation.
  EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2.0f, 3.0f, 4.0f)).determinant(), 24.0f);
  EXPECT_NEAR(Matrix4x4::Rotate(Quaternion::Euler(10.0f, 20.0f, 30.0f)).determinant(), 1.0f, 1e-5f);
}

TEST(Matrix4x4, TimesVector4KeepsW) {
  const Matrix4x4 t = Matrix4x4::Translate(Vector3(1.0f, 2.0f, 3.0f));
  // w decides whether the translation counts: with w = 1 the point moves to (2, 3, 4), and with w
  // = 0 a direction is left as it was.
  EXPECT_TRUE((t * Vector4(1.0f, 1.0f, 1.0f, 1.0f)).Equals(Vector4(2.0f, 3.0f, 4.0f, 1.0f)));
  EXPECT_TRUE((t * Vector4(1.0f, 1.0f, 1.0f, 0.0f)).Equals(Vector4(1.0f, 1.0f, 1.0f, 0.0f)));
}

TEST(Matrix4x4, LookAtPlacesAndAims) {
  // LookAt gives the placement of an object, from local to world space, not a view matrix: the
  // local origin lands on the eye, and local +z points at the target. The projections above look
  // down -z instead.
  const Matrix4x4 m = Matrix4x4::LookAt(Vector3(0.0f, 0.0f, -10.0f), Vector3::zero, Vector3::up);
  EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3::zero), Vector3(0.0f, 0.0f, -10.0f)));
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward), Vector3::forward));
}

}  // namespace

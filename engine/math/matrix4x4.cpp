/*
 * Builds, inverts, multiplies and compares 4x4 transforms held as sixteen named floats. Indexed
 * access checks its arguments and then maps a flat column-major index to a member; inverse() and
 * the matrix product instead work on plain array copies and turn the result back into a matrix at
 * the end. TRS starts from Rotate and edits its columns, and LookAt goes through TRS with a
 * rotation from Quaternion::LookRotation. The factories return new matrices, and the projection
 * ones rely on the default constructor or identity for the elements they leave alone.
 */
#include "engine/math/matrix4x4.h"

#include <array>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Column-major copy: index = row + 4 * column.
std::array<float, 16> Elements(const Matrix4x4& m) {
  // Members are listed by name, so the order here defines the flat index: element 6 is m21, row 2
  // of column 1.
  return {m.m00, m.m10, m.m20, m.m30, m.m01, m.m11, m.m21, m.m31,
          m.m02, m.m12, m.m22, m.m32, m.m03, m.m13, m.m23, m.m33};
}

// Undoes Elements: four consecutive values form one column, so the two must keep the same order.
Matrix4x4 FromElements(const std::array<float, 16>& e) {
  return Matrix4x4(Vector4(e[0], e[1], e[2], e[3]), Vector4(e[4], e[5], e[6], e[7]), Vector4(e[8], e[9], e[10], e[11]),
                   Vector4(e[12], e[13], e[14], e[15]));
}

void CheckIndex(int index, int count) {
  if (index < 0 || index >= count) throw std::out_of_range("Invalid matrix index");
}

}  // namespace

float& Matrix4x4::operator()(int row, int column) {
  // Row and column are checked separately because a bad pair can still form a valid flat index:
  // (5, 0) would give 5 and silently reach m11.
  CheckIndex(row, 4);
  CheckIndex(column, 4);
  return (*this)[row + column * 4];
}

float Matrix4x4::operator()(int row, int column) const {
  CheckIndex(row, 4);
  CheckIndex(column, 4);
  return (*this)[row + column * 4];
}

float& Matrix4x4::operator[](int index) {
  CheckIndex(index, 16);
  // A table of member addresses gives a writable reference without pointer arithmetic across
  // separate members.
  float* columns[16] = {&m00, &m10, &m20, &m30, &m01, &m11, &m21, &m31,
                        &m02, &m12, &m22, &m32, &m03, &m13, &m23, &m33};
  return *columns[index];
}

float Matrix4x4::operator[](int index) const {
  CheckIndex(index, 16);
  // Element does no range check of its own, so the check above has to come first.
  return Element(index);
}

Vector4 Matrix4x4::GetColumn(int index) const {
  CheckIndex(index, 4);
  return {(*this)(0, index), (*this)(1, index), (*this)(2, index), (*this)(3, index)};
}

Vector4 Matrix4x4::GetRow(int index) const {
  CheckIndex(index, 4);
  return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
  CheckIndex(index, 4);
  // Writes through the reference returned by the non-const operator(), one row at a time.
  for (int row = 0; row < 4; ++row) (*this)(row, index) = column[row];
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
  CheckIndex(index, 4);
  for (int column = 0; column < 4; ++column) (*this)(index, column) = row[column];
}

Matrix4x4 Matrix4x4::inverse() const {
  // Cofactor expansion in double: float loses too much on the ill-conditioned
  // matrices projections produce.
  const std::array<float, 16> f = Elements(*this);
  // The flat index is row + 4 * column, so m[4] is m01 and m[1] is m10.
  double m[16];
  for (int i = 0; i < 16; ++i) m[i] = f[static_cast<std::size_t>(i)];
  double inv[16];
  // inv receives the adjugate, already transposed: inv[4] is the cofactor of m[1], not of m[4].
  // The division by the determinant comes last.
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expands along the first column, reusing the cofactors of m[0] to m[3]. For Scale(2, 4, 5),
  // inv[0] is 20 and det is 40, so result[0] becomes 0.5.
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // Only an exact zero counts as singular. A product of four finite floats cannot overflow a
  // double, so a non-finite det means an element was infinite or NaN.
  if (det == 0.0 || !std::isfinite(det)) return zero;
  std::array<float, 16> result{};
  for (int i = 0; i < 16; ++i) result[static_cast<std::size_t>(i)] = static_cast<float>(inv[i] / det);
  return FromElements(result);
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 result;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) result(column, row) = (*this)(row, column);
  }
  return result;
}

float Matrix4x4::determinant() const {
  // Determinant of a 3x3 matrix given row by row, in double so that the cancelling products lose
  // less.
  auto det3 = [](double a, double b, double c, double d, double e, double f, double g, double h, double i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  };
  // Expands along the top row with alternating signs; each minor leaves out row 0 and the column
  // of its factor.
  const double d = m00 * det3(m11, m12, m13, m21, m22, m23, m31, m32, m33) -
                   m01 * det3(m10, m12, m13, m20, m22, m23, m30, m32, m33) +
                   m02 * det3(m10, m11, m13, m20, m21, m23, m30, m31, m33) -
                   m03 * det3(m10, m11, m12, m20, m21, m22, m30, m31, m32);
  return static_cast<float>(d);
}

// Equals compares exactly, unlike operator==, so a product that is off by one rounding step is not
// the identity.
bool Matrix4x4::isIdentity() const { return Equals(identity); }

Quaternion Matrix4x4::rotation() const {
  // The right column is not read, so mirroring on x does not show: a scale of (-1, 1, 1) without
  // rotation gives the identity. A zero forward column also gives the identity, from LookRotation.
  const Vector3 forward(m02, m12, m22);
  const Vector3 upwards(m01, m11, m21);
  return Quaternion::LookRotation(forward, upwards);
}

Vector3 Matrix4x4::lossyScale() const {
  // Lengths carry no sign, so a scale of (-2, 3, 4) is reported as (2, 3, 4).
  return {Vector3(m00, m10, m20).magnitude(), Vector3(m01, m11, m21).magnitude(), Vector3(m02, m12, m22).magnitude()};
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale
  // acts first, in local axes, without a full product.
  Matrix4x4 m = Rotate(rotation);
  m.m00 *= scale.x;
  m.m10 *= scale.x;
  m.m20 *= scale.x;
  m.m01 *= scale.y;
  m.m11 *= scale.y;
  m.m21 *= scale.y;
  m.m02 *= scale.z;
  m.m12 *= scale.z;
  m.m22 *= scale.z;
  // Position fills the fourth column, which the scaling above does not touch, so the offset is
  // unscaled.
  m.m03 = position.x;
  m.m13 = position.y;
  m.m23 = position.z;
  return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 m = identity;
  m.m03 = v.x;
  m.m13 = v.y;
  m.m23 = v.z;
  return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
  Matrix4x4 m;
  m.m00 = v.x;
  m.m11 = v.y;
  m.m22 = v.z;
  // The default matrix is all zero, so w would be lost without this.
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  // Expects a unit quaternion and does not normalize it. For 90 degrees about y, y and w are about
  // 0.7071, so yy and wy are 1: m00 and m22 become 0, m02 is 1 and m20 is -1, which turns +z into
  // +x.
  const float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
  const float xx = q.x * x, yy = q.y * y, zz = q.z * z;
  const float xy = q.x * y, xz = q.x * z, yz = q.y * z;
  const float wx = q.w * x, wy = q.w * y, wz = q.w * z;
  Matrix4x4 m;
  m.m00 = 1.0f - (yy + zz);
  m.m10 = xy + wz;
  m.m20 = xz - wy;
  m.m01 = xy - wz;
  m.m11 = 1.0f - (xx + zz);
  m.m21 = yz + wx;
  m.m02 = xz + wy;
  m.m12 = yz - wx;
  m.m22 = 1.0f - (xx + yy);
  m.m33 = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 m = identity;
  // Maps each range onto -1..1, so the two bounds of a pair must differ. With left 0 and right
  // 800, m00 is 0.0025 and m03 is -1, which sends x = 800 to 1.
  m.m00 = 2.0f / (right - left);
  m.m11 = 2.0f / (top - bottom);
  m.m22 = -2.0f / (zFar - zNear);
  m.m03 = -(right + left) / (right - left);
  m.m13 = -(top + bottom) / (top - bottom);
  m.m23 = -(zFar + zNear) / (zFar - zNear);
  return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
  // Half the angle lies on either side of the view axis: a fov of 90 gives a cotangent of 1.
  const float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
  const float depth = zNear - zFar;
  Matrix4x4 m;
  m.m00 = cotangent / aspect;
  m.m11 = cotangent;
  // With zNear 1 and zFar 3, depth is -2, m22 is -2 and m23 is -3. A point at z = -1 gets clip z
  // -1 and w 1, one at z = -3 gets 3 and 3, so after the divide they land on -1 and 1.
  m.m22 = (zFar + zNear) / depth;
  m.m23 = 2.0f * zFar * zNear / depth;
  // Copies -z into w for the perspective divide; m33 stays 0.
  m.m32 = -1.0f;
  return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  // When from equals to, LookRotation returns the identity and the result is a pure translation.
  const Quaternion q = Quaternion::LookRotation(to - from, up);
  return TRS(from, q, Vector3::one);
}

Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
  // On plain copies: the checked element access cost some 900 instructions a product.
  // Each sum starts at 0 and adds its four products in order, as it always did, so the
  // bits are the same (0 + -0 is +0).
  const std::array<float, 16> a = Elements(lhs);
  const std::array<float, 16> b = Elements(rhs);
  std::array<float, 16> out;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      // Row of lhs against column of rhs: out[4] is a[0]*b[4] + a[4]*b[5] + a[8]*b[6] +
      // a[12]*b[7].
      for (int k = 0; k < 4; ++k) sum += a[row + 4 * k] * b[k + 4 * column];
      out[row + 4 * column] = sum;
    }
  }
  return FromElements(out);
}

Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
  // No divide by w here, unlike MultiplyPoint. With v.w at 0 the translation column drops out.
  return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w, m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
          m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w, m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 4; ++i) {
    if (!(a.GetColumn(i) == b.GetColumn(i))) return false;
  }
  return true;
}

}  // namespace engine

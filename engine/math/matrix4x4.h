#pragma once
// 4x4 transform matrix. Storage is column-major (m00, m10, m20, m30, m01, ...): mRC is
// row R, column C, and operator[](i) walks that storage order (i = row + 4 * column).
// Points are column vectors: M * p, so (A * B) applies B first.
// Projection helpers follow the OpenGL clip-space convention (z in -1..1, camera looks
// down -z in view space).
#include <stdexcept>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

struct Matrix4x4 {
  float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
  float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
  float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
  float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

  constexpr Matrix4x4() = default;
  // From four columns.
  constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
      : m00(c0.x), m10(c0.y), m20(c0.z), m30(c0.w),
        m01(c1.x), m11(c1.y), m21(c1.z), m31(c1.w),
        m02(c2.x), m12(c2.y), m22(c2.z), m32(c2.w),
        m03(c3.x), m13(c3.y), m23(c3.z), m33(c3.w) {}

  static const Matrix4x4 zero;
  static const Matrix4x4 identity;

  // Out-of-range indices throw std::out_of_range.
  float& operator()(int row, int column);
  float operator()(int row, int column) const;
  float& operator[](int index);
  float operator[](int index) const;

  Vector4 GetColumn(int index) const;
  Vector4 GetRow(int index) const;
  void SetColumn(int index, const Vector4& column);
  void SetRow(int index, const Vector4& row);

  // Zero matrix when singular, so a bad transform shows up as collapsed geometry
  // rather than garbage.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  float determinant() const;
  bool isIdentity() const;
  constexpr bool Equals(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i) {
      if (Element(i) != o.Element(i)) return false;
    }
    return true;
  }
  // Rotation part of a TRS matrix (scale divided out).
  Quaternion rotation() const;
  // Column lengths of the upper 3x3, i.e. the scale of a TRS matrix without skew.
  Vector3 lossyScale() const;

  // Full transform with the perspective divide by w. Inline: the toolkit's render
  // transforms every vertex through it, and a call per vertex cost more than its maths.
  Vector3 MultiplyPoint(const Vector3& p) const {
    const float x = m00 * p.x + m01 * p.y + m02 * p.z + m03;
    const float y = m10 * p.x + m11 * p.y + m12 * p.z + m13;
    const float z = m20 * p.x + m21 * p.y + m22 * p.z + m23;
    const float w = m30 * p.x + m31 * p.y + m32 * p.z + m33;
    // w == 0 (a point on the eye plane) gives infinities, as projecting it should.
    const float inv = 1.0f / w;
    return {x * inv, y * inv, z * inv};
  }
  // Affine transform (no divide): faster, for matrices whose last row is 0 0 0 1.
  Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
  }
  // Upper 3x3 only: directions, no translation.
  Vector3 MultiplyVector(const Vector3& v) const {
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
  }

  // Translation * Rotation * Scale.
  static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
  void SetTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    *this = TRS(position, rotation, scale);
  }
  static Matrix4x4 Translate(const Vector3& vector);
  static Matrix4x4 Scale(const Vector3& vector);
  static Matrix4x4 Rotate(const Quaternion& rotation);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // fov is the vertical field of view in degrees.
  static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
  // Places an object at `from` looking at `to` (columns are its right, up, forward axes).
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
  static Matrix4x4 Inverse(const Matrix4x4& m) { return m.inverse(); }
  static Matrix4x4 Transpose(const Matrix4x4& m) { return m.transpose(); }

  friend Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
  friend Vector4 operator*(const Matrix4x4& lhs, const Vector4& vector);
  // Column by column with Vector4's approximate ==.
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);

 private:
  constexpr float Element(int index) const {
    const float* columns[4][4] = {{&m00, &m10, &m20, &m30}, {&m01, &m11, &m21, &m31},
                                  {&m02, &m12, &m22, &m32}, {&m03, &m13, &m23, &m33}};
    return *columns[index / 4][index % 4];
  }
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{Vector4(1.0f, 0.0f, 0.0f, 0.0f), Vector4(0.0f, 1.0f, 0.0f, 0.0f),
                                               Vector4(0.0f, 0.0f, 1.0f, 0.0f), Vector4(0.0f, 0.0f, 0.0f, 1.0f)};

}  // namespace engine

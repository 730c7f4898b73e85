#pragma once
// Plane through the points p with Dot(normal, p) + distance == 0; normal is unit length.
// The positive side is the one the normal points to.
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

class Plane {
 public:
  constexpr Plane() = default;
  // Normals are normalized; a (nearly) zero normal stays zero and the plane is degenerate.
  Plane(const Vector3& inNormal, const Vector3& inPoint) { SetNormalAndPosition(inNormal, inPoint); }
  Plane(const Vector3& inNormal, float d) : normal_(inNormal.normalized()), distance_(d) {}
  // Through three points, wound clockwise when seen from the positive side.
  Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

  constexpr Vector3 normal() const { return normal_; }
  void set_normal(const Vector3& value) { normal_ = value.normalized(); }
  // Signed distance of the origin from the plane, along -normal.
  constexpr float distance() const { return distance_; }
  constexpr void set_distance(float value) { distance_ = value; }

  void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
    normal_ = inNormal.normalized();
    distance_ = -Vector3::Dot(normal_, inPoint);
  }
  void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
    normal_ = Vector3::Cross(b - a, c - a).normalized();
    distance_ = -Vector3::Dot(normal_, a);
  }
  constexpr void Flip() {
    normal_ = -normal_;
    distance_ = -distance_;
  }
  constexpr Plane flipped() const { return Plane(-normal_, -distance_, RawTag{}); }
  // Moves the plane by translation.
  constexpr void Translate(const Vector3& translation) { distance_ -= Vector3::Dot(normal_, translation); }

  constexpr float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal_, point) + distance_; }
  // True on the positive side; points on the plane are not.
  constexpr bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
  constexpr bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
  constexpr Vector3 ClosestPointOnPlane(const Vector3& point) const {
    return point - normal_ * GetDistanceToPoint(point);
  }
  // True when the ray hits the plane ahead of its origin; enter is the distance along the
  // ray. A parallel ray gives false with enter 0; a plane behind the ray gives false with
  // the (negative) distance.
  bool Raycast(const Ray& ray, float& enter) const;

 private:
  struct RawTag {};
  constexpr Plane(const Vector3& normal, float d, RawTag) : normal_(normal), distance_(d) {}

  Vector3 normal_;
  float distance_ = 0.0f;
};

}  // namespace engine

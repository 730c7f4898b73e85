#pragma once
// Scene queries over the colliders of the loaded scenes: rays and line segments tested
// against a 32-bit layer mask (bit 1 << layer of the collider's object), nearest hit
// first. Triggers take part when the query says so, or by the global setting.
#include <cstdint>

#include "engine/math/vector3.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int kAllLayers = -1;

  static Vector3 gravity() { return gravity_; }
  static void set_gravity(const Vector3& value) { gravity_ = value; }
  // Whether queries that use the global setting hit triggers (true by default).
  static bool queriesHitTriggers() { return queriesHitTriggers_; }
  static void set_queriesHitTriggers(bool value) { queriesHitTriggers_ = value; }

  // The nearest collider along the ray within maxDistance.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = 3.4028235e38f, int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The nearest collider on the segment from start to end.
  static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                       int layerMask = kDefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Back to the defaults (a player's teardown does this).
  static void Reset();

 private:
  inline static Vector3 gravity_{0.0f, -9.81f, 0.0f};
  inline static bool queriesHitTriggers_ = true;
};

}  // namespace engine

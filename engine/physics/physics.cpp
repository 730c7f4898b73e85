/*
 * Answers ray and segment queries by asking each eligible collider for its own hit and keeping the
 * nearest, with no spatial index, so a query's cost grows with the number of colliders. Also holds
 * the base collider helpers and the lookups from a hit to its object. Gravity and the trigger
 * setting are static state shared by all callers, and Reset is registered during static
 * initialization to restore them.
 */
#include "engine/physics/physics.h"

#include "engine/game_object.h"
#include "engine/math/ray.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/static_reset.h"
#include "engine/transform.h"

namespace engine {

bool Collider::IsLive() const { return enabled_ && gameObject() != nullptr && gameObject()->activeInHierarchy(); }

Vector3 Collider::ClosestPoint(const Vector3& point) const {
  const Bounds box = bounds();
  // Clamps each axis to the box: for a box from 0 to 1 on every axis, (2, 0.5, -1) gives (1, 0.5,
  // 0).
  return Vector3::Max(box.min(), Vector3::Min(box.max(), point));
}

Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = transform(); t != nullptr; t = t->parent())
    if (Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>()) return body;
  return nullptr;
}

GameObject* RaycastHit::gameObject() const { return collider != nullptr ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider != nullptr ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider != nullptr ? collider->attachedRigidbody() : nullptr; }

namespace {

const bool kPhysicsResetRegistered = (StaticReset::Register(&Physics::Reset), true);

}  // namespace

void Physics::Reset() {
  (void)kPhysicsResetRegistered;
  gravity_ = Vector3(0.0f, -9.81f, 0.0f);
  queriesHitTriggers_ = true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
  const Ray ray(origin, direction);
  // A Linecast whose ends coincide arrives here with no direction and counts as a miss.
  if (ray.direction().sqrMagnitude() == 0.0f) return false;
  bool found = false;
  RaycastHit best;
  for (Collider* collider : Object::FindObjectsOfType<Collider>()) {
    if (!collider->IsLive()) continue;
    if (collider->isTrigger() && !hitTriggers) continue;
    const int layer = collider->gameObject()->layer();
    // The range test must come first, since shifting by a negative count or by more than 31 is
    // undefined.
    if (layer < 0 || layer > 31 || (layerMask & (1 << layer)) == 0) continue;
    RaycastHit candidate;
    if (!collider->Raycast(ray, candidate, maxDistance)) continue;
    // Strictly nearer, so of two colliders at equal distance the one found first stays.
    if (!found || candidate.distance < best.distance) {
      best = candidate;
      found = true;
    }
  }
  // On a miss the caller's hit is left as it was.
  if (found) hit = best;
  return found;
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
  const Vector3 span = end - start;
  return Raycast(start, span, hit, span.magnitude(), layerMask, triggers);
}

}  // namespace engine

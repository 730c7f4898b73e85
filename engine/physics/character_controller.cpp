/*
 * Moves a capsule through the scene's colliders and answers bounds, closest-point and ray queries
 * for it. The capsule is a world-space segment plus a radius, rebuilt from the transform whenever
 * it is needed, and everything else measures against that segment. A move advances in small steps,
 * pushes the capsule out of solid colliders and records the contacts. Only then does it call
 * behaviours: first for the hits, then for triggers left and entered. Those callbacks may destroy
 * the controller, so weak references are tested before its members are used again.
 */
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/physics/physics.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

namespace {

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  const Vector3 ab = b - a;
  const float len2 = ab.sqrMagnitude();
  // A capsule no taller than its diameter has both ends at one point; returning early avoids
  // dividing by zero.
  if (len2 <= 0.0f) return a;
  const float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

// Smallest t >= 0 where the ray is within r of the point c; false when never.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
  // Solves the quadratic with its leading coefficient taken as 1, so d must have unit length. For
  // a centre 5 ahead and r = 1, b is -5, disc is 1, and the roots are 4 and 6. A start inside the
  // sphere has a negative first root and yields t = 0.
  const Vector3 oc = o - c;
  const float b = Vector3::Dot(oc, d);
  const float disc = b * b - (oc.sqrMagnitude() - r * r);
  if (disc < 0.0f) return false;
  const float s = std::sqrt(disc);
  const float t0 = -b - s;
  const float t1 = -b + s;
  if (t1 < 0.0f) return false;
  t = t0 >= 0.0f ? t0 : 0.0f;
  return true;
}

// Runs call on each Behaviour of the object, and stops as soon as a callback has destroyed that
// object. The caller must still check its own references afterwards.
template <class F>
void ForBehaviours(GameObject* object, F&& call) {
  if (object == nullptr) return;
  Ref<GameObject> alive(object);
  for (Behaviour* b : object->GetComponents<Behaviour>()) {
    Ref<Behaviour> keep(b);
    call(*b);
    if (!alive) return;
  }
}

}  // namespace

GameObject* ControllerColliderHit::gameObject() const { return collider != nullptr ? collider->gameObject() : nullptr; }
Transform* ControllerColliderHit::transform() const { return collider != nullptr ? collider->transform() : nullptr; }
Rigidbody* ControllerColliderHit::rigidbody() const {
  return collider != nullptr ? collider->attachedRigidbody() : nullptr;
}

// Computes the centres of the two end spheres and the world radius. The height includes the round
// caps, so r is taken off each half: height 2 and radius 0.5 at scale 1 put a and b 0.5 from the
// centre. If the height is less than the diameter, half clamps to 0 and the shape is a sphere.
void CharacterController::Segment(Vector3& a, Vector3& b, float& r) const {
  const Vector3 s = transform()->lossyScale();
  r = radius_ * std::max(std::fabs(s.x), std::fabs(s.z));
  const float half = std::max(height_ * std::fabs(s.y) * 0.5f - r, 0.0f);
  const Vector3 c = transform()->TransformPoint(center_);
  const Vector3 up = transform()->up();
  a = c - up * half;
  b = c + up * half;
}

Bounds CharacterController::bounds() const {
  Vector3 a, b;
  float r = 0.0f;
  Segment(a, b, r);
  Bounds result;
  result.SetMinMax(Vector3::Min(a, b) - Vector3(r, r, r), Vector3::Max(a, b) + Vector3(r, r, r));
  return result;
}

Vector3 CharacterController::ClosestPoint(const Vector3& point) const {
  Vector3 a, b;
  float r = 0.0f;
  Segment(a, b, r);
  const Vector3 q = ClosestOnSegment(a, b, point);
  const Vector3 offset = point - q;
  // A point inside the capsule is its own closest point, which also keeps a zero offset from being
  // normalized when r is positive.
  if (offset.sqrMagnitude() <= r * r) return point;
  return q + offset.normalized() * r;
}

bool CharacterController::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  if (!IsLive()) return false;
  Vector3 a, b;
  float r = 0.0f;
  Segment(a, b, r);
  const Vector3 o = ray.origin();
  const Vector3 d = ray.direction();
  // The capsule is the union of two end spheres and a cylinder, so the smallest entry distance
  // among the three is where the ray first meets it.
  float best = std::numeric_limits<float>::infinity();
  float t = 0.0f;
  if (RaySphere(o, d, a, r, t)) best = std::min(best, t);
  if (RaySphere(o, d, b, r, t)) best = std::min(best, t);
  const Vector3 axis = b - a;
  const float length = axis.magnitude();
  if (length > 0.0f) {
    const Vector3 u = axis / length;
    const Vector3 ao = o - a;
    // Removing the part along the axis from both direction and origin turns the cylinder into a
    // circle test in the plane across it.
    const Vector3 dp = d - u * Vector3::Dot(d, u);
    const Vector3 op = ao - u * Vector3::Dot(ao, u);
    const float qa = dp.sqrMagnitude();
    const float qb = 2.0f * Vector3::Dot(op, dp);
    const float qc = op.sqrMagnitude() - r * r;
    // A ray parallel to the axis has no such quadratic; the end spheres alone decide.
    if (qa > 1e-12f) {
      const float disc = qb * qb - 4.0f * qa * qc;
      if (disc >= 0.0f) {
        float tc = (-qb - std::sqrt(disc)) / (2.0f * qa);
        // A negative root with qc <= 0 means the ray starts within the cylinder's radius, so the
        // hit is at the origin, provided the length check below also passes.
        if (tc < 0.0f && qc <= 0.0f) tc = 0.0f;
        const float along = Vector3::Dot(ao + d * tc, u);
        if (tc >= 0.0f && along >= 0.0f && along <= length) best = std::min(best, tc);
      }
    }
  }
  if (!std::isfinite(best) || best > maxDistance) return false;
  hit.point = ray.GetPoint(best);
  const Vector3 q = ClosestOnSegment(a, b, hit.point);
  // At distance 0 the origin may lie anywhere inside, even on the axis, so the normal faces back
  // along the ray instead.
  hit.normal = best > 0.0f ? (hit.point - q).normalized() : -d;
  hit.distance = best;
  hit.collider = this;
  return true;
}

// Finds a close pair of points, one on the capsule's segment and one on the other collider, and
// returns the radius to compare their distance with. Both points coincide when the segment point
// lies inside a shape whose ClosestPoint returns inner points unchanged, as the box does; Move
// handles that case separately.
float CharacterController::Nearest(const Collider& other, Vector3& onAxis, Vector3& onOther) const {
  Vector3 a, b;
  float r = 0.0f;
  Segment(a, b, r);
  // Alternating closest points converge on convex shapes; three rounds suffice here.
  onAxis = ClosestOnSegment(a, b, other.bounds().center);
  onOther = other.ClosestPoint(onAxis);
  for (int i = 0; i < 3; ++i) {
    onAxis = ClosestOnSegment(a, b, onOther);
    onOther = other.ClosestPoint(onAxis);
  }
  return r;
}

bool CharacterController::Touches(const Collider& other) const {
  Vector3 p, q;
  const float r = Nearest(other, p, q);
  // Exact contact counts as touching here, whereas Move ignores overlaps of 1e-5 or less.
  return (p - q).sqrMagnitude() <= r * r;
}

int CharacterController::Move(const Vector3& motion) {
  collisionFlags_ = kCollisionNone;
  if (!IsLive()) return collisionFlags_;
  const Vector3 start = transform()->position();
  std::vector<ControllerColliderHit> hits;
  const float moveLength = motion.magnitude();
  const Vector3 moveDirection = moveLength > 0.0f ? motion / moveLength : Vector3::zero;
  // Steps of at most half the radius, so a fast move cannot pass through a thin wall.
  Vector3 a, b;
  float r = 0.0f;
  Segment(a, b, r);
  // With r = 0.5 and a move of 1.2, 1.2 / 0.25 = 4.8 rounds up to 5 steps. A zero radius would
  // divide by zero, so it takes one step.
  const int steps = r > 0.0f ? std::clamp(static_cast<int>(std::ceil(moveLength / (r * 0.5f))), 1, 64) : 1;
  const std::vector<Collider*> colliders = Object::FindObjectsOfType<Collider>();
  for (int step = 0; step < steps; ++step) {
    transform()->set_position(transform()->position() + motion / static_cast<float>(steps));
    // Leaving one collider can push the capsule into another, as in a corner, so the pass repeats
    // up to four times and ends early once nothing pushes.
    for (int round = 0; round < 4; ++round) {
      bool pushed = false;
      for (Collider* other : colliders) {
        if (other == this || other->isTrigger() || !other->IsLive()) continue;
        if (other->gameObject() == gameObject()) continue;
        Vector3 p, q;
        r = Nearest(*other, p, q);
        const Vector3 offset = p - q;
        const float distance = offset.magnitude();
        // The small tolerance keeps rounding from turning a capsule that was just pushed to the
        // surface into a new contact.
        if (distance >= r - 1e-5f) continue;
        Vector3 normal;
        float depth = r - distance;
        if (distance > 1e-6f) {
          normal = offset / distance;
        } else {
          // The axis reached into the shape: out across the face of least overlap.
          const Bounds mine = bounds();
          const Bounds theirs = other->bounds();
          const Vector3 delta = mine.center - theirs.center;
          const Vector3 overlap =
              mine.extents + theirs.extents - Vector3(std::fabs(delta.x), std::fabs(delta.y), std::fabs(delta.z));
          // An overlap of (0.4, 0.1, 0.3) selects y, and the sign of delta sends the capsule to
          // the side its centre is already on.
          int axis = 0;
          if (overlap.y < overlap[axis]) axis = 1;
          if (overlap.z < overlap[axis]) axis = 2;
          normal = Vector3::zero;
          normal[axis] = delta[axis] >= 0.0f ? 1.0f : -1.0f;
          depth = std::max(overlap[axis], 0.0f);
        }
        transform()->set_position(transform()->position() + normal * depth);
        pushed = true;
        // A normal within about 45 degrees of straight up counts as ground, and likewise downwards
        // for a ceiling. Flags add up over all steps of the move.
        if (normal.y > 0.7f) {
          collisionFlags_ |= kCollisionBelow;
        } else if (normal.y < -0.7f) {
          collisionFlags_ |= kCollisionAbove;
        } else {
          collisionFlags_ |= kCollisionSides;
        }
        // Each collider is reported once per move, with the point and normal of its first contact.
        const bool known = std::any_of(hits.begin(), hits.end(), [&](const auto& h) { return h.collider == other; });
        if (!known) hits.push_back(ControllerColliderHit{this, other, q, normal, moveDirection, moveLength});
      }
      if (!pushed) break;
    }
  }
  const float dt = Time::deltaTime();
  // Uses the distance really covered, pushes included, and is taken before callbacks can move the
  // object.
  velocity_ = dt > 0.0f ? (transform()->position() - start) / dt : Vector3::zero;
  Ref<CharacterController> self(this);
  for (const ControllerColliderHit& hit : hits) {
    ForBehaviours(gameObject(), [&](Behaviour& b) { b.OnControllerColliderHit(hit); });
    if (!self) return kCollisionNone;
  }
  UpdateTriggers();
  return self ? collisionFlags_ : kCollisionNone;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
  const float dt = Time::deltaTime();
  // Gravity builds up only while airborne, and speed.y is ignored. On the ground a small downward
  // motion remains, so the next Move can meet the floor again: gravity -10 and dt 0.1 give -0.1.
  fallSpeed_ = isGrounded() ? 0.0f : fallSpeed_ + Physics::gravity().y * dt;
  const Vector3 motion(speed.x * dt, (isGrounded() ? Physics::gravity().y * dt : fallSpeed_) * dt, speed.z * dt);
  Move(motion);
  return isGrounded();
}

// Compares the triggers touched now with those of the last call, sending exits before enters. A
// controller that is not live touches nothing, so it leaves its remaining live triggers.
void CharacterController::UpdateTriggers() {
  std::vector<Ref<Collider>> now;
  if (IsLive()) {
    for (Collider* other : Object::FindObjectsOfType<Collider>()) {
      if (other == this || !other->isTrigger() || !other->IsLive()) continue;
      if (Touches(*other)) now.emplace_back(other);
    }
  }
  auto contains = [](const std::vector<Ref<Collider>>& list, const Collider* c) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<Collider>& r) { return r.get() == c; });
  };
  const std::vector<Ref<Collider>> before = std::move(triggers_);
  // Stored before any callback runs, so a nested Move compares against the new set. The loops use
  // local lists, which outlive the controller if a callback destroys it.
  triggers_ = now;
  Ref<CharacterController> self(this);
  for (const Ref<Collider>& old : before) {
    Collider* trigger = old.get();
    // A trigger that went away (destroyed, disabled, deactivated) leaves silently, as
    // the engine does; one still there but no longer touched is left.
    if (trigger == nullptr || !trigger->IsLive() || contains(now, trigger)) continue;
    ForBehaviours(gameObject(), [&](Behaviour& b) { b.OnTriggerExit(trigger); });
    if (!self) return;
    // The first callback may have destroyed the trigger, so its reference is tested again before
    // its own object is told.
    if (old) ForBehaviours(trigger->gameObject(), [&](Behaviour& b) { b.OnTriggerExit(this); });
    if (!self) return;
  }
  for (const Ref<Collider>& fresh : now) {
    Collider* trigger = fresh.get();
    // Skips triggers destroyed by an earlier callback as well as those already touched last time.
    if (trigger == nullptr || contains(before, trigger)) continue;
    ForBehaviours(gameObject(), [&](Behaviour& b) { b.OnTriggerEnter(trigger); });
    if (!self) return;
    if (fresh) ForBehaviours(trigger->gameObject(), [&](Behaviour& b) { b.OnTriggerEnter(this); });
    if (!self) return;
  }
}

}  // namespace engine

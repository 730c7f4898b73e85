/*
 * Integrates one body per fixed step: gathered forces and gravity change the velocity, drag scales
 * it, and the new velocity moves and turns the transform. Last, the body is pushed out of static
 * boxes, working on world bounds rather than exact shapes. AddForce and AddTorque either gather
 * into the pending sums, which FixedUpdate consumes, or change the velocity at once, depending on
 * the mode.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

Vector3 Rigidbody::worldCenterOfMass() const { return transform()->TransformPoint(centerOfMass_); }

Vector3 Rigidbody::Change(const Vector3& amount, ForceMode mode) const {
  switch (mode) {
    case ForceMode::Impulse:
      return amount / mass_;
    case ForceMode::VelocityChange:
      return amount;
    default:
      return amount;  // per second; Force divides by the mass when applied
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  if (mode == ForceMode::Force) {
    // Divided by the mass now, so the pending sum is an acceleration and a later set_mass does not
    // alter what was already added.
    pendingForce_ += force / mass_;
  } else if (mode == ForceMode::Acceleration) {
    pendingForce_ += force;
  } else {
    velocity_ += Change(force, mode);
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  if (mode == ForceMode::Force) {
    pendingTorque_ += torque / mass_;
  } else if (mode == ForceMode::Acceleration) {
    pendingTorque_ += torque;
  } else {
    angularVelocity_ += Change(torque, mode);
  }
}

void Rigidbody::FixedUpdate() {
  if (isKinematic_) {
    // Dropped rather than kept, so forces gathered before the body became kinematic do not act
    // when it stops being so.
    pendingForce_ = pendingTorque_ = Vector3::zero;
    return;
  }
  const float dt = Time::fixedDeltaTime();
  velocity_ += pendingForce_ * dt;
  if (useGravity_) velocity_ += Physics::gravity() * dt;
  angularVelocity_ += pendingTorque_ * dt;
  pendingForce_ = pendingTorque_ = Vector3::zero;
  // With drag 2 and a step of 0.02 the body keeps 0.96 of its speed. Without the clamp below, drag
  // above 50 at that step would reverse the motion.
  const float linearKeep = 1.0f - drag_ * dt;
  velocity_ = velocity_ * (linearKeep > 0.0f ? linearKeep : 0.0f);
  const float angularKeep = 1.0f - angularDrag_ * dt;
  angularVelocity_ = angularVelocity_ * (angularKeep > 0.0f ? angularKeep : 0.0f);
  if (freezeRotation_) angularVelocity_ = Vector3::zero;

  transform()->set_position(transform()->position() + velocity_ * dt);
  if (angularVelocity_.sqrMagnitude() > 0.0f) {
    // Taken after the move above, so the turn is about the new centre of mass.
    const Vector3 pivot = worldCenterOfMass();
    const float degrees = angularVelocity_.magnitude() * dt;
    transform()->RotateAround(pivot, angularVelocity_.normalized(), degrees);
  }
  PushOutOfStaticBoxes();
}

void Rigidbody::PushOutOfStaticBoxes() {
  Collider* own = gameObject()->GetComponent<Collider>();
  if (own == nullptr || !own->IsLive() || own->isTrigger()) return;
  for (BoxCollider* box : Object::FindObjectsOfType<BoxCollider>()) {
    if (box == own || !box->IsLive() || box->isTrigger() || box->attachedRigidbody() != nullptr) continue;
    // Read again for each box, because a push out of an earlier box has moved the body.
    const Bounds a = own->bounds();
    const Bounds b = box->bounds();
    const Vector3 delta = a.center - b.center;
    // Positive on all three axes only when the boxes intersect; faces that merely touch give zero
    // and are skipped.
    const Vector3 overlap = a.extents + b.extents - Vector3(std::fabs(delta.x), std::fabs(delta.y), std::fabs(delta.z));
    if (overlap.x <= 0.0f || overlap.y <= 0.0f || overlap.z <= 0.0f) continue;
    // Out along the axis of least overlap, which is the face the body came through.
    int axis = 0;
    if (overlap.y < overlap[axis]) axis = 1;
    if (overlap.z < overlap[axis]) axis = 2;
    const float sign = delta[axis] >= 0.0f ? 1.0f : -1.0f;
    Vector3 push(0.0f, 0.0f, 0.0f);
    // An overlap of (0.5, 0.1, 2) picks y and moves the body 0.1 up or down, towards the side its
    // centre is on.
    push[axis] = overlap[axis] * sign;
    transform()->set_position(transform()->position() + push);
    // Only speed into the box is removed; sliding along the face or moving away from it is kept.
    if (velocity_[axis] * sign < 0.0f) velocity_[axis] = 0.0f;
  }
}

}  // namespace engine

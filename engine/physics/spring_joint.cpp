#include "engine/physics/spring_joint.h"

#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"

namespace engine {

Rigidbody* SpringJoint::connectedBody() const { return connectedBody_.get(); }

void SpringJoint::set_connectedBody(Rigidbody* body) {
  connectedBody_ = body;
  if (body != nullptr && autoConfigureConnectedAnchor_) {
    connectedAnchor_ = body->transform()->InverseTransformPoint(WorldAnchor());
  }
}

Vector3 SpringJoint::WorldAnchor() const { return transform()->TransformPoint(anchor_); }

Vector3 SpringJoint::WorldConnectedAnchor() const {
  Rigidbody* body = connectedBody_.get();
  return body != nullptr ? body->transform()->TransformPoint(connectedAnchor_) : WorldAnchor();
}

void SpringJoint::FixedUpdate() {
  Rigidbody* body = connectedBody_.get();
  if (body == nullptr) return;
  const Vector3 apart = WorldAnchor() - WorldConnectedAnchor();
  const float distance = apart.magnitude();
  float excess = 0.0f;
  if (distance > maxDistance_) {
    excess = distance - maxDistance_;
  } else if (distance < minDistance_) {
    excess = distance - minDistance_;
  }
  if (excess == 0.0f || distance <= 0.0f) return;
  const Vector3 direction = apart / distance;
  const Rigidbody* own = gameObject()->GetComponent<Rigidbody>();
  const Vector3 ownVelocity = own != nullptr && !own->isKinematic() ? own->velocity() : Vector3::zero;
  // The anchor point moves with the body's turn as well as with its centre.
  const Vector3 lever = WorldConnectedAnchor() - body->worldCenterOfMass();
  const Vector3 anchorVelocity = body->velocity() + Vector3::Cross(body->angularVelocity() * Mathf::Deg2Rad, lever);
  const float closing = Vector3::Dot(anchorVelocity - ownVelocity, direction);
  const Vector3 force = direction * (spring_ * excess - damper_ * closing);
  body->AddForce(force, ForceMode::Force);
  // A pull off the centre of mass turns the body. Its inertia is its mass on every axis,
  // so the torque (in radians) divided by the mass is its angular acceleration; the body
  // keeps degrees.
  if (!body->freezeRotation()) body->AddTorque(Vector3::Cross(lever, force) * Mathf::Rad2Deg, ForceMode::Force);
}

}  // namespace engine

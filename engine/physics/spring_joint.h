#pragma once
// A spring between this object's rigid body and a connected one: when the two anchor
// points are farther apart than maxDistance (or closer than minDistance), each fixed
// step pulls the connected body's anchor towards this one's with `spring` per unit of
// the excess, less `damper` times their speed apart along the line (the anchor's own
// speed, its body's turn included). The pull moves the connected body and, acting at
// the anchor rather than at the centre of mass, turns it (the body's inertia is its mass
// on every axis), so a body held by a point off its centre swings until its centre
// hangs under the joint. A joint with no connected body does nothing.
#include "engine/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"

namespace engine {

class Rigidbody;

class SpringJoint final : public Behaviour {
 public:
  SpringJoint() = default;
  SpringJoint(const SpringJoint&) = default;

  float spring() const { return spring_; }
  void set_spring(float value) { spring_ = value; }
  float damper() const { return damper_; }
  void set_damper(float value) { damper_ = value; }
  float minDistance() const { return minDistance_; }
  void set_minDistance(float value) { minDistance_ = value < 0.0f ? 0.0f : value; }
  float maxDistance() const { return maxDistance_; }
  void set_maxDistance(float value) { maxDistance_ = value < 0.0f ? 0.0f : value; }
  // In this object's local space.
  Vector3 anchor() const { return anchor_; }
  void set_anchor(const Vector3& value) { anchor_ = value; }
  // In the connected body's local space.
  Vector3 connectedAnchor() const { return connectedAnchor_; }
  void set_connectedAnchor(const Vector3& value) { connectedAnchor_ = value; }
  // When set, connecting a body puts its anchor where this joint's anchor is at that
  // moment, so the joint starts at rest (on by default).
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void set_autoConfigureConnectedAnchor(bool value) { autoConfigureConnectedAnchor_ = value; }

  // Null when none is connected or it was destroyed.
  Rigidbody* connectedBody() const;
  void set_connectedBody(Rigidbody* body);

  // The two anchors in world space.
  Vector3 WorldAnchor() const;
  Vector3 WorldConnectedAnchor() const;

  void FixedUpdate() override;

 private:
  float spring_ = 2.0f;
  float damper_ = 0.2f;
  float minDistance_ = 0.0f;
  float maxDistance_ = 0.0f;
  Vector3 anchor_{0.0f, 0.0f, 0.0f};
  Vector3 connectedAnchor_{0.0f, 0.0f, 0.0f};
  bool autoConfigureConnectedAnchor_ = true;
  Ref<Rigidbody> connectedBody_;
};

}  // namespace engine

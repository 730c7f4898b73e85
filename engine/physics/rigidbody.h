#pragma once
// A body moved by the physics: each fixed step gravity and the forces added since the
// last step change its velocity, drag slows it, and it moves; it is then pushed out of
// the static boxes it overlaps (box colliders with no rigid body of their own), losing
// the speed it had into them. Kinematic bodies are moved only by their transform.
// Rotation turns by the angular velocity unless frozen. No more than the game uses:
// bodies do not meet each other.
#include "engine/behaviour.h"
#include "engine/math/vector3.h"

namespace engine {

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

class Rigidbody final : public Behaviour {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody&) = default;

  bool isKinematic() const { return isKinematic_; }
  void set_isKinematic(bool value) { isKinematic_ = value; }
  bool useGravity() const { return useGravity_; }
  void set_useGravity(bool value) { useGravity_ = value; }
  bool freezeRotation() const { return freezeRotation_; }
  void set_freezeRotation(bool value) { freezeRotation_ = value; }
  float mass() const { return mass_; }
  void set_mass(float value) { mass_ = value > 1e-7f ? value : 1e-7f; }
  float drag() const { return drag_; }
  void set_drag(float value) { drag_ = value < 0.0f ? 0.0f : value; }
  float angularDrag() const { return angularDrag_; }
  void set_angularDrag(float value) { angularDrag_ = value < 0.0f ? 0.0f : value; }
  // In the body's local space.
  Vector3 centerOfMass() const { return centerOfMass_; }
  void set_centerOfMass(const Vector3& value) { centerOfMass_ = value; }
  Vector3 worldCenterOfMass() const;

  Vector3 velocity() const { return velocity_; }
  void set_velocity(const Vector3& value) { velocity_ = value; }
  // Degrees per second about the world axes.
  Vector3 angularVelocity() const { return angularVelocity_; }
  void set_angularVelocity(const Vector3& value) { angularVelocity_ = value; }

  // Kinematic bodies ignore forces.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // Torques act as if the body's inertia were its mass on every axis.
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  void FixedUpdate() override;

 private:
  Vector3 Change(const Vector3& amount, ForceMode mode) const;
  void PushOutOfStaticBoxes();

  bool isKinematic_ = false;
  bool useGravity_ = true;
  bool freezeRotation_ = false;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Vector3 centerOfMass_{0.0f, 0.0f, 0.0f};
  Vector3 velocity_{0.0f, 0.0f, 0.0f};
  Vector3 angularVelocity_{0.0f, 0.0f, 0.0f};
  // Forces of the current step (per second), applied at the next fixed step.
  Vector3 pendingForce_{0.0f, 0.0f, 0.0f};
  Vector3 pendingTorque_{0.0f, 0.0f, 0.0f};
};

}  // namespace engine

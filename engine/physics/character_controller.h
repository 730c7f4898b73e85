#pragma once
// A character's upright capsule that moves by request and slides along what it meets.
// Move pushes the capsule out of every solid collider it then overlaps (so a move into a
// wall ends along the wall), reports where it touched (CollisionFlags), tells the
// object's behaviours about each collider touched (OnControllerColliderHit), and
// afterwards compares the triggers it overlaps with those of the last move, telling
// both sides of every trigger entered or left (OnTriggerEnter / OnTriggerExit).
#include <vector>

#include "engine/math/vector3.h"
#include "engine/physics/collider.h"
#include "engine/ref.h"

namespace engine {

enum CollisionFlags : int { kCollisionNone = 0, kCollisionSides = 1, kCollisionAbove = 2, kCollisionBelow = 4 };

class CharacterController;

// One collider the controller touched during a move.
struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  // The move's direction (unit) and length.
  Vector3 moveDirection;
  float moveLength = 0.0f;

  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

class CharacterController final : public Collider {
 public:
  CharacterController() = default;
  CharacterController(const CharacterController&) = default;

  // The capsule in the object's local space: its centre, total height and radius.
  Vector3 center() const { return center_; }
  void set_center(const Vector3& value) { center_ = value; }
  float height() const { return height_; }
  void set_height(float value) { height_ = value; }
  float radius() const { return radius_; }
  void set_radius(float value) { radius_ = value; }

  // Moves by `motion` (world units) and returns where it touched.
  int Move(const Vector3& motion);
  // Moves at `speed` units per second for this frame, horizontally only (the vertical
  // part is ignored), with gravity pulling it down while it is not grounded. Returns
  // whether it is grounded afterwards.
  bool SimpleMove(const Vector3& speed);

  bool isGrounded() const { return (collisionFlags_ & kCollisionBelow) != 0; }
  int collisionFlags() const { return collisionFlags_; }
  Vector3 velocity() const { return velocity_; }

  // Compares the overlapped triggers with the last ones and sends enter and exit (Move
  // does this; a teleported character calls it itself).
  void UpdateTriggers();

  Bounds bounds() const override;
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) override;
  Vector3 ClosestPoint(const Vector3& point) const override;

 private:
  // The capsule's axis in world space and its world radius.
  void Segment(Vector3& a, Vector3& b, float& r) const;
  // The nearest points of the capsule's axis and of `other`; returns the world radius.
  float Nearest(const Collider& other, Vector3& onAxis, Vector3& onOther) const;
  bool Touches(const Collider& other) const;

  Vector3 center_{0.0f, 1.0f, 0.0f};
  float height_ = 2.0f;
  float radius_ = 0.5f;
  int collisionFlags_ = kCollisionNone;
  Vector3 velocity_{0.0f, 0.0f, 0.0f};
  float fallSpeed_ = 0.0f;
  std::vector<Ref<Collider>> triggers_;
};

}  // namespace engine

#pragma once
// Lets the player drag a physics body with the mouse: a press over a movable body ties
// it with a spring joint to an invisible kinematic anchor, which then follows the
// pointer at the distance where the body was grabbed until the button is let go. While
// dragged the body has high drag, so it follows calmly; its own drag comes back after.
#include "engine/behaviour.h"
#include "engine/physics/spring_joint.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class Camera;
}

class RigidbodyMouseDrag : public engine::Behaviour {
 public:
  // The anchor object, made on the first grab and kept for later ones.
  static constexpr const char* kAnchorName = "Rigidbody dragger";

  float rayDistance = 100.0f;
  float spring = 50.0f;
  float damper = 5.0f;
  float drag = 10.0f;
  float angularDrag = 5.0f;
  float jointMaxDistance = 0.2f;
  bool attachToCenterOfMass = false;
  engine::Ref<engine::SpringJoint> springJoint;

  void Update() override;
  // The camera on this object, else the main camera.
  engine::Camera* FindCamera() const;

 private:
  engine::Routine DragObject(float grabDistance);
};

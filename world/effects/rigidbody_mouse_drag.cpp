/*
 * Turns a mouse press into a physics drag. Update casts a ray on the press, prepares the spring
 * joint and starts a coroutine that moves the anchor each frame and undoes the grab on release.
 * The joint carries the grab between them: the body must be connected before the coroutine starts,
 * because the coroutine reads it from there.
 */
#include "world/effects/rigidbody_mouse_drag.h"

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/math/ray.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/transform.h"

engine::Camera* RigidbodyMouseDrag::FindCamera() const {
  if (auto* own = GetComponent<engine::Camera>()) return own;
  return engine::Camera::main();
}

void RigidbodyMouseDrag::Update() {
  if (!engine::Input::GetMouseButtonDown(0)) return;
  engine::Camera* camera = FindCamera();
  if (camera == nullptr) return;
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin(), ray.direction(), hit, rayDistance, engine::Physics::kDefaultRaycastLayers)) {
    return;
  }
  engine::Rigidbody* body = hit.rigidbody();
  // Forces do not move a kinematic body, so a spring could not drag it.
  if (body == nullptr || body->isKinematic()) return;

  if (!springJoint) {
    engine::GameObject* anchor = engine::GameObject::Create(kAnchorName);
    anchor->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    springJoint = anchor->AddComponent<engine::SpringJoint>();
  }
  engine::SpringJoint* joint = springJoint.get();
  engine::Transform* anchorTransform = joint->transform();
  // The anchor moves first because the conversion below depends on its position.
  anchorTransform->set_position(hit.point);
  if (attachToCenterOfMass) {
    // The centre is turned by this component's transform, not the body's.
    const engine::Vector3 world = transform()->TransformDirection(body->centerOfMass()) + body->transform()->position();
    joint->set_anchor(anchorTransform->InverseTransformPoint(world));
  } else {
    joint->set_anchor(engine::Vector3::zero);
  }
  joint->set_spring(spring);
  joint->set_damper(damper);
  joint->set_maxDistance(jointMaxDistance);
  joint->set_connectedBody(body);
  StartCoroutine(DragObject(hit.distance));
}

engine::Routine RigidbodyMouseDrag::DragObject(float grabDistance) {
  engine::SpringJoint* joint = springJoint.get();
  engine::Rigidbody* body = joint->connectedBody();
  // These locals live as long as the coroutine, so the body's own values are still there at
  // release.
  const float oldDrag = body->drag();
  const float oldAngularDrag = body->angularDrag();
  body->set_drag(drag);
  body->set_angularDrag(angularDrag);
  const engine::Ref<engine::Camera> dragCamera(FindCamera());
  while (engine::Input::GetMouseButton(0)) {
    engine::Camera* camera = dragCamera.get();
    // Camera and joint are looked up again on each pass, since either may be destroyed between
    // frames.
    joint = springJoint.get();
    if (camera == nullptr || joint == nullptr) break;
    const engine::Ray dragRay = camera->ScreenPointToRay(engine::Input::mousePosition());
    // A body grabbed 8 units along the ray is led to the point 8 units along the new ray.
    joint->transform()->set_position(dragRay.GetPoint(grabDistance));
    co_await engine::NextFrame{};
  }
  joint = springJoint.get();
  if (joint == nullptr) co_return;
  if (engine::Rigidbody* connected = joint->connectedBody()) {
    connected->set_drag(oldDrag);
    connected->set_angularDrag(oldAngularDrag);
    joint->set_connectedBody(nullptr);
  }
}

/*
 * Drives a component that ties a rigid body to the mouse pointer with a spring joint, using
 * simulated mouse input. The fixture sets up a main camera at z = -10, a crate at the origin and
 * the dragger. Press turns a world point into a screen position, presses button 0 and runs frames
 * so the dragger can react; the tests then read its springJoint and the body's drag values.
 * Releasing the button also needs a frame before its effect can be checked.
 */
#include "world/effects/rigidbody_mouse_drag.h"

#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/math/ray.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/transform.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class RigidbodyMouseDragTest : public EffectsWorld {
 protected:
  RigidbodyMouseDragTest() {
    GameObject* eye = GameObject::Create("camera");
    eye->set_tag(engine::Camera::kMainCameraTag);
    eye->transform()->set_position({0, 0, -10});
    camera = eye->AddComponent<engine::Camera>();
    GameObject* crate = GameObject::Create("crate");
    crate->AddComponent<engine::BoxCollider>();
    body = crate->AddComponent<engine::Rigidbody>();
    // Without gravity only the spring moves the crate, so its displacement can be checked.
    body->set_useGravity(false);
    // Both values differ from each other and from the 10 and 5 set during a drag, so a missed or
    // swapped restore shows.
    body->set_drag(0.3f);
    body->set_angularDrag(0.7f);
    dragger = GameObject::Create("dragger")->AddComponent<RigidbodyMouseDrag>();
    Frames();
  }

  void PointAt(const Vector3& world) {
    const Vector3 screen = camera->WorldToScreenPoint(world);
    input->SetMousePosition({screen.x, screen.y});
  }
  void Press(const Vector3& world) {
    PointAt(world);
    input->PressMouseButton(0);
    Frames();
  }
  static int Anchors() {
    int count = 0;
    // The dragger makes the anchor object itself, so it is found by name among the scene's
    // transforms.
    for (engine::Transform* t : engine::Object::FindObjectsOfType<engine::Transform>()) {
      if (t->gameObject()->name() == RigidbodyMouseDrag::kAnchorName) ++count;
    }
    return count;
  }

  engine::Camera* camera = nullptr;
  engine::Rigidbody* body = nullptr;
  RigidbodyMouseDrag* dragger = nullptr;
};

TEST_F(RigidbodyMouseDragTest, ADraggedBodyFollowsThePointerAndGetsItsDragBack) {
  // The second drag shows that the joint can be used again and that the first one put back the
  // body's own drag values.
  for (int drag = 0; drag < 2; ++drag) {
    SCOPED_TRACE(drag);
    const Vector3 start = body->transform()->position();
    Press(start);
    ASSERT_TRUE(dragger->springJoint);
    engine::SpringJoint* joint = dragger->springJoint.get();
    // The anchor starts at the grab point, this far along the pointer's ray.
    const engine::Ray pressRay = camera->ScreenPointToRay(engine::Input::mousePosition());
    // Measured before the pointer moves, because the later check needs the distance fixed at the
    // moment of the grab.
    const float grabDistance = (joint->transform()->position() - pressRay.origin()).magnitude();
    EXPECT_EQ(joint->connectedBody(), body);
    EXPECT_EQ(joint->anchor(), Vector3::zero);
    EXPECT_FLOAT_EQ(joint->spring(), 50.0f);
    EXPECT_FLOAT_EQ(joint->damper(), 5.0f);
    EXPECT_FLOAT_EQ(joint->maxDistance(), 0.2f);
    EXPECT_FLOAT_EQ(body->drag(), 10.0f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 5.0f);
    // The body is held by the point the press hit; pulled there, it also turns.
    const Vector3 heldStart = joint->WorldConnectedAnchor();
    // The anchor keeps the grab's distance along the pointer's ray.
    PointAt(start + Vector3(2, 1, 0));
    // Gives the damped spring time to pull the crate over and settle.
    RunFor(3.0f);
    const Vector3 grabbed = joint->transform()->position();
    const Vector3 along = camera->ScreenPointToRay(engine::Input::mousePosition()).GetPoint(grabDistance);
    EXPECT_NEAR((grabbed - along).magnitude(), 0.0f, 1e-3f);
    const Vector3 moved = joint->WorldConnectedAnchor() - heldStart;
    // The pointer moved 2 across and 1 up; the held point must cover at least 60 percent of each,
    // as the joint's slack lets it stop short.
    EXPECT_GT(moved.x, 1.2f);
    EXPECT_GT(moved.y, 0.6f);
    // The joint's maxDistance of 0.2 plus a tolerance of 0.05.
    EXPECT_LT((joint->WorldAnchor() - joint->WorldConnectedAnchor()).magnitude(), 0.25f) << "within the slack";
    input->ReleaseMouseButton(0);
    Frames();
    // Release only unties the body; the joint itself stays for the next drag.
    EXPECT_EQ(joint->connectedBody(), nullptr);
    EXPECT_FLOAT_EQ(body->drag(), 0.3f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.7f);
  }
  // One anchor serves every drag.
  EXPECT_EQ(Anchors(), 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RigidbodyMouseDragTest, PressesOnNothingOrOnAKinematicBodyTieNothing) {
  struct Row {
    const char* name;
    bool kinematic;
    Vector3 at;
  };
  const Row rows[] = {{"kinematic", true, {0, 0, 0}}, {"beside it", false, {5, 0, 0}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Set for each row, so the second press fails only because it misses the crate and not because
    // the body is kinematic.
    body->set_isKinematic(row.kinematic);
    Press(row.at);
    input->ReleaseMouseButton(0);
    Frames();
    // Neither joint nor anchor object is made until a press finds a body that can be dragged.
    EXPECT_FALSE(dragger->springJoint);
    EXPECT_EQ(Anchors(), 0);
  }
}

TEST_F(RigidbodyMouseDragTest, TheCentreOfMassAnchorIsTurnedByTheDraggersOwnTransform) {
  dragger->attachToCenterOfMass = true;
  // The crate is not turned, so using the body's transform would give (0, 0.2, 0) and not (-0.2,
  // 0, 0).
  dragger->transform()->set_eulerAngles({0, 0, 90});
  body->set_centerOfMass({0, 0.2f, 0});
  Press({0, 0, 0});
  engine::SpringJoint* joint = dragger->springJoint.get();
  ASSERT_NE(joint, nullptr);
  // (0, 0.2, 0) turned a quarter about z, from the grab point on the crate's face.
  const Vector3 anchor = joint->anchor();
  // The press hits the front face at (0, 0, -0.5); from there to the turned centre (-0.2, 0, 0) is
  // (-0.2, 0, 0.5).
  EXPECT_NEAR(anchor.x, -0.2f, 1e-4f);
  EXPECT_NEAR(anchor.y, 0.0f, 1e-4f);
  EXPECT_NEAR(anchor.z, 0.5f, 1e-4f);
}

TEST_F(RigidbodyMouseDragTest, ABodyDestroyedWhileDraggedEndsTheDragQuietly) {
  Press({0, 0, 0});
  engine::Object::Destroy(body->gameObject());
  // The button is still down in these frames, so the drag goes on with its body gone; the release
  // then has no drag values to put back.
  Frames(2);
  input->ReleaseMouseButton(0);
  Frames();
  // The joint sits on the anchor object, not on the crate, and so outlives it.
  ASSERT_TRUE(dragger->springJoint);
  EXPECT_EQ(dragger->springJoint->connectedBody(), nullptr);
  EXPECT_TRUE(errors.empty());
}

}  // namespace

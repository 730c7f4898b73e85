/*
 * Tests controls that follow objects in the world: one placed by projecting its target through the
 * camera, with fading, clamping and scaling, a sorter that orders such controls by distance, and
 * one that copies its target's transform directly. Most tests build a follower with a target at a
 * chosen distance and call UpdatePosition by hand, so they see one update without running frames.
 * The sorter is the exception and needs a frame.
 */
#include "ui/controls/examples/df_follow_object.h"

#include <gtest/gtest.h>

#include "engine/screen.h"
#include "ui/support/ui_test_scene.h"

namespace {

class FollowObjectTest : public testing::Test {
 protected:
  // A follower whose control sits on the manager and whose target stands `distance`
  // units in front of the camera.
  dfFollowObject* Follower(float distance, int zorder = 0) {
    uitest::QuadControl* control = scene.Add(0, 0, 20, 10);
    // Lets a test start from an order that distance alone would not give.
    control->set_ZOrder(zorder);
    engine::GameObject* target = engine::GameObject::Create("target");
    // Measured from the camera's own position, so distance is the real gap between camera and
    // target.
    target->transform()->set_position(scene.camera->transform()->position() + engine::Vector3(0, 0, distance));
    // Inactive while the component is added, so that the camera and the target are set before the
    // follower first becomes active.
    control->gameObject()->SetActive(false);
    auto* follower = control->gameObject()->AddComponent<dfFollowObject>();
    follower->mainCamera = engine::Ref<engine::Camera>(scene.camera);
    follower->attach = engine::Ref<engine::GameObject>(target);
    control->gameObject()->SetActive(true);
    return follower;
  }

  uitest::UiScene scene;
};

TEST_F(FollowObjectTest, OpacityFallsWithDistance) {
  // Opacity is full up to 15 units and falls evenly to zero at 20, so 17.5 gives 1 - 2.5 / 5 =
  // 0.5. At 20 the control is invisible but still placed; at 25 it is no longer moved.
  const struct {
    float distance;
    float opacity;
    bool placed;
  } rows[] = {{10.0f, 1.0f, true}, {15.0f, 1.0f, true}, {17.5f, 0.5f, true}, {20.0f, 0.0f, true}, {25.0f, 0.0f, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.distance);
    dfFollowObject* follower = Follower(row.distance);
    dfControl* control = follower->control();
    // A position the projection would not produce for a target straight ahead, so any other x
    // afterwards proves that the control was placed.
    control->set_RelativePosition(engine::Vector3(-100, -100, 0));
    follower->UpdatePosition();
    EXPECT_NEAR(control->get_Opacity(), row.opacity, 0.003f);
    EXPECT_EQ(control->get_RelativePosition().x != -100.0f, row.placed);
  }
}

TEST_F(FollowObjectTest, CentredOnTheProjectedPointAndHiddenBehindTheCamera) {
  dfFollowObject* follower = Follower(10.0f);
  follower->UpdatePosition();
  dfControl* control = follower->control();
  // The camera looks at the middle of a 400 x 300 screen; a 20 x 10 control centred there.
  EXPECT_NEAR(control->get_RelativePosition().x, 190.0f, 0.01f);
  // Half the screen less half the control: 300 / 2 - 10 / 2 = 145, and likewise 400 / 2 - 20 / 2 =
  // 190 across.
  EXPECT_NEAR(control->get_RelativePosition().y, 145.0f, 0.01f);
  EXPECT_TRUE(control->get_IsVisible());

  // The target now stands behind the camera, where a projected point has no meaning on the screen,
  // so the control is hidden.
  follower->attach->transform()->set_position(engine::Vector3(3, 0, -15));
  follower->UpdatePosition();
  EXPECT_FALSE(control->get_IsVisible());
}

TEST_F(FollowObjectTest, StayOnScreenClampsToTheLeftEdge) {
  dfFollowObject* follower = Follower(10.0f);
  follower->stayOnScreen = true;
  // Still in front of the camera but far off to the left, so the unclamped x would be well below
  // zero.
  follower->attach->transform()->set_position(engine::Vector3(-1000, 0, 5));
  follower->UpdatePosition();
  EXPECT_FLOAT_EQ(follower->control()->get_RelativePosition().x, 0.0f);
}

TEST_F(FollowObjectTest, ConstantScaleDividesAsFloats) {
  // The scale is the manager's fixed height over the camera's height. Integer division would turn
  // 600 / 1136 into 0 and 600 / 480 into 1 instead of 1.25.
  const struct {
    int cameraHeight;
    float scale;
  } rows[] = {{1136, 600.0f / 1136.0f}, {480, 1.25f}, {600, 1.0f}};
  scene.manager->set_PixelPerfectMode(false);
  scene.manager->set_FixedHeight(600);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.cameraHeight);
    engine::Screen::SetResolution(800, row.cameraHeight);
    // A new follower for each row, made after the resolution changes, so no scale is carried over
    // from the row before.
    dfFollowObject* follower = Follower(10.0f);
    follower->constantScale = true;
    follower->UpdatePosition();
    EXPECT_NEAR(follower->control()->transform()->localScale().x, row.scale, 1e-5f);
  }
}

TEST_F(FollowObjectTest, SorterPutsTheNearestOnTop) {
  // The starting orders 7, 3 and 9 would put the farthest control on top, so the result can only
  // come from sorting by distance.
  dfFollowObject* near = Follower(5.0f, 7);
  dfFollowObject* middle = Follower(10.0f, 3);
  dfFollowObject* far = Follower(20.0f, 9);
  // The test never creates the sorter; it exists once followers do.
  ASSERT_NE(dfFollowObjectSorter::get_Instance(), nullptr);
  scene.Frame();
  // The orders end up consecutive, with the nearest highest: 5, 4, 3.
  EXPECT_EQ(near->control()->get_ZOrder(), 5);
  EXPECT_EQ(middle->control()->get_ZOrder(), 4);
  EXPECT_EQ(far->control()->get_ZOrder(), 3);
}

TEST_F(FollowObjectTest, FollowObject3DCopiesAndRestores) {
  uitest::QuadControl* control = scene.Add(12, 34, 20, 10);
  engine::GameObject* target = engine::GameObject::Create("target");
  target->transform()->set_position(engine::Vector3(1, 2, 3));
  target->transform()->set_localScale(engine::Vector3(2, 2, 2));
  auto* follow = control->gameObject()->AddComponent<dfFollowObject3D>();
  follow->attach = engine::Ref<engine::Transform>(target->transform());
  // Switched on for the copying and off again before the target is cleared.
  follow->FollowInEditor = true;
  // Position and scale are taken over as they are, with no projection through a camera.
  follow->Update();
  EXPECT_EQ(control->transform()->position(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(control->transform()->localScale(), engine::Vector3(2, 2, 2));
  follow->FollowInEditor = false;
  follow->attach = {};
  follow->Update();
  // With no target left, the control returns to where it was created, at 12, 34, and to a scale of
  // one, instead of staying at the last copied values.
  EXPECT_EQ(control->get_RelativePosition(), engine::Vector3(12, 34, 0));
  EXPECT_EQ(control->transform()->localScale(), engine::Vector3::one);
}

}  // namespace

/*
 * Places a control at three points across a 400-pixel view and checks its turn about the y axis,
 * then checks that the component switches itself off on an object without a control.
 */
#include "ui/controls/examples/window_tilt.h"

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "ui/support/ui_test_scene.h"

namespace {

TEST(WindowTilt, TurnsByThePlaceAcrossTheView) {
  const struct {
    float centreX;  // GUI pixels of a 400-pixel-wide view
    // The rows fit (centreX - 200) / 200 * 20 with no clamping: 100 gives -10, and 600, beyond the
    // right edge, gives 40.
    float degrees;
  } rows[] = {{200, 0}, {100, -10}, {600, 40}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.centreX);
    uitest::UiScene scene;
    uitest::QuadControl* control = scene.Add(row.centreX - 20.0f, 130, 40, 40);
    WindowTilt* tilt = control->gameObject()->AddComponent<WindowTilt>();
    scene.Frame();
    EXPECT_TRUE(tilt->enabled());
    EXPECT_NEAR(engine::Quaternion::Angle(control->transform()->localRotation(),
                                          engine::Quaternion::Euler(0.0f, row.degrees, 0.0f)),
                0.0f, 0.05f);
  }
}

TEST(WindowTilt, DisablesItselfWithoutAControl) {
  uitest::UiScene scene;
  WindowTilt* tilt = engine::GameObject::Create("plain")->AddComponent<WindowTilt>();
  scene.Frame();
  EXPECT_FALSE(tilt->enabled());
}

}  // namespace

/*
 * Projects the control's centre into the camera's viewport on each update and turns its horizontal
 * position into a rotation.
 */
#include "ui/controls/examples/window_tilt.h"

#include "engine/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/transform.h"

void WindowTilt::Start() {
  control_ = gameObject()->GetComponent<dfControl>();
  if (!control_) set_enabled(false);
}

void WindowTilt::Update() {
  dfControl* control = control_.get();
  if (control == nullptr) return;
  // A frame without a camera is skipped.
  engine::Camera* camera = control->GetCamera();
  if (camera == nullptr) return;
  const float x = camera->WorldToViewportPoint(control->GetCenter()).x;
  // Viewport x runs from 0 to 1 across the view, so 2x - 1 runs from -1 to 1: x = 0.75 gives 10
  // degrees.
  control->transform()->set_localRotation(engine::Quaternion::Euler(0.0f, (2.0f * x - 1.0f) * 20.0f, 0.0f));
}

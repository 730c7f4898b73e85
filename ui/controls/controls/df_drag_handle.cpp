/*
 * Moves the parent by following the pointer's ray from one mouse event to the next. OnMouseDown
 * stores the first meeting point in lastPosition_, each OnMouseMove with the left button held
 * shifts the parent and stores the new point, and OnMouseUp aligns the parent to pixels.
 */
#include "ui/controls/controls/df_drag_handle.h"

#include <limits>

#include "engine/math/plane.h"
#include "ui/controls/controls/df_pointer_plane.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_vector_extensions.h"

namespace {

using engine::Vector3;

}  // namespace

void dfDragHandle::Start() {
  dfControl::Start();
  // Defaults apply only while the size is still zero; a size set beforehand is kept, along with
  // its anchor and position.
  if (get_Size().sqrMagnitude() > std::numeric_limits<float>::denorm_min()) return;
  dfControl* parent = get_Parent();
  if (parent == nullptr) {
    set_Size(kDefaultSize);
    return;
  }
  set_Size(engine::Vector2(parent->get_Width(), kDefaultHeightInParent));
  set_Anchor(dfAnchorFlags::Top | dfAnchorFlags::Left | dfAnchorFlags::Right);
  set_RelativePosition(Vector3(0.0f, 0.0f, 0.0f));
}

void dfDragHandle::OnMouseDown(dfMouseEventArgs* args) {
  if (dfControl* parent = get_Parent()) {
    const dfLivenessGuard guard(this, parent);
    if (dfControl* root = GetRootContainer()) root->BringToFront();
    if (!guard) return;
    parent->BringToFront();
    if (!guard) return;
    args->Use();
    engine::Transform* t = parent->transform();
    lastPosition_ = dfPointOnPlane(engine::Plane(t->TransformDirection(Vector3(0.0f, 0.0f, -1.0f)), t->position()), args->Ray);
  }
  dfControl::OnMouseDown(args);
}

void dfDragHandle::OnMouseMove(dfMouseEventArgs* args) {
  args->Use();
  dfControl* parent = get_Parent();
  engine::Camera* camera = parent != nullptr ? GetCamera() : nullptr;
  if (camera != nullptr && dfMouseButtonsExtensions::IsSet(args->Buttons, dfMouseButtons::Left)) {
    // The plane faces the camera and passes through the last point, so successive points can be
    // subtracted.
    const engine::Plane plane(camera->transform()->TransformDirection(Vector3(0.0f, 0.0f, -1.0f)), lastPosition_);
    const float p = parent->PixelsToUnits();
    const Vector3 hit = dfVectorExtensions::Quantize(dfPointOnPlane(plane, args->Ray), p);
    engine::Transform* t = parent->transform();
    // With a pixel of 0.01 units, a last point at x 1.00 and a new one at 1.03 move the parent by
    // 0.03, three pixels.
    t->set_position(dfVectorExtensions::Quantize(t->position() + (hit - lastPosition_), p));
    lastPosition_ = hit;
  }
  dfControl::OnMouseMove(args);
}

void dfDragHandle::OnMouseUp(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfControl::OnMouseUp(args);
  if (!guard) return;
  if (dfControl* parent = get_Parent()) parent->MakePixelPerfect();
}

/*
 * Resizes the parent control while the handle is dragged. OnMouseDown records where the press hit,
 * the parent's rectangle and the range each moving edge may take; OnMouseMove works out the
 * rectangle afresh from those records, so rounding of the parent during the drag does not add up.
 * A move therefore relies on a press having come first. OnMouseUp ends the drag by snapping the
 * parent to whole pixels.
 */
#include "ui/controls/controls/df_resize_handle.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/math/plane.h"
#include "ui/controls/controls/df_pointer_plane.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_liveness_guard.h"

namespace {

using engine::Vector2;
using engine::Vector3;

}  // namespace

dfAtlas* dfResizeHandle::get_Atlas() { return dfSprite::AtlasOrDefault(*this, atlas_); }

void dfResizeHandle::set_Atlas(dfAtlas* value) { dfSprite::StoreAtlas(*this, atlas_, value); }

void dfResizeHandle::set_BackgroundSprite(std::string value) {
  if (value == backgroundSprite_) return;
  backgroundSprite_ = std::move(value);
  Invalidate();
}

void dfResizeHandle::Start() {
  dfControl::Start();
  // A handle that already has a size keeps its size, position and anchor. One of size zero in a
  // 400 by 300 parent becomes 25 by 25 at (375, 275); the size is set first because the position
  // is computed from it.
  if (get_Size().sqrMagnitude() > std::numeric_limits<float>::denorm_min()) return;
  set_Size(kDefaultSize);
  dfControl* parent = get_Parent();
  if (parent == nullptr) return;
  set_RelativePosition(Vector3(parent->get_Width() - get_Width(), parent->get_Height() - get_Height(), 0.0f));
  set_Anchor(dfAnchorFlags::Bottom | dfAnchorFlags::Right);
}

void dfResizeHandle::OnMouseDown(dfMouseEventArgs* args) {
  args->Use();
  // Without a parent there is nothing to resize: the press is only reported.
  if (dfControl* parent = get_Parent()) {
    engine::Transform* t = parent->transform();
    mouseAnchorPos_ = dfPointOnPlane(engine::Plane(t->TransformDirection(Vector3::back), t->position()), args->Ray);
    startSize_ = parent->get_Size();
    startPosition_ = parent->get_RelativePosition();
    minEdges_ = Vector2(startPosition_.x, startPosition_.y);
    maxEdges_ = minEdges_ + startSize_;
    const Vector2 minSize = parent->CalculateMinimumSize();
    Vector2 maxSize = parent->get_MaximumSize();
    if (maxSize.sqrMagnitude() <= std::numeric_limits<float>::denorm_min()) maxSize = kUnlimitedSize;
    if (has(dfResizeEdge::Left)) {
      // The range belongs to the moving edge. For a parent from x = 100 to 400 with widths 50 to
      // 500, the left edge may lie between -100 and 350. The lower limit is computed first, since
      // the next line overwrites the right edge it starts from.
      minEdges_.x = maxEdges_.x - maxSize.x;
      maxEdges_.x = maxEdges_.x - minSize.x;
    } else if (has(dfResizeEdge::Right)) {
      minEdges_.x = startPosition_.x + minSize.x;
      maxEdges_.x = startPosition_.x + maxSize.x;
    }
    if (has(dfResizeEdge::Top)) {
      minEdges_.y = maxEdges_.y - maxSize.y;
      maxEdges_.y = maxEdges_.y - minSize.y;
    } else if (has(dfResizeEdge::Bottom)) {
      minEdges_.y = startPosition_.y + minSize.y;
      maxEdges_.y = startPosition_.y + maxSize.y;
    }
  }
  dfControl::OnMouseDown(args);
}

void dfResizeHandle::OnMouseMove(dfMouseEventArgs* args) {
  dfControl* parent = get_Parent();
  engine::Camera* camera = parent != nullptr ? GetCamera() : nullptr;
  if (camera == nullptr || !dfMouseButtonsExtensions::IsSet(args->Buttons, dfMouseButtons::Left) ||
      edges_ == dfResizeEdge::None) {
    return;
  }
  args->Use();
  // The plane goes through the recorded point, so a pointer that has not moved gives a delta of
  // zero.
  const engine::Plane plane(camera->transform()->TransformDirection(Vector3::back), mouseAnchorPos_);
  const Vector3 delta = (dfPointOnPlane(plane, args->Ray) - mouseAnchorPos_) / PixelsToUnits();
  float left = startPosition_.x;
  float top = startPosition_.y;
  float right = left + startSize_.x;
  float bottom = top + startSize_.y;
  if (has(dfResizeEdge::Left)) {
    // The opposite edge stays put: a delta of -30 takes left from 100 to 70 with right still at
    // 400, so the width grows to 330.
    left = std::clamp(left + delta.x, minEdges_.x, maxEdges_.x);
  } else if (has(dfResizeEdge::Right)) {
    right = std::clamp(right + delta.x, minEdges_.x, maxEdges_.x);
  }
  if (has(dfResizeEdge::Top)) {
    // The delta's y points up while relative positions grow downwards, hence the subtraction.
    top = std::clamp(top - delta.y, minEdges_.y, maxEdges_.y);
  } else if (has(dfResizeEdge::Bottom)) {
    bottom = std::clamp(bottom - delta.y, minEdges_.y, maxEdges_.y);
  }
  const dfLivenessGuard guard(this, parent);
  parent->set_Size(Vector2(right - left, bottom - top));
  // Handlers of the size change may destroy the handle or the parent, so both are checked before
  // the next call.
  if (!guard) return;
  parent->set_RelativePosition(Vector3(left, top, 0.0f));
  if (!guard) return;
  dfGUIManager* manager = parent->GetManager();
  if (manager != nullptr && manager->get_PixelPerfectMode()) parent->MakePixelPerfect();
}

void dfResizeHandle::OnMouseUp(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  // Unlike during the drag, this happens whatever the manager's pixel-perfect mode.
  if (dfControl* parent = get_Parent()) parent->MakePixelPerfect();
  if (!guard) return;
  args->Use();
  dfControl::OnMouseUp(args);
}

void dfResizeHandle::OnRebuildRenderData() {
  dfSlicedSprite::renderBackground(*this, *renderData_, get_Atlas(), backgroundSprite_, get_IsEnabled() ? get_Color() : get_DisabledColor());
}

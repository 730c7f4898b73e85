/*
 * Turns the stored sprite name, colour and padding into render data and clip planes, and resizes
 * the panel or shifts its children on request. The sprite, colour and padding setters call
 * Invalidate only when the stored result changes, and OnRebuildRenderData then draws from those
 * fields. Padding feeds GetClippingPlanes and FitToContents, while CenterChildControls works on
 * the full size.
 */
#include "ui/controls/controls/df_panel.h"

#include <algorithm>
#include <limits>

#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_rect_offset_extensions.h"

namespace {
using engine::Vector2;
using engine::Vector3;
}  // namespace

dfAtlas* dfPanel::get_Atlas() { return dfSprite::AtlasOrDefault(*this, atlas_); }

void dfPanel::set_Atlas(dfAtlas* value) { dfSprite::StoreAtlas(*this, atlas_, value); }

void dfPanel::set_BackgroundSprite(const std::string& value) {
  // The key is stored before the early return: two keys may show the same name now and differ
  // after a language switch, when OnLocalize looks up the key held here.
  spriteKey_ = value;
  std::string shown = engine::ToUtf8(getLocalizedValue(engine::ToUtf16(value)));
  if (shown == backgroundSprite_) return;
  backgroundSprite_ = std::move(shown);
  Invalidate();
}

void dfPanel::set_BackgroundColor(engine::Color32 value) {
  if (value == backgroundColor_) return;
  backgroundColor_ = value;
  Invalidate();
}

void dfPanel::set_Padding(const engine::RectOffset& value) {
  engine::RectOffset constrained = value;
  // Constrained before the comparison, so a value that comes out equal to the stored padding
  // causes no redraw.
  dfRectOffsetExtensions::ConstrainPadding(constrained);
  if (constrained == padding_) return;
  padding_ = constrained;
  Invalidate();
}

void dfPanel::OnLocalize() {
  dfControl::OnLocalize();
  // A sprite never assigned in code takes its authored name as the key.
  if (spriteKey_.empty()) spriteKey_ = backgroundSprite_;
  std::string shown = engine::ToUtf8(getLocalizedValue(engine::ToUtf16(spriteKey_)));
  if (shown == backgroundSprite_) return;
  backgroundSprite_ = std::move(shown);
  Invalidate();
}

void dfPanel::OnRebuildRenderData() {
  dfSlicedSprite::renderBackground(*this, *renderData_, get_Atlas(), backgroundSprite_, backgroundColor_);
}

const std::array<engine::Plane, 4>& dfPanel::GetClippingPlanes() {
  // Only clipping panels are asked; one that does not clip answers with its edges.
  if (!get_ClipChildren()) return dfControl::GetClippingPlanes();
  const auto& corners = GetCorners();
  engine::Transform* t = transform();
  const float u = PixelsToUnits();
  const Vector3 right = t->TransformDirection(Vector3::right);
  const Vector3 left = t->TransformDirection(Vector3::left);
  const Vector3 up = t->TransformDirection(Vector3::up);
  const Vector3 down = t->TransformDirection(Vector3::down);
  const auto px = [u](int pixels) { return static_cast<float>(pixels) * u; };
  // Padding is in pixels, so px scales it to the units of the corners. Three inset corners serve
  // four planes because topLeft lies on both the left and the top edge.
  const Vector3 topLeft = corners[0] + right * px(padding_.left) + down * px(padding_.top);
  const Vector3 topRight = corners[1] + left * px(padding_.right) + down * px(padding_.top);
  const Vector3 bottomLeft = corners[2] + right * px(padding_.left) + up * px(padding_.bottom);
  clipPlanes_[0] = engine::Plane(right, topLeft);
  clipPlanes_[1] = engine::Plane(left, topRight);
  clipPlanes_[2] = engine::Plane(up, bottomLeft);
  clipPlanes_[3] = engine::Plane(down, topLeft);
  return clipPlanes_;
}

void dfPanel::OnEnable() {
  dfControl::OnEnable();
  // Only a panel without a size gets one here: a camera of 1280 by 720 pixels gives 640 by 360.
  // Without a camera the size stays zero.
  if (get_Size() != Vector2()) return;
  engine::Camera* camera = GetCamera();
  if (camera == nullptr) return;
  SuspendLayout();
  set_Size(Vector2(static_cast<float>(camera->pixelWidth() / 2), static_cast<float>(camera->pixelHeight() / 2)));
  ResumeLayout();
}

void dfPanel::FitToContents() {
  dfList<dfControl*>& children = get_Controls();
  if (children.Count() == 0) return;
  Vector2 far;
  for (dfControl* child : children) {
    const Vector3 at = child->get_RelativePosition();
    const Vector2 size = child->get_Size();
    // Children ending at x 90 and 140 with a right padding of 5 give a width of 145.
    far = Vector2(std::max(far.x, at.x + size.x), std::max(far.y, at.y + size.y));
  }
  set_Size(far + Vector2(static_cast<float>(padding_.right), static_cast<float>(padding_.bottom)));
}

void dfPanel::CenterChildControls() {
  dfList<dfControl*>& children = get_Controls();
  if (children.Count() == 0) return;
  constexpr float kMax = std::numeric_limits<float>::max();
  Vector2 lo(kMax, kMax);
  Vector2 hi(-kMax, -kMax);
  for (dfControl* child : children) {
    const Vector3 at = child->get_RelativePosition();
    const Vector2 size = child->get_Size();
    lo = Vector2(std::min(lo.x, at.x), std::min(lo.y, at.y));
    hi = Vector2(std::max(hi.x, at.x + size.x), std::max(hi.y, at.y + size.y));
  }
  // With a width of 300 and children spanning x 10 to 110, the offset is (300 - 100) / 2 = 100, so
  // the child at 10 moves to 100. A block larger than the panel gets a negative offset and
  // overhangs both sides equally.
  const Vector2 offset = (get_Size() - (hi - lo)) * 0.5f;
  for (dfControl* child : children) {
    const Vector3 at = child->get_RelativePosition();
    child->set_RelativePosition(Vector3(at.x - lo.x + offset.x, at.y - lo.y + offset.y, 0.0f));
  }
}

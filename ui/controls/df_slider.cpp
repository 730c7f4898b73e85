/*
 * Keeps one number inside a range, turns keys, wheel and pointer rays into it, and moves two
 * separate controls to match. Input handlers work out a wished value and hand it to set_Value,
 * which rounds, clamps and, on a real change, calls OnValueChanged to place the indicators and
 * notify. Setters that affect the indicators call placeIndicators themselves, because
 * OnRebuildRenderData draws only the track. Placing and pointer reading both start from
 * trackEndPoints, so the thumb and the value under the pointer agree. Handlers may destroy the
 * slider, so a liveness guard is tested before its members are used again.
 */
#include "ui/controls/df_slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/input/key_code.h"
#include "engine/math/mathf.h"
#include "engine/math/plane.h"
#include "engine/reflection.h"
#include "engine/transform.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_number_extensions.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/render_options.h"

dfAtlas* dfSlider::get_Atlas() { return dfSprite::AtlasOrDefault(*this, atlas_); }

void dfSlider::set_Atlas(dfAtlas* value) { dfSprite::StoreAtlas(*this, atlas_, value); }

void dfSlider::set_BackgroundSprite(std::string value) {
  if (value == backgroundSprite_) return;
  backgroundSprite_ = std::move(value);
  Invalidate();
}

void dfSlider::set_Orientation(dfOrientation value) {
  if (value == orientation_) return;
  orientation_ = value;
  Invalidate();
  placeIndicators(rawValue_);
}

void dfSlider::set_Value(float value) {
  value = dfNumberExtensions::RoundToNearest(value, stepSize_);
  // Clamping comes after rounding so that the limits win over the step grid: with step 3 and a
  // maximum of 10, 11 rounds to 12 and is stored as 10. If the maximum lies below the minimum, the
  // outer max yields the minimum.
  value = std::max(minValue_, std::min(maxValue_, value));
  if (engine::Mathf::Approximately(value, rawValue_)) return;
  rawValue_ = value;
  OnValueChanged();
}

void dfSlider::set_MinValue(float value) {
  if (value == minValue_) return;
  minValue_ = value;
  const dfLivenessGuard guard(this);
  // The new limit is already stored, so set_Value clamps against it. It may run handlers that
  // destroy the slider, hence the guard taken before the call.
  if (rawValue_ < value) set_Value(value);
  if (!guard) return;
  Invalidate();
  // Needed even when the value stays, since the fraction depends on the limits: 5 in 0..10 sits at
  // 0.5, but in 4..10 at about 0.17.
  placeIndicators(rawValue_);
}

void dfSlider::set_MaxValue(float value) {
  if (value == maxValue_) return;
  maxValue_ = value;
  const dfLivenessGuard guard(this);
  if (rawValue_ > value) set_Value(value);
  if (!guard) return;
  Invalidate();
  placeIndicators(rawValue_);
}

void dfSlider::set_StepSize(float value) {
  value = std::max(0.0f, value);
  if (value == stepSize_) return;
  stepSize_ = value;
  Invalidate();
  // Flooring first makes the result differ from plain rounding: 8 with a new step of 5 becomes 5,
  // where set_Value alone would give 10. This call comes last because its handlers may destroy the
  // slider.
  set_Value(dfNumberExtensions::Quantize(rawValue_, value));
}

void dfSlider::set_KeyIncrement(float value) {
  value = std::max(0.0f, value);
  if (value == keyIncrement_) return;
  keyIncrement_ = value;
  Invalidate();
}

void dfSlider::set_Thumb(dfControl* value) {
  if (value == thumb_.get()) return;
  thumb_ = value;
  Invalidate();
  placeIndicators(rawValue_);
}

void dfSlider::set_Progress(dfControl* value) {
  if (value == progress_.get()) return;
  progress_ = value;
  Invalidate();
  placeIndicators(rawValue_);
}

void dfSlider::set_FillMode(dfFillMode value) {
  if (value == fillMode_) return;
  fillMode_ = value;
  Invalidate();
}

void dfSlider::set_ProgressInset(const engine::RectOffset& value) {
  if (value == progressInset_) return;
  progressInset_ = value;
  placeIndicators(rawValue_);
  Invalidate();
}

void dfSlider::set_ThumbOffset(engine::Vector2 value) {
  if (!(engine::Vector2::Distance(value, thumbOffset_) > engine::Mathf::Epsilon)) return;
  thumbOffset_ = value;
  placeIndicators(rawValue_);
}

void dfSlider::set_RightToLeft(bool value) {
  if (value == rightToLeft_) return;
  rightToLeft_ = value;
  placeIndicators(rawValue_);
}

bool dfSlider::get_CanFocus() const {
  if (get_IsEnabled() && get_IsVisible()) return true;
  return dfControl::get_CanFocus();
}

void dfSlider::Start() {
  dfControl::Start();
  placeIndicators(rawValue_);
}

void dfSlider::OnEnable() {
  if (get_Size().magnitude() < engine::Mathf::Epsilon) storeSizeUnchecked(engine::Vector2(100.0f, 25.0f));
  dfControl::OnEnable();
  placeIndicators(rawValue_);
}

void dfSlider::OnSizeChanged() {
  const dfLivenessGuard guard(this);
  dfControl::OnSizeChanged();
  if (!guard) return;
  placeIndicators(rawValue_);
}

void dfSlider::OnResolutionChanged(engine::Vector2 previous, engine::Vector2 current) {
  const dfLivenessGuard guard(this);
  dfControl::OnResolutionChanged(previous, current);
  if (!guard) return;
  placeIndicators(rawValue_);
  // The manager tells its controls one at a time, by render order and, where that is
  // equal (before the first render), in reverse hierarchy order: a thumb or fill outside
  // the slider, ahead of it, is told after it and has its place scaled once more. So the
  // indicators are placed again once all have been told, just before the GUI is drawn.
  dfGUIManager::RenderStarting.RemoveListener(placeBeforeRender_);
  // The event is shared by all managers, so the handler waits for this slider's own and then
  // removes itself. Since the previous token is dropped before adding, two resolution changes
  // without a render between them leave one listener, not two.
  placeBeforeRender_ = dfGUIManager::RenderStarting.AddListener(this, [this](dfGUIManager* manager) {
    if (manager != GetManager()) return;
    dfGUIManager::RenderStarting.RemoveListener(placeBeforeRender_);
    placeIndicators(rawValue_);
  });
}

void dfSlider::OnValueChanged() {
  const dfLivenessGuard guard(this);
  Invalidate();
  placeIndicators(rawValue_);
  const engine::Value args[] = {engine::Value(this), engine::Value(rawValue_)};
  SignalHierarchy(kValueChangedMessage, args);
  if (!guard) return;
  // Reads the value again instead of the one packed into args: if a message handler has set
  // another, listeners get the newer one.
  ValueChanged.Invoke(this, rawValue_);
}

void dfSlider::OnKeyDown(dfKeyEventArgs* args) {
  if (args->Used) return;
  // The keys toward the maximum and the minimum along the track.
  const bool vertical = orientation_ == dfOrientation::Vertical;
  engine::KeyCode up = vertical ? engine::KeyCode::UpArrow : engine::KeyCode::RightArrow;
  engine::KeyCode down = vertical ? engine::KeyCode::DownArrow : engine::KeyCode::LeftArrow;
  // Right-to-left mirrors only the horizontal track; a vertical one grows upward in either
  // setting, as in placeIndicators.
  if (!vertical && rightToLeft_) std::swap(up, down);
  const auto key = static_cast<engine::KeyCode>(args->KeyCode);
  if (key != up && key != down) {
    dfControl::OnKeyDown(args);
    return;
  }
  const dfLivenessGuard guard(this);
  set_Value(rawValue_ + (key == up ? keyIncrement_ : -keyIncrement_));
  if (!guard) return;
  args->Use();
}

void dfSlider::OnMouseWheel(dfMouseEventArgs* args) {
  // A wheel turned up moves a horizontal slider toward its minimum.
  const float sign = orientation_ == dfOrientation::Horizontal ? -1.0f : 1.0f;
  const dfLivenessGuard guard(this);
  set_Value(rawValue_ + sign * keyIncrement_ * args->WheelDelta);
  if (!guard) return;
  args->Use();
  const engine::Value values[] = {engine::Value::Lend(args)};
  Signal(Messages::MouseWheel, std::span<const engine::Value>(values));
  if (!guard) return;
  MouseWheel.Invoke(this, args);
}

void dfSlider::OnMouseMove(dfMouseEventArgs* args) {
  if (!dfMouseButtonsExtensions::IsSet(args->Buttons, dfMouseButtons::Left)) {
    dfControl::OnMouseMove(args);
    return;
  }
  TakePointerInput(Messages::MouseMove, MouseMove, args, valueAtPointer(*args));
}

void dfSlider::OnMouseDown(dfMouseEventArgs* args) {
  if (!dfMouseButtonsExtensions::IsSet(args->Buttons, dfMouseButtons::Left)) {
    dfControl::OnMouseDown(args);
    return;
  }
  const dfLivenessGuard guard(this);
  // Focus may run handlers that destroy the slider or move it, so the pointer is read against the
  // track only afterwards.
  Focus();
  if (!guard) return;
  TakePointerInput(Messages::MouseDown, MouseDown, args, valueAtPointer(*args));
}

void dfSlider::TakePointerInput(std::string_view message, dfMouseEvent& event, dfMouseEventArgs* args,
                                float value) {
  const dfLivenessGuard guard(this);
  set_Value(value);
  if (!guard) return;
  args->Use();
  const engine::Value values[] = {engine::Value(this), engine::Value::Lend(args)};
  Signal(message, std::span<const engine::Value>(values));
  // The event parameter refers to a member of this slider, so it is gone too if a message handler
  // destroyed the slider.
  if (!guard) return;
  event.Invoke(this, args);
}

void dfSlider::placeIndicators(float value) {
  dfControl* thumb = thumb_.get();
  dfControl* progress = progress_.get();
  // An empty range would make the fraction below divide by zero, so both indicators are hidden and
  // left where they are.
  if (engine::Mathf::Approximately(minValue_, maxValue_)) {
    if (thumb != nullptr) thumb->set_IsVisible(false);
    if (progress != nullptr) progress->set_IsVisible(false);
    return;
  }
  if (thumb != nullptr) thumb->set_IsVisible(true);
  if (progress != nullptr) progress->set_IsVisible(true);
  const float fraction = (value - minValue_) / (maxValue_ - minValue_);
  const bool vertical = orientation_ == dfOrientation::Vertical;
  if (thumb != nullptr) {
    const std::array<engine::Vector3, 2> ends = trackEndPoints(true);
    // The ends run left to right or top to bottom. A vertical or right-to-left slider has its
    // minimum at the second end, so the distance is taken backwards from there: a fraction of 0.25
    // on a track 4 units long puts the thumb 1 unit from ends[1], before the offset.
    const engine::Vector3 track = ends[1] - ends[0];
    const float distance = track.magnitude() * fraction;
    const engine::Vector3 offset = engine::Vector3(thumbOffset_.x, thumbOffset_.y, 0.0f) * PixelsToUnits();
    // Vertical sliders grow upward from the bottom end.
    const engine::Vector3 position = vertical || rightToLeft_ ? ends[1] - track.normalized() * distance + offset
                                                              : ends[0] + track.normalized() * distance + offset;
    thumb->set_Pivot(dfPivotPoint::MiddleCenter);
    thumb->transform()->set_position(position);
  }
  if (progress != nullptr) {
    const engine::RectOffset& inset = progressInset_;
    engine::Vector3 relative(static_cast<float>(inset.left), static_cast<float>(inset.top), 0.0f);
    engine::Vector2 size = get_Size() - engine::Vector2(static_cast<float>(inset.horizontal()),
                                                        static_cast<float>(inset.vertical()));
    auto* sprite = dynamic_cast<dfSprite*>(progress);
    // Fill mode needs a sprite, which keeps the full inset size and is cropped by its fill amount.
    // Any other control, or Stretch mode, is resized instead.
    if (sprite != nullptr && fillMode_ == dfFillMode::Fill) {
      sprite->set_FillAmount(fraction);
      sprite->set_FillDirection(vertical ? dfFillDirection::Vertical : dfFillDirection::Horizontal);
      // Inverting keeps the bottom edge of a vertical fill, or the right edge of a right-to-left
      // one, in place while the opposite edge is cut.
      sprite->set_InvertFill(rightToLeft_ || vertical);
    } else if (vertical) {
      size.y = fraction * get_Height() - static_cast<float>(inset.vertical());
      // Relative y counts from the slider's top, so the remaining height goes above the fill:
      // height 200, fraction 0.25 and no inset give size 50 at y 150.
      relative.y = get_Height() - size.y;
    } else {
      size.x = fraction * get_Width() - static_cast<float>(inset.horizontal());
    }
    progress->set_Size(size);
    progress->set_RelativePosition(relative);
  }
}

std::array<engine::Vector3, 2> dfSlider::trackEndPoints(bool convertToWorld) {
  // For a 200 by 20 slider whose corner is at (-100, 10) from the pivot, the horizontal ends are
  // (-100, 0) and (100, 0). Right-to-left does not change their order; callers must handle it.
  const engine::Vector3 o = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size());
  engine::Vector3 start;
  engine::Vector3 end;
  if (orientation_ == dfOrientation::Horizontal) {
    start = engine::Vector3(o.x, o.y - get_Height() * 0.5f, 0.0f);
    end = start + engine::Vector3(get_Width(), 0.0f, 0.0f);
  } else {
    start = engine::Vector3(o.x + get_Width() * 0.5f, o.y, 0.0f);
    end = start - engine::Vector3(0.0f, get_Height(), 0.0f);
  }
  if (convertToWorld) {
    const float p = PixelsToUnits();
    const engine::Matrix4x4 m = transform()->localToWorldMatrix();
    start = m.MultiplyPoint(start * p);
    end = m.MultiplyPoint(end * p);
  }
  return {start, end};
}

float dfSlider::valueAtPointer(const dfMouseEventArgs& args) {
  std::array<engine::Vector3, 2> ends = trackEndPoints(true);
  // From here on ends[0] is the minimum's end, so the distance from it grows with the value.
  if (orientation_ == dfOrientation::Vertical || rightToLeft_) std::swap(ends[0], ends[1]);
  const engine::Plane plane(transform()->TransformDirection(engine::Vector3::back), ends[0]);
  float distance = 0.0f;
  if (!plane.Raycast(args.Ray, distance)) return rawValue_;
  const engine::Vector3 onTrack = nearestPointOnTrack(ends[0], ends[1], args.Ray.GetPoint(distance), true);
  const float fraction = engine::Vector3::Distance(onTrack, ends[0]) / engine::Vector3::Distance(ends[1], ends[0]);
  return minValue_ + fraction * (maxValue_ - minValue_);
}

engine::Vector3 dfSlider::nearestPointOnTrack(const engine::Vector3& start, const engine::Vector3& end,
                                              const engine::Vector3& test, bool clamp) {
  const engine::Vector3 direction = (end - start).normalized();
  const float length = (end - start).magnitude();
  // Signed distance of the test point along the unit direction. On a track from (0, 0) to (10, 0),
  // the point (4, 3) gives 4 and lands on (4, 0), while (12, 3) gives 12 and is clamped to the
  // end.
  const float along = engine::Vector3::Dot(direction, test - start);
  if (clamp) {
    if (along < 0.0f) return start;
    if (along > length) return end;
  }
  return start + direction * along;
}

void dfSlider::OnRebuildRenderData() {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr) return;
  renderData_->Material = atlas->get_Material();
  drawTrackSprite();
}

void dfSlider::drawTrackSprite() {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr) return;
  const dfAtlasItem* sprite = atlas->get_Item(backgroundSprite_);
  if (sprite == nullptr) return;
  RenderOptions options;
  // get_Atlas above has stored whatever it returned in atlas_, so this is the atlas the sprite was
  // found in.
  options.atlas = atlas_.get();
  options.spriteInfo = sprite;
  options.color = ApplyOpacity(get_IsEnabled() ? get_Color() : get_DisabledColor());
  options.pixelsToUnits = PixelsToUnits();
  options.size = get_Size();
  options.offset = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size());
  dfSlicedSprite::renderPlainOrSliced(*renderData_, options);
}

ENGINE_REFLECT(dfSlider, dfControl) {
  r.Event("ValueChanged", &dfSlider::ValueChanged);
  r.Property("Value", &dfSlider::get_Value, &dfSlider::set_Value);
  r.Property("MinValue", &dfSlider::get_MinValue, &dfSlider::set_MinValue);
  r.Property("MaxValue", &dfSlider::get_MaxValue, &dfSlider::set_MaxValue);
  r.Property("StepSize", &dfSlider::get_StepSize, &dfSlider::set_StepSize);
  r.Property("KeyIncrement", &dfSlider::get_KeyIncrement, &dfSlider::set_KeyIncrement);
  r.Property("Orientation", &dfSlider::get_Orientation, &dfSlider::set_Orientation);
  r.Property("RightToLeft", &dfSlider::get_RightToLeft, &dfSlider::set_RightToLeft);
}

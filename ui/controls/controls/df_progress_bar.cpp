/*
 * Draws a background with a progress sprite over it, sized or filled by where the value lies
 * between its minimum and maximum, and lets the user change that value when actAsSlider_ is set.
 * Wheel, pointer and arrow keys all go through set_Value, which limits the value and hands a real
 * change to OnValueChanged for the redraw and the notifications. Handlers may destroy the bar
 * during those notifications, so the input methods hold a liveness guard and return at once when
 * it fails. Input is still passed on to dfControl afterwards, slider or not.
 */
#include "ui/controls/controls/df_progress_bar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/input/key_code.h"
#include "engine/math/mathf.h"
#include "engine/math/plane.h"
#include "engine/transform.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/render_options.h"

dfAtlas* dfProgressBar::get_Atlas() { return dfSprite::AtlasOrDefault(*this, atlas_); }

void dfProgressBar::set_Atlas(dfAtlas* value) { dfSprite::StoreAtlas(*this, atlas_, value); }

void dfProgressBar::set_BackgroundSprite(std::string value) {
  if (value == backgroundSprite_) return;
  backgroundSprite_ = std::move(value);
  if (dfAtlas* atlas = get_Atlas()) {
    const dfAtlasItem* sprite = atlas->get_Item(backgroundSprite_);
    const engine::Vector2 size = get_Size();
    // The sprite's own size is taken only while both dimensions are exactly zero, so a size set
    // earlier survives a change of sprite.
    if (sprite != nullptr && size.x == 0.0f && size.y == 0.0f) set_Size(sprite->sizeInPixels);
  }
  Invalidate();
}

void dfProgressBar::set_ProgressSprite(std::string value) {
  if (value == progressSprite_) return;
  progressSprite_ = std::move(value);
  Invalidate();
}

void dfProgressBar::set_ProgressColor(engine::Color32 value) {
  if (value == progressColor_) return;
  progressColor_ = value;
  Invalidate();
}

void dfProgressBar::set_Value(float value) {
  // The minimum is applied last and so wins if the bounds cross: with minimum 10 and maximum 5, a
  // value of 7 becomes 10. A change too small for Approximately is dropped, without redraw or
  // event.
  value = std::max(minValue_, std::min(maxValue_, value));
  if (engine::Mathf::Approximately(value, value_)) return;
  value_ = value;
  OnValueChanged();
}

void dfProgressBar::set_MinValue(float value) {
  if (value == minValue_) return;
  minValue_ = value;
  // The new bound is stored first because set_Value limits against it. Raising the minimum from 0
  // to 20 with the value at 5 moves the value to 20 and raises the change events; set_MaxValue
  // mirrors this.
  if (value_ < value) set_Value(value);
  Invalidate();
}

void dfProgressBar::set_MaxValue(float value) {
  if (value == maxValue_) return;
  maxValue_ = value;
  if (value_ > value) set_Value(value);
  Invalidate();
}

void dfProgressBar::set_FillMode(dfProgressFillMode value) {
  if (value == fillMode_) return;
  fillMode_ = value;
  Invalidate();
}

void dfProgressBar::set_Padding(engine::RectOffset value) {
  if (value == padding_) return;
  padding_ = value;
  Invalidate();
}

void dfProgressBar::OnValueChanged() {
  // The guard must exist before SignalHierarchy, whose receivers may destroy the bar; ValueChanged
  // and value_ are members and could not be read after that. Nothing is touched once Invoke
  // returns.
  const dfLivenessGuard guard(this);
  Invalidate();
  const engine::Value args[] = {engine::Value(this), engine::Value(value_)};
  SignalHierarchy(kValueChangedMessage, args);
  if (!guard) return;
  ValueChanged.Invoke(this, value_);
}

void dfProgressBar::OnMouseWheel(dfMouseEventArgs* args) {
  if (actAsSlider_) {
    const dfLivenessGuard guard(this);
    // The sign is flipped, so a positive wheel delta lowers the value. Rounding gives whole steps:
    // a delta of 2 moves two steps down, while 0.3 rounds to none, yet the event is still marked
    // used.
    const float notches = static_cast<float>(engine::Mathf::RoundToInt(-args->WheelDelta));
    set_Value(value_ + (maxValue_ - minValue_) * kStepFraction * notches);
    if (!guard) return;
    args->Use();
  }
  dfControl::OnMouseWheel(args);
}

void dfProgressBar::OnMouseMove(dfMouseEventArgs* args) {
  if (actAsSlider_ && dfMouseButtonsExtensions::IsSet(args->Buttons, dfMouseButtons::Left)) {
    const dfLivenessGuard guard(this);
    set_Value(getValueFromPointer(*args));
    if (!guard) return;
    args->Use();
  }
  dfControl::OnMouseMove(args);
}

void dfProgressBar::OnMouseDown(dfMouseEventArgs* args) {
  if (actAsSlider_ && dfMouseButtonsExtensions::IsSet(args->Buttons, dfMouseButtons::Left)) {
    const dfLivenessGuard guard(this);
    // Focus and set_Value can each run handlers, so the guard is checked after both and before
    // args is marked used.
    Focus();
    if (!guard) return;
    set_Value(getValueFromPointer(*args));
    if (!guard) return;
    args->Use();
  }
  dfControl::OnMouseDown(args);
}

void dfProgressBar::OnKeyDown(dfKeyEventArgs* args) {
  if (actAsSlider_) {
    const float step = (maxValue_ - minValue_) * kStepFraction;
    const dfLivenessGuard guard(this);
    if (args->KeyCode == static_cast<int>(engine::KeyCode::LeftArrow)) {
      set_Value(value_ - step);
      if (!guard) return;
      args->Use();
    } else if (args->KeyCode == static_cast<int>(engine::KeyCode::RightArrow)) {
      set_Value(value_ + step);
      if (!guard) return;
      args->Use();
    }
  }
  dfControl::OnKeyDown(args);
}

std::array<engine::Vector3, 2> dfProgressBar::getEndPoints(bool convertToWorld) {
  const engine::Vector3 o = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size());
  engine::Vector3 start(o.x + static_cast<float>(padding_.left), o.y - get_Height() * 0.5f, 0.0f);
  // The end lies width - right pixels past the start, not at the right padding edge.
  engine::Vector3 end = start + engine::Vector3(get_Width() - static_cast<float>(padding_.right), 0.0f, 0.0f);
  if (convertToWorld) {
    // The points are in pixels up to here; they are scaled to units before the matrix, which also
    // applies the control's rotation and scale.
    const float p = PixelsToUnits();
    const engine::Matrix4x4 m = transform()->localToWorldMatrix();
    start = m.MultiplyPoint(start * p);
    end = m.MultiplyPoint(end * p);
  }
  return {start, end};
}

float dfProgressBar::getValueFromPointer(const dfMouseEventArgs& args) {
  const std::array<engine::Vector3, 2> ends = getEndPoints(true);
  const engine::Plane plane(transform()->TransformDirection(engine::Vector3::back), ends[0]);
  float distance = 0.0f;
  // A ray that misses the plane returns the current value, so the caller's set_Value changes
  // nothing.
  if (!plane.Raycast(args.Ray, distance)) return value_;
  const engine::Vector3 hit = args.Ray.GetPoint(distance);
  const engine::Vector3 onTrack = ClosestPointOnLine(true, ends[0], ends[1], hit);
  // The share of the track between its start and the point nearest the hit becomes the same share
  // of the range: with a range of 20 to 120, a point a quarter of the way along gives 20 + 0.25 *
  // 100 = 45.
  const float lerp = engine::Vector3::Distance(ends[0], onTrack) / engine::Vector3::Distance(ends[0], ends[1]);
  return minValue_ + lerp * (maxValue_ - minValue_);
}

void dfProgressBar::OnRebuildRenderData() {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr) return;
  renderData_->Material = atlas->get_Material();
  const engine::Vector2 size = get_Size();
  const engine::Vector3 offset = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), size);
  if (const dfAtlasItem* background = atlas->get_Item(backgroundSprite_)) {
    const engine::Color32 color = ApplyOpacity(get_IsEnabled() ? get_Color() : get_DisabledColor());
    renderSprite(atlas, background, color, size, offset, 1.0f);
  }
  const dfAtlasItem* progress = atlas->get_Item(progressSprite_);
  if (progress == nullptr) return;
  // The top padding is negated because local y runs upwards from the upper left corner used as the
  // origin.
  const engine::Vector3 fillOffset =
      offset + engine::Vector3(static_cast<float>(padding_.left), -static_cast<float>(padding_.top), 0.0f);
  engine::Vector2 fillSize(size.x - static_cast<float>(padding_.horizontal()),
                           size.y - static_cast<float>(padding_.vertical()));
  // An empty range shows no progress rather than dividing by zero.
  const float range = maxValue_ - minValue_;
  const float ratio = range == 0.0f ? 0.0f : (value_ - minValue_) / range;
  float fillAmount = 1.0f;
  // Fill keeps the sprite at full size and passes the ratio on as the fill amount; otherwise the
  // width itself shrinks. With 180 pixels inside the padding, a ratio of 0.25 gives 45; a ratio of
  // 0.1 gives 18, which a border total of 24 raises to 24. That minimum width remains even at a
  // ratio of 0.
  if (fillMode_ == dfProgressFillMode::Fill) {
    fillAmount = ratio;
  } else {
    // Stretched to the value, never narrower than the sprite's border.
    fillSize.x = std::max(static_cast<float>(progress->border.horizontal()), ratio * fillSize.x);
  }
  const engine::Color32 color = ApplyOpacity(get_IsEnabled() ? progressColor_ : get_DisabledColor());
  renderSprite(atlas, progress, color, fillSize, fillOffset, fillAmount);
}

void dfProgressBar::renderSprite(dfAtlas* atlas, const dfAtlasItem* sprite, engine::Color32 color,
                                 engine::Vector2 size, engine::Vector3 offset, float fillAmount) {
  RenderOptions options;
  options.atlas = atlas;
  options.spriteInfo = sprite;
  options.color = color;
  options.pixelsToUnits = PixelsToUnits();
  options.size = size;
  options.fillAmount = fillAmount;
  options.offset = offset;
  // Only a sprite with no border on either axis is drawn as a plain sprite; a border on one axis
  // is enough to need slicing.
  const bool plain = sprite->border.horizontal() == 0 && sprite->border.vertical() == 0;
  if (plain) {
    dfSprite::renderSprite(*renderData_, options);
  } else {
    dfSlicedSprite::renderSprite(*renderData_, options);
  }
}

/*
 * Keeps a number inside a range and mirrors it in the thumb's size and place. Pointer, wheel, key
 * and step button input ends in set_Value, which clamps through adjustValue, notifies through
 * OnValueChanged if the result differs, then lays out the thumb. Listeners may destroy the
 * scrollbar on the way, so the input handlers test a dfLivenessGuard before touching members
 * again. Step button listeners are attached on enable and removed on disable, and subscribedInc_
 * and subscribedDec_ record which buttons carry them.
 */
#include "ui/controls/df_scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/math/mathf.h"
#include "engine/math/plane.h"
#include "engine/physics/box_collider.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_number_extensions.h"
#include "ui/core/df_pivot_point.h"

using engine::Vector2;
using engine::Vector3;

namespace {

bool LeftHeld(const dfMouseEventArgs* args) {
  return dfMouseButtonsExtensions::IsSet(args->Buttons, dfMouseButtons::Left);
}

}  // namespace

// [value] ------------------------------------------------------------------------------

float dfScrollbar::adjustValue(float value) const {
  // The page is taken off the range: min 0, max 100 and scroll size 10 give an upper limit of 90.
  // A page larger than the range, or a maximum below the minimum, leaves only the minimum.
  const float upper = minValue_ + std::max(0.0f, std::max(0.0f, maxValue_ - minValue_) - scrollSize_);
  const float clamped = std::max(std::min(value, upper), minValue_);
  return dfNumberExtensions::Quantize(clamped, stepSize_);
}

void dfScrollbar::set_Value(float value) {
  const float adjusted = adjustValue(value);
  // The value is stored before listeners run, so a listener that sets the same value again causes
  // no further notification.
  if (!engine::Mathf::Approximately(adjusted, value_)) {
    value_ = adjusted;
    const dfLivenessGuard guard(this);
    OnValueChanged();
    if (!guard) return;
  }
  // Runs even when the value stayed the same, because the range and scroll size setters come
  // through here and change the thumb's length.
  updateThumb(value_);
  updateAutoHide();
}

void dfScrollbar::OnValueChanged() {
  updateAutoHide();
  Invalidate();
  const dfLivenessGuard guard(this);
  const engine::Value args[] = {engine::Value(this), engine::Value(value_)};
  SignalHierarchy(kValueChangedMessage, args);
  if (!guard) return;
  // value_ is read again here, so a change made by a receiver of the message above is what these
  // listeners get.
  ValueChanged.Invoke(this, value_);
}

void dfScrollbar::set_MinValue(float value) {
  if (value == minValue_) return;
  minValue_ = value;
  // Assigning the value again pulls it into the new range: raising the minimum from 0 to 20 moves
  // a value of 5 to 20 and notifies listeners.
  set_Value(value_);
  Invalidate();
  updateAutoHide();
}

void dfScrollbar::set_MaxValue(float value) {
  if (value == maxValue_) return;
  maxValue_ = value;
  set_Value(value_);
  Invalidate();
  updateAutoHide();
}

void dfScrollbar::set_ScrollSize(float value) {
  value = std::max(0.0f, value);
  if (value == scrollSize_) return;
  scrollSize_ = value;
  // A larger page lowers the upper limit: in a range of 0 to 100, growing it from 10 to 30 moves a
  // value of 90 to 70.
  set_Value(value_);
  Invalidate();
  updateAutoHide();
}

void dfScrollbar::set_StepSize(float value) {
  value = std::max(0.0f, value);
  if (value == stepSize_) return;
  stepSize_ = value;
  set_Value(value_);
  Invalidate();
}

void dfScrollbar::set_IncrementAmount(float value) {
  value = std::max(0.0f, value);
  if (engine::Mathf::Approximately(value, increment_)) return;
  increment_ = value;
}

// [parts] ------------------------------------------------------------------------------

dfAtlas* dfScrollbar::get_Atlas() { return dfSprite::AtlasOrDefault(*this, atlas_); }

void dfScrollbar::set_Atlas(dfAtlas* value) { dfSprite::StoreAtlas(*this, atlas_, value); }

void dfScrollbar::set_Orientation(dfControlOrientation value) {
  if (value == orientation_) return;
  orientation_ = value;
  Invalidate();
}

void dfScrollbar::set_Thumb(dfControl* value) {
  if (value == thumb_.get()) return;
  thumb_ = value;
  Invalidate();
}

void dfScrollbar::set_Track(dfControl* value) {
  if (value == track_.get()) return;
  track_ = value;
  Invalidate();
}

void dfScrollbar::set_IncButton(dfControl* value) {
  if (value == incButton_.get()) return;
  // The old button must lose its handlers while subscribedInc_ still names it, because unsubscribe
  // compares against that reference. Clearing it lets subscribeButtons accept the new button.
  unsubscribe(subscribedInc_.get());
  subscribedInc_.reset();
  incButton_ = value;
  subscribeButtons();
  Invalidate();
}

void dfScrollbar::set_DecButton(dfControl* value) {
  if (value == decButton_.get()) return;
  unsubscribe(subscribedDec_.get());
  subscribedDec_.reset();
  decButton_ = value;
  subscribeButtons();
  Invalidate();
}

void dfScrollbar::set_ThumbPadding(engine::RectOffset& value) {
  if (orientation_ == dfControlOrientation::Vertical) {
    value.left = value.right = 0;
  } else {
    value.top = value.bottom = 0;
  }
  if (value == thumbPadding_) return;
  thumbPadding_ = value;
  updateThumb(value_);
}

void dfScrollbar::set_AutoHide(bool value) {
  if (value == autoHide_) return;
  autoHide_ = value;
  Invalidate();
  updateAutoHide();
}

// [layout] -----------------------------------------------------------------------------

void dfScrollbar::updateAutoHide() {
  if (!autoHide_ || !engine::Application::isPlaying()) return;
  // Both sides are rounded up to whole units: page 99.2 and range 99.8 both become 100 and hide
  // the bar, while page 100 and range 100.3 show it.
  if (std::ceil(scrollSize_) < std::ceil(maxValue_ - minValue_)) {
    Show();
  } else {
    Hide();
  }
}

void dfScrollbar::updateThumb(float value) {
  dfControl* thumb = thumb_.get();
  dfControl* track = track_.get();
  if (get_Controls().Count() == 0 || thumb == nullptr || track == nullptr || !get_IsVisible()) return;
  const float range = maxValue_ - minValue_;
  // With nothing to scroll the thumb is hidden. The check also keeps both divisors below, range
  // and range - scrollSize_, above zero.
  if (range <= 0.0f || range <= scrollSize_) {
    thumb->set_IsVisible(false);
    return;
  }
  thumb->set_IsVisible(true);
  const bool vertical = orientation_ == dfControlOrientation::Vertical;
  const float length = vertical ? track->get_Height() : track->get_Width();
  const Vector2 thumbMinimum = thumb->get_MinimumSize();
  // The thumb covers the page's share of the track, but no less than its own minimum: track 200,
  // range 100 and page 20 give 40.
  const float size = std::max(length * scrollSize_ / range, vertical ? thumbMinimum.y : thumbMinimum.x);
  // Padding shrinks only the visible thumb, not the size used for travel: 2 at both ends turns 40
  // into 36, placed 2 in from the start.
  if (vertical) {
    thumb->set_Size(Vector2(thumb->get_Width(), size - static_cast<float>(thumbPadding_.vertical())));
  } else {
    thumb->set_Size(Vector2(size - static_cast<float>(thumbPadding_.horizontal()), thumb->get_Height()));
  }
  const Vector3 offset = vertical ? Vector3((track->get_Width() - thumb->get_Width()) * 0.5f,
                                            static_cast<float>(thumbPadding_.top), 0.0f)
                                  : Vector3(static_cast<float>(thumbPadding_.left),
                                            (track->get_Height() - thumb->get_Height()) * 0.5f, 0.0f);
  // The free track length is spread over the reachable values. With the numbers above and minimum
  // 0, value 40 gives 160 * 40 / 80 = 80, and the top value 80 gives 160, the end of the track.
  const float travel = (length - size) * (value - minValue_) / (range - scrollSize_);
  const Vector3 direction = vertical ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
  // A thumb parented to the scrollbar needs the track's own position added; otherwise the offset
  // alone is used, which suits a thumb inside the track.
  if (thumb->get_Parent() == this) {
    thumb->set_RelativePosition(track->get_RelativePosition() + offset + direction * travel);
  } else {
    thumb->set_RelativePosition(direction * travel + offset);
  }
}

engine::Vector2 dfScrollbar::CalculateMinimumSize() {
  // Lengths add up along the axis and the widest part sets the other dimension: vertical buttons
  // of 16 by 16 and a thumb of 12 by 20 give 16 by 52. The track is not counted.
  Vector2 sizes[3];
  dfControl* parts[3] = {decButton_.get(), incButton_.get(), thumb_.get()};
  for (int i = 0; i < 3; ++i) sizes[i] = parts[i] != nullptr ? parts[i]->CalculateMinimumSize() : Vector2();
  Vector2 result;
  if (orientation_ == dfControlOrientation::Vertical) {
    result = Vector2(std::max({sizes[0].x, sizes[1].x, sizes[2].x}), sizes[0].y + sizes[1].y + sizes[2].y);
  } else {
    result = Vector2(sizes[0].x + sizes[1].x + sizes[2].x, std::max({sizes[0].y, sizes[1].y, sizes[2].y}));
  }
  const Vector2 base = dfControl::CalculateMinimumSize();
  return Vector2(std::max(result.x, base.x), std::max(result.y, base.y));
}

void dfScrollbar::OnRebuildRenderData() {
  // The thumb is laid out again here, which is how setters that only call Invalidate reach it.
  updateThumb(value_);
  dfControl::OnRebuildRenderData();
}

void dfScrollbar::OnSizeChanged() {
  const dfLivenessGuard guard(this);
  dfControl::OnSizeChanged();
  if (!guard) return;
  updateThumb(value_);
}

bool dfScrollbar::get_CanFocus() const {
  if (get_IsEnabled() && get_IsVisible()) return true;
  return dfControl::get_CanFocus();
}

// [pointer] ----------------------------------------------------------------------------

float dfScrollbar::getValueFromMouseEvent(dfMouseEventArgs* args) {
  dfControl* track = track_.get();
  if (track == nullptr) return value_;
  const auto& corners = track->GetCorners();
  const Vector3 start = corners[0];
  const Vector3 end = orientation_ == dfControlOrientation::Vertical ? corners[2] : corners[1];
  const engine::Plane plane(transform()->TransformDirection(Vector3(0.0f, 0.0f, -1.0f)), start);
  float distance = 0.0f;
  if (!plane.Raycast(args->Ray, distance)) return value_;
  Vector3 hit = args->Ray.origin() + args->Ray.direction() * distance;
  // During a thumb drag the hit is moved from the grabbed spot to the thumb's centre, as recorded
  // by OnMouseDown.
  if (args->get_Source() == thumb_.get()) hit = hit + thumbMouseOffset_;
  const Vector3 closest = ClosestPointOnLine(true, start, end, hit);
  const float length = (end - start).magnitude();
  if (length <= 0.0f) return value_;
  // The share of the track maps to the whole range, not just its reachable part: a quarter of the
  // way along 0 to 100 gives 25.
  return minValue_ + ((closest - start).magnitude() / length) * (maxValue_ - minValue_);
}

void dfScrollbar::updateFromTrackClick(dfMouseEventArgs* args) {
  const float p = getValueFromMouseEvent(args);
  // A click pages toward the pointer and does nothing inside the current page. With value 40 and
  // page 20, clicks at 75, 30 and 50 lead to 60, 20 and 40.
  if (p > value_ + scrollSize_) {
    set_Value(value_ + scrollSize_);
  } else if (p < value_) {
    set_Value(value_ - scrollSize_);
  }
}

void dfScrollbar::handled(std::string_view message, dfMouseEventArgs* args) {
  // Marked first, so receivers of the message see the event as used. Signal stays last, so no
  // guard is needed after it.
  args->Use();
  const engine::Value values[] = {engine::Value(this), engine::Value::Lend(args)};
  Signal(message, std::span<const engine::Value>(values));
}

bool dfScrollbar::isStepButton(const dfControl* control) const {
  // An unset button reference is null too, so without the null test an event without a source
  // would match it.
  return control != nullptr && (control == incButton_.get() || control == decButton_.get());
}

void dfScrollbar::OnMouseDown(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  if (LeftHeld(args)) {
    // Focus is taken before the source is examined, so a left press on a step button focuses the
    // scrollbar too.
    Focus();
    if (!guard) return;
  }
  dfControl* source = args->get_Source();
  if (isStepButton(source)) return;
  const bool onThumb = source != nullptr && source == thumb_.get();
  const bool onTrack = source != nullptr && source == track_.get();
  if ((!onThumb && !onTrack) || !LeftHeld(args)) {
    dfControl::OnMouseDown(args);
    return;
  }
  if (onThumb) {
    dfControl* thumb = thumb_.get();
    engine::RaycastHit hit;
    if (engine::BoxCollider* collider = thumb->get_Collider();
        collider != nullptr && collider->Raycast(args->Ray, hit, kThumbRayLength)) {
      // The gap from the hit point to the thumb's centre keeps the grabbed spot under the pointer;
      // without it the thumb would jump when the drag starts.
      const Vector3 centre = thumb->transform()->position() +
                             dfPivotPointExtensions::TransformToCenter(thumb->get_Pivot(), thumb->get_Size()) *
                                 thumb->PixelsToUnits();
      thumbMouseOffset_ = centre - hit.point;
    }
  } else {
    updateFromTrackClick(args);
    if (!guard) return;
  }
  handled(Messages::MouseDown, args);
}

void dfScrollbar::OnMouseMove(dfMouseEventArgs* args) {
  dfControl* source = args->get_Source();
  if (isStepButton(source)) return;
  const bool onPart = source != nullptr && (source == thumb_.get() || source == track_.get());
  if (!onPart || !LeftHeld(args)) {
    dfControl::OnMouseMove(args);
    return;
  }
  const dfLivenessGuard guard(this);
  // The pointer stands for the thumb's centre but the value for its start, so half a page is
  // subtracted: position 50 with page 20 gives 40.
  set_Value(std::max(minValue_, getValueFromMouseEvent(args) - scrollSize_ * 0.5f));
  if (!guard) return;
  handled(Messages::MouseMove, args);
}

void dfScrollbar::OnMouseHover(dfMouseEventArgs* args) {
  dfControl* source = args->get_Source();
  if (isStepButton(source) || (source != nullptr && source == thumb_.get())) return;
  // Holding the left button on the track keeps paging until the page reaches the pointer, where
  // updateFromTrackClick changes nothing.
  if (source != nullptr && source == track_.get() && LeftHeld(args)) {
    const dfLivenessGuard guard(this);
    updateFromTrackClick(args);
    if (!guard) return;
    handled(Messages::MouseHover, args);
    return;
  }
  dfControl::OnMouseHover(args);
}

void dfScrollbar::OnMouseWheel(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  // A positive delta lowers the value: increment 5 and delta 2 take 50 to 40.
  set_Value(value_ - increment_ * args->WheelDelta);
  if (!guard) return;
  handled(Messages::MouseWheel, args);
}

void dfScrollbar::OnKeyDown(dfKeyEventArgs* args) {
  const bool vertical = orientation_ == dfControlOrientation::Vertical;
  const int lower = vertical ? kKeyUp : kKeyLeft;
  const int raise = vertical ? kKeyDown : kKeyRight;
  if (args->KeyCode == lower || args->KeyCode == raise) {
    set_Value(value_ + (args->KeyCode == raise ? increment_ : -increment_));
    args->Use();
    return;
  }
  dfControl::OnKeyDown(args);
}

// [step buttons] -----------------------------------------------------------------------

void dfScrollbar::step(dfMouseEventArgs* args, float direction) {
  if (!LeftHeld(args)) return;
  // The timer restarts before set_Value, whose listeners may destroy the scrollbar; afterwards
  // only args is used.
  repeatTimer_ = repeatInterval_;
  set_Value(value_ + direction * increment_);
  args->Use();
}

void dfScrollbar::incPressed(dfControl*, dfMouseEventArgs* args) { step(args, 1.0f); }
void dfScrollbar::decPressed(dfControl*, dfMouseEventArgs* args) { step(args, -1.0f); }
void dfScrollbar::incHeld(dfControl*, dfMouseEventArgs* args) {
  // Each step restarts the timer, so a held button repeats no faster than once per
  // repeatInterval_, 0.3 seconds by default.
  if (repeatTimer_ <= 0.0f) step(args, 1.0f);
}
void dfScrollbar::decHeld(dfControl*, dfMouseEventArgs* args) {
  if (repeatTimer_ <= 0.0f) step(args, -1.0f);
}

void dfScrollbar::subscribe(dfControl* button) {
  // The role is read from incButton_, so the setter must store the new button before subscribing.
  if (button == incButton_.get()) {
    button->MouseDown.AddListener(this, &dfScrollbar::incPressed);
    button->MouseHover.AddListener(this, &dfScrollbar::incHeld);
  } else {
    button->MouseDown.AddListener(this, &dfScrollbar::decPressed);
    button->MouseHover.AddListener(this, &dfScrollbar::decHeld);
  }
}

void dfScrollbar::unsubscribe(dfControl* button) {
  if (button == nullptr) return;
  // Matching uses the recorded buttons, since incButton_ and decButton_ may already name others.
  // Two separate tests cover one control recorded in both roles.
  if (button == subscribedInc_.get()) {
    button->MouseDown.RemoveListener(this, &dfScrollbar::incPressed);
    button->MouseHover.RemoveListener(this, &dfScrollbar::incHeld);
  }
  if (button == subscribedDec_.get()) {
    button->MouseDown.RemoveListener(this, &dfScrollbar::decPressed);
    button->MouseHover.RemoveListener(this, &dfScrollbar::decHeld);
  }
}

void dfScrollbar::subscribeButtons() {
  // A button assigned while the scrollbar is disabled gets its handlers later, from OnEnable.
  if (!engine::Application::isPlaying() || !isActiveAndEnabled()) return;
  if (dfControl* inc = incButton_.get(); inc != nullptr && !subscribedInc_) {
    subscribe(inc);
    subscribedInc_ = inc;
  }
  // A control that is also the increment button is skipped, since subscribe would give it the
  // increment handlers again.
  if (dfControl* dec = decButton_.get(); dec != nullptr && !subscribedDec_ && dec != incButton_.get()) {
    subscribe(dec);
    subscribedDec_ = dec;
  }
}

void dfScrollbar::unsubscribeButtons() {
  // Both removals come before the resets, because unsubscribe compares with both references. A
  // second call, from OnDestroy after OnDisable, finds null and does nothing.
  unsubscribe(subscribedInc_.get());
  unsubscribe(subscribedDec_.get());
  subscribedInc_.reset();
  subscribedDec_.reset();
}

// [lifecycle] --------------------------------------------------------------------------

void dfScrollbar::Start() {
  dfControl::Start();
  subscribeButtons();
}

void dfScrollbar::OnEnable() {
  dfControl::OnEnable();
  subscribeButtons();
}

void dfScrollbar::Update() {
  dfControl::Update();
  if (repeatTimer_ > 0.0f) repeatTimer_ -= engine::Time::deltaTime();
}

void dfScrollbar::OnDisable() {
  dfControl::OnDisable();
  unsubscribeButtons();
}

void dfScrollbar::OnDestroy() {
  dfControl::OnDestroy();
  unsubscribeButtons();
}

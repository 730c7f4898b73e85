/*
 * Measures how far the line between the first two touches turns with each notification. The first
 * notification only arms the gesture; later ones add up small twists until they reach the minimum
 * angle, and from then on each accepted step is reported by itself. OnMultiTouchEnd closes the
 * gesture, and the next touch notification arms it again.
 */
#include "ui/controls/gestures/df_rotate_gesture.h"

#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/time.h"
#include "engine/value.h"
#include "ui/controls/gestures/df_pan_gesture.h"
#include "ui/core/df_control.h"
#include "ui/controls/gestures/df_gesture_report.h"

ENGINE_REFLECT(dfRotateGesture, engine::Behaviour) {
  r.Event("RotateStart", &dfRotateGesture::RotateStart);
  r.Event("RotateMove", &dfRotateGesture::RotateMove);
  r.Event("RotateEnd", &dfRotateGesture::RotateEnd);
  r.Method("OnMultiTouch", &dfRotateGesture::OnMultiTouch);
  r.Method("OnMultiTouchEnd", &dfRotateGesture::OnMultiTouchEnd);
}

using engine::Vector2;

namespace {
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
constexpr int kStationaryPhase = 2;
}  // namespace

// The cross product over the dot product gives a signed angle from -180 to 180: from (1, 0) to (0,
// 1) is 90.
float dfRotateGesture::SignedAngle(Vector2 u, Vector2 v) {
  return std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y) * 57.29578f;
}

float dfRotateGesture::GetAngleDelta(const std::vector<dfTouchInfo>& touches) {
  if (touches.size() < 2) return 0.0f;
  const dfTouchInfo& t0 = touches[0];
  const dfTouchInfo& t1 = touches[1];
  // Both fingers moved alike: a translation, not a twist.
  if (Vector2::Distance(t0.get_DeltaPosition(), t1.get_DeltaPosition()) <= kSmallest) return 0.0f;
  const float frame = engine::Time::deltaTime();
  // Scales each movement to the length of this frame, so that subtracting it below rebuilds where
  // the finger was one frame ago.
  const Vector2 d0 = t0.get_DeltaPosition() * (frame / t0.get_DeltaTime());
  const Vector2 d1 = t1.get_DeltaPosition() * (frame / t1.get_DeltaTime());
  const Vector2 u = ((t0.get_Position() - d0) - (t1.get_Position() - d1)).normalized();
  const Vector2 v = (t0.get_Position() - t1.get_Position()).normalized();
  // With one finger resting at (0, 0) and the other going from (100, 0) to (100, 10), the line
  // turns by about 5.7 degrees, which the resting finger halves to about 2.9.
  float angle = SignedAngle(u, v);
  // A NaN must not get out: comparisons with it are false, so it would slip past both step limits
  // in OnMultiTouch and be reported.
  if (std::isnan(angle)) return 0.0f;
  if (t0.get_Phase() == kStationaryPhase || t1.get_Phase() == kStationaryPhase) angle *= 0.5f;
  return angle;
}

void dfRotateGesture::report(dfGestureEventHandler<dfRotateGesture>& event, const char* message) {
  dfReportGesture(this, event, message);
}

void dfRotateGesture::OnMultiTouch(dfControl*, dfTouchEventArgs* args) {
  const std::vector<dfTouchInfo>& touches = args->get_Touches();
  if (state_ == dfGestureState::None || state_ == dfGestureState::Cancelled || state_ == dfGestureState::Ended) {
    state_ = dfGestureState::Possible;
    accumulatedAngle_ = 0.0f;
    return;
  }
  if (state_ == dfGestureState::Possible) {
    if (!IsRotating(touches)) return;
    const float a = GetAngleDelta(touches);
    // Twists are summed with their sign, so turning back cancels. Steps of 4, 4 and 3 begin the
    // gesture at the third, and RotateStart carries all 11 degrees.
    if (std::fabs(a + accumulatedAngle_) < minimumAngle_) {
      accumulatedAngle_ += a;
      return;
    }
    state_ = dfGestureState::Began;
    currentPosition_ = startPosition_ = dfPanGesture::GetCenter(touches);
    angleDelta_ = a + accumulatedAngle_;
    report(RotateStart, kRotateStartMessage);
    return;
  }
  if (state_ != dfGestureState::Began && state_ != dfGestureState::Changed) return;
  const float a = GetAngleDelta(touches);
  // A dropped step changes neither the state nor AngleDelta, and the pan centre is not moved
  // either.
  if (std::fabs(a) <= kSmallest || std::fabs(a) > kMaximumStep) return;
  state_ = dfGestureState::Changed;
  angleDelta_ = a;
  currentPosition_ = dfPanGesture::GetCenter(touches);
  report(RotateMove, kRotateMoveMessage);
}

void dfRotateGesture::OnMultiTouchEnd(dfControl*) { EndGesture(); }

// Both angles are cleared before RotateEnd, so its handlers read an AngleDelta of zero. Only a
// rotation that had begun reports an end; an armed one is cancelled silently.
void dfRotateGesture::EndGesture() {
  angleDelta_ = 0.0f;
  accumulatedAngle_ = 0.0f;
  if (state_ == dfGestureState::Began || state_ == dfGestureState::Changed) {
    state_ = dfGestureState::Ended;
    report(RotateEnd, kRotateEndMessage);
  } else if (state_ == dfGestureState::Possible) {
    state_ = dfGestureState::Cancelled;
  } else {
    state_ = dfGestureState::None;
  }
}

void dfRotateGesture::Start() {}

/*
 * Tracks a drag from one pointer or from the centroid of several, sharing one state and one set of
 * positions. Movement past a threshold raises PanStart, later movement raises PanMove, and
 * EndGesture raises PanEnd only if a pan had begun. The first multi-touch notification closes a
 * running one-pointer pan and starts a new attempt; isMultiTouch_ then stays set until
 * OnMultiTouchEnd.
 */
#include "ui/controls/gestures/df_pan_gesture.h"

#include <cmath>

#include "engine/reflection.h"
#include "engine/time.h"
#include "ui/core/df_control.h"
#include "ui/core/df_liveness_guard.h"

ENGINE_REFLECT(dfPanGesture, engine::Behaviour) {
  r.Event("PanStart", &dfPanGesture::PanStart);
  r.Event("PanMove", &dfPanGesture::PanMove);
  r.Event("PanEnd", &dfPanGesture::PanEnd);
  r.Method("OnMouseDown", &dfPanGesture::OnMouseDown);
  r.Method("OnMouseMove", &dfPanGesture::OnMouseMove);
  r.Method("OnMouseUp", &dfPanGesture::OnMouseUp);
  r.Method("OnMultiTouch", &dfPanGesture::OnMultiTouch);
  r.Method("OnMultiTouchEnd", &dfPanGesture::OnMultiTouchEnd);
}

using engine::Vector2;

Vector2 dfPanGesture::GetCenter(const std::vector<dfTouchInfo>& touches) {
  Vector2 sum;
  for (const dfTouchInfo& touch : touches) sum += touch.get_Position();
  // An empty list skips the division by zero.
  return touches.empty() ? sum : sum / static_cast<float>(touches.size());
}

void dfPanGesture::OnMouseDown(dfControl*, dfMouseEventArgs* args) {
  currentPosition_ = startPosition_ = args->Position;
  state_ = dfGestureState::Possible;
  startTime_ = engine::Time::realtimeSinceStartup();
  delta_ = Vector2();
}

void dfPanGesture::OnMouseMove(dfControl*, dfMouseEventArgs* args) {
  const Vector2 pointer = args->Position;
  if (state_ == dfGestureState::Possible) {
    // A mainly vertical drag begins the pan.
    if (std::fabs(pointer.y - startPosition_.y) < minimumDistance_ ||
        std::fabs(pointer.x - startPosition_.x) >= maxHorizontalDrift_) {
      // The attempt stays Possible, so a pointer that strayed sideways can still begin the pan on
      // a later move.
      return;
    }
    state_ = dfGestureState::Began;
    currentPosition_ = pointer;
    // The first delta covers the whole way from the press: a start after 30 vertically reports 30,
    // and later moves report only the step since the last one.
    delta_ = pointer - startPosition_;
    PanStart.Invoke(this);
    return;
  }
  if (state_ != dfGestureState::Began && state_ != dfGestureState::Changed) return;
  state_ = dfGestureState::Changed;
  delta_ = pointer - currentPosition_;
  currentPosition_ = pointer;
  PanMove.Invoke(this);
}

void dfPanGesture::OnMouseUp(dfControl*, dfMouseEventArgs*) { EndGesture(); }

void dfPanGesture::OnMultiTouch(dfControl*, dfTouchEventArgs* args) {
  const Vector2 centre = GetCenter(args->get_Touches());
  if (!isMultiTouch_) {
    // EndGesture can raise PanEnd, whose handler may destroy this object, so the members below are
    // written only if it survived.
    const dfLivenessGuard guard(this);
    EndGesture();
    if (!guard) return;
    isMultiTouch_ = true;
    state_ = dfGestureState::Possible;
    startPosition_ = centre;
    return;
  }
  if (state_ == dfGestureState::Possible) {
    // Distance in any direction counts here, unlike the vertical test for one pointer.
    if (Vector2::Distance(startPosition_, centre) < minimumDistance_) return;
    state_ = dfGestureState::Began;
    currentPosition_ = centre;
    delta_ = centre - startPosition_;
    PanStart.Invoke(this);
    return;
  }
  if (state_ != dfGestureState::Began && state_ != dfGestureState::Changed) return;
  state_ = dfGestureState::Changed;
  delta_ = centre - currentPosition_;
  currentPosition_ = centre;
  PanMove.Invoke(this);
}

void dfPanGesture::OnMultiTouchEnd(dfControl*) {
  const dfLivenessGuard guard(this);
  EndGesture();
  if (!guard) return;
  isMultiTouch_ = false;
}

// The delta is cleared before PanEnd, so its handlers read zero. The event comes last because a
// handler may destroy the gesture; callers that go on afterwards need a guard of their own.
void dfPanGesture::EndGesture() {
  delta_ = Vector2();
  startPosition_ = Vector2(kNoStart, kNoStart);
  if (state_ == dfGestureState::Began || state_ == dfGestureState::Changed) {
    state_ = dfGestureState::Ended;
    PanEnd.Invoke(this);
  } else if (state_ == dfGestureState::Possible) {
    state_ = dfGestureState::Cancelled;
  }
}

void dfPanGesture::Start() {}

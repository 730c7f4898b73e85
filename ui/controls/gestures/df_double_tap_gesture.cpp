/*
 * Recognises two presses by remembering the place and time of the last one. The first press leaves
 * the state at Possible; a second that is near and soon enough reports the gesture and ends it.
 * Whatever calls EndGesture in between moves the state off Possible, so the next press counts as a
 * first one again.
 */
#include "ui/controls/gestures/df_double_tap_gesture.h"

#include "engine/reflection.h"
#include "engine/time.h"
#include "ui/core/df_control.h"
#include "ui/controls/gestures/df_gesture_report.h"
#include "ui/core/df_liveness_guard.h"

ENGINE_REFLECT(dfDoubleTapGesture, engine::Behaviour) {
  r.Event("DoubleTap", &dfDoubleTapGesture::DoubleTap);
  r.Method("OnMouseDown", &dfDoubleTapGesture::OnMouseDown);
  r.Method("OnMultiTouch", &dfDoubleTapGesture::OnMultiTouch);
  r.Method("OnDragStart", &dfDoubleTapGesture::OnDragStart);
  r.Method("OnMouseLeave", &dfDoubleTapGesture::OnMouseLeave);
}

namespace {
float Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

void dfDoubleTapGesture::OnMouseDown(dfControl*, dfMouseEventArgs* args) {
  const float now = Now();
  // With the default limits, a press 0.4 s later and 20 away completes the pair; one 0.6 s later
  // falls through and becomes the first press of a new pair.
  if (state_ == dfGestureState::Possible && now - startTime_ <= timeout_ &&
      engine::Vector2::Distance(startPosition_, args->Position) <= maxDistance_) {
    currentPosition_ = startPosition_ = args->Position;
    state_ = dfGestureState::Began;
    // A handler may destroy this object, so its state may be touched again only while the guard
    // holds.
    const dfLivenessGuard guard(this);
    dfReportGesture(this, DoubleTap, kDoubleTapMessage);
    if (!guard) return;
    EndGesture();
    return;
  }
  currentPosition_ = startPosition_ = args->Position;
  state_ = dfGestureState::Possible;
  startTime_ = now;
}

// A reported tap becomes Ended and a waiting one Cancelled; calling it again from either state
// resets to None.
void dfDoubleTapGesture::EndGesture() {
  switch (state_) {
    case dfGestureState::Began:
    case dfGestureState::Changed:
      state_ = dfGestureState::Ended;
      break;
    case dfGestureState::Possible:
      state_ = dfGestureState::Cancelled;
      break;
    default:
      state_ = dfGestureState::None;
      break;
  }
}

void dfDoubleTapGesture::OnMultiTouch(dfControl*, dfTouchEventArgs*) { EndGesture(); }
void dfDoubleTapGesture::OnDragStart(dfControl*, dfDragEventArgs*) { EndGesture(); }
void dfDoubleTapGesture::OnMouseLeave(dfControl*, dfMouseEventArgs*) { EndGesture(); }


void dfDoubleTapGesture::Start() {}

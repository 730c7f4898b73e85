/*
 * Recognises a tap by carrying one state across the input handlers: a press arms it, moving too
 * far or a second finger fails it, and a release that finds it still Possible and in time reports
 * it. Each attempt has to begin with OnMouseDown, which sets the start point and time the other
 * handlers measure from.
 */
#include "ui/controls/gestures/df_tap_gesture.h"

#include "engine/reflection.h"
#include "engine/time.h"
#include "ui/core/df_control.h"
#include "ui/controls/gestures/df_gesture_report.h"

ENGINE_REFLECT(dfTapGesture, engine::Behaviour) {
  r.Event("Tap", &dfTapGesture::Tap);
  r.Method("OnMouseDown", &dfTapGesture::OnMouseDown);
  r.Method("OnMouseMove", &dfTapGesture::OnMouseMove);
  r.Method("OnMouseUp", &dfTapGesture::OnMouseUp);
  r.Method("OnMultiTouch", &dfTapGesture::OnMultiTouch);
}

namespace {
float Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

void dfTapGesture::OnMouseDown(dfControl*, dfMouseEventArgs* args) {
  currentPosition_ = startPosition_ = args->Position;
  state_ = dfGestureState::Possible;
  startTime_ = Now();
}

void dfTapGesture::OnMouseMove(dfControl*, dfMouseEventArgs* args) {
  if (state_ != dfGestureState::Possible && state_ != dfGestureState::Began) return;
  currentPosition_ = args->Position;
  if (engine::Vector2::Distance(startPosition_, args->Position) > maxDistance_) state_ = dfGestureState::Failed;
}

void dfTapGesture::OnMouseUp(dfControl*, dfMouseEventArgs* args) {
  // An attempt that has already failed ends here without a report.
  if (state_ != dfGestureState::Possible) {
    state_ = dfGestureState::None;
    return;
  }
  // Only a longer hold fails: with the default timeout of 0.25, a release after exactly 0.25
  // seconds still counts.
  if (Now() - startTime_ > timeout_) {
    state_ = dfGestureState::Failed;
    return;
  }
  currentPosition_ = args->Position;
  // Set before the report, so that a handler reading the state finds Ended.
  state_ = dfGestureState::Ended;
  dfReportGesture(this, Tap, kTapMessage);
}

void dfTapGesture::OnMultiTouch(dfControl*, dfTouchEventArgs*) { state_ = dfGestureState::Failed; }


void dfTapGesture::Start() {}

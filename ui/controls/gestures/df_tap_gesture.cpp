#include "ui/controls/gestures/df_tap_gesture.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/time.h"
#include "engine/value.h"
#include "ui/core/df_control.h"
#include "ui/core/df_game_hooks.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/core/df_reflection_extensions.h"

ENGINE_REFLECT(dfTapGesture, engine::Behaviour) {
  r.Event("Tap", &dfTapGesture::Tap);
  r.Method("OnMouseDown", &dfTapGesture::OnMouseDown);
  r.Method("OnMouseMove", &dfTapGesture::OnMouseMove);
  r.Method("OnMouseUp", &dfTapGesture::OnMouseUp);
  r.Method("OnMultiTouch", &dfTapGesture::OnMultiTouch);
}

ENGINE_REFLECT(dfDoubleTapGesture, engine::Behaviour) {
  r.Event("DoubleTap", &dfDoubleTapGesture::DoubleTap);
  r.Method("OnMouseDown", &dfDoubleTapGesture::OnMouseDown);
  r.Method("OnMultiTouch", &dfDoubleTapGesture::OnMultiTouch);
  r.Method("OnDragStart", &dfDoubleTapGesture::OnDragStart);
  r.Method("OnMouseLeave", &dfDoubleTapGesture::OnMouseLeave);
}

ENGINE_REFLECT(dfFlickGesture, engine::Behaviour) {
  r.Event("Flick", &dfFlickGesture::Flick);
  r.Method("OnMouseDown", &dfFlickGesture::OnMouseDown);
  r.Method("OnMouseHover", &dfFlickGesture::OnMouseHover);
  r.Method("OnMouseMove", &dfFlickGesture::OnMouseMove);
  r.Method("OnMouseUp", &dfFlickGesture::OnMouseUp);
  r.Method("OnMultiTouch", &dfFlickGesture::OnMultiTouch);
  r.Method("OnLostFocus", &dfFlickGesture::OnLostFocus);
  r.Method("OnIsEnabledChanged", &dfFlickGesture::OnIsEnabledChanged);
}

namespace {

float Now() { return engine::Time::realtimeSinceStartup(); }

// The event first, then the message; nothing more once a handler destroyed the gesture.
template <class G>
void Report(G* gesture, engine::Event<G*>& event, const char* message) {
  const dfLivenessGuard guard(gesture);
  event.Invoke(gesture);
  if (!guard) return;
  const engine::Value args[] = {engine::Value(gesture)};
  dfReflectionExtensions::Signal(gesture->gameObject(), message, args);
}

}  // namespace

// [tap] --------------------------------------------------------------------------------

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
  if (state_ != dfGestureState::Possible) {
    state_ = dfGestureState::None;
    return;
  }
  if (Now() - startTime_ > timeout_) {
    state_ = dfGestureState::Failed;
    return;
  }
  currentPosition_ = args->Position;
  state_ = dfGestureState::Ended;
  Report(this, Tap, kTapMessage);
}

void dfTapGesture::OnMultiTouch(dfControl*, dfTouchEventArgs*) { state_ = dfGestureState::Failed; }

// [double tap] -------------------------------------------------------------------------

void dfDoubleTapGesture::OnMouseDown(dfControl*, dfMouseEventArgs* args) {
  const float now = Now();
  if (state_ == dfGestureState::Possible && now - startTime_ <= timeout_ &&
      engine::Vector2::Distance(startPosition_, args->Position) <= maxDistance_) {
    currentPosition_ = startPosition_ = args->Position;
    state_ = dfGestureState::Began;
    const dfLivenessGuard guard(this);
    Report(this, DoubleTap, kDoubleTapMessage);
    if (!guard) return;
    EndGesture();
    return;
  }
  currentPosition_ = startPosition_ = args->Position;
  state_ = dfGestureState::Possible;
  startTime_ = now;
}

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

// [flick] ------------------------------------------------------------------------------

void dfFlickGesture::Start() {
  if (dfGameHooks::DiagonalInches() > 6.0f) maxVerticalDrift_ *= 2.0f;
}

void dfFlickGesture::OnMouseDown(dfControl*, dfMouseEventArgs* args) {
  currentPosition_ = startPosition_ = args->Position;
  state_ = dfGestureState::Possible;
  startTime_ = lastMoveTime_ = Now();
}

void dfFlickGesture::OnMouseHover(dfControl*, dfMouseEventArgs* args) {
  if (state_ != dfGestureState::Possible) return;
  const float now = Now();
  if (now - lastMoveTime_ < timeout_) return;
  currentPosition_ = startPosition_ = args->Position;
  startTime_ = now;
}

void dfFlickGesture::OnMouseMove(dfControl*, dfMouseEventArgs* args) {
  lastMoveTime_ = Now();
  if (state_ != dfGestureState::Possible && state_ != dfGestureState::Began) return;
  state_ = dfGestureState::Began;
  currentPosition_ = args->Position;
}

void dfFlickGesture::OnMouseUp(dfControl*, dfMouseEventArgs* args) {
  if (state_ != dfGestureState::Began) return;
  currentPosition_ = args->Position;
  const float now = Now();
  const engine::Vector2 delta = currentPosition_ - startPosition_;
  if (now - startTime_ > timeout_ || std::fabs(delta.x) < minimumDistance_ || std::fabs(delta.y) > maxVerticalDrift_) {
    state_ = dfGestureState::Failed;
    return;
  }
  state_ = dfGestureState::Ended;
  duration_ = now - startTime_;
  const dfLivenessGuard guard(this);
  Flick.Invoke(this);
  if (!guard) return;
  // The page turn depends on a receiver: the engine reports a missing one.
  gameObject()->SendMessage(kFlickMessage, engine::Value(this), engine::SendMessageOptions::RequireReceiver);
}

void dfFlickGesture::OnMultiTouch(dfControl*, dfTouchEventArgs*) { state_ = dfGestureState::None; }
void dfFlickGesture::OnLostFocus(dfControl*, dfFocusEventArgs*) { state_ = dfGestureState::None; }
void dfFlickGesture::OnIsEnabledChanged(dfControl*, bool) { state_ = dfGestureState::None; }

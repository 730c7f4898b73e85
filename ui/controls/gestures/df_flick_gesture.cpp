/*
 * Judges a flick at the release, from the travel and time since the start point. A press sets that
 * point, hovering moves it along while the pointer rests, and the first move fixes it by changing
 * the state to Began. The release then either fails the attempt or reports it. Interruptions set
 * the state to None, which makes later moves and the release do nothing until the next press.
 */
#include "ui/controls/gestures/df_flick_gesture.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/value.h"
#include "engine/reflection.h"
#include "engine/time.h"
#include "ui/core/df_control.h"
#include "ui/core/df_game_hooks.h"
#include "ui/core/df_liveness_guard.h"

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
}  // namespace

void dfFlickGesture::Start() {
  if (dfGameHooks::DiagonalInches() > 6.0f) maxVerticalDrift_ *= 2.0f;
}

void dfFlickGesture::OnMouseDown(dfControl*, dfMouseEventArgs* args) {
  currentPosition_ = startPosition_ = args->Position;
  state_ = dfGestureState::Possible;
  startTime_ = lastMoveTime_ = Now();
}

// Lets a flick follow a long press. Held from 0 s, a hover at 1.0 s restarts the clock there, so a
// release at 1.2 s counts as 0.2 s and not 1.2 s, within the default timeout of 0.25 s.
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
  // Sideways travel counts in either direction. By default 60 across and 10 down in 0.2 s is a
  // flick; the same path in 0.3 s fails.
  if (now - startTime_ > timeout_ || std::fabs(delta.x) < minimumDistance_ || std::fabs(delta.y) > maxVerticalDrift_) {
    state_ = dfGestureState::Failed;
    return;
  }
  state_ = dfGestureState::Ended;
  // State and duration are set before the event, so handlers can read the final values.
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

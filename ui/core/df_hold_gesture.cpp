/*
 * Drives the hold as a state machine shared by the pointer handlers and Update. A press makes the
 * state Possible, and Update turns it into Began once the delay has passed. Release, drift or
 * multi-touch then ends a begun hold through End, while a pending one stops without any event.
 */
#include "ui/core/df_hold_gesture.h"

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/time.h"
#include "engine/value.h"
#include "ui/core/df_control.h"
#include "ui/core/df_liveness_guard.h"

ENGINE_REFLECT(dfHoldGesture, engine::Behaviour) {
  r.Method("OnMouseDown", &dfHoldGesture::OnMouseDown);
  r.Method("OnMouseMove", &dfHoldGesture::OnMouseMove);
  r.Method("OnMouseUp", &dfHoldGesture::OnMouseUp);
  r.Method("OnMultiTouch", &dfHoldGesture::OnMultiTouch);
}

namespace {
float Now() { return engine::Time::realtimeSinceStartup(); }
}  // namespace

float dfHoldGesture::get_HeldTime() const { return state_ == dfGestureState::Began ? Now() - startTime_ : 0.0f; }

void dfHoldGesture::OnMouseDown(dfControl* /*source*/, dfMouseEventArgs* args) {
  state_ = dfGestureState::Possible;
  currentPosition_ = startPosition_ = args->Position;
  startTime_ = Now();
}

void dfHoldGesture::Update() {
  // Leaving Possible here makes HoldStart fire at most once per press.
  if (state_ == dfGestureState::Possible && HoldDelay_ <= Now() - startTime_) {
    state_ = dfGestureState::Began;
    const dfLivenessGuard guard(this);
    HoldStart.Invoke(this);
    if (!guard) return;  // a handler destroyed the gesture
    gameObject()->SendMessage(kHoldStartMessage, engine::Value(this), engine::SendMessageOptions::DontRequireReceiver);
  }
}

bool dfHoldGesture::End(dfGestureState state) {
  // Set before the handlers run, so they see the final state and get_HeldTime() already returns 0.
  state_ = state;
  const dfLivenessGuard guard(this);
  HoldEnd.Invoke(this);
  if (!guard) return false;
  gameObject()->SendMessage(kHoldEndMessage, engine::Value(this), engine::SendMessageOptions::DontRequireReceiver);
  return static_cast<bool>(guard);
}

void dfHoldGesture::OnMouseMove(dfControl* /*source*/, dfMouseEventArgs* args) {
  if (state_ != dfGestureState::Possible && state_ != dfGestureState::Began) return;
  currentPosition_ = args->Position;
  // Straight-line distance from the press point, not path length: with tolerance 25, an offset of
  // (15, 20) still passes.
  if (engine::Vector2::Distance(args->Position, startPosition_) <= MoveTolerance_) return;
  if (state_ == dfGestureState::Began) {
    End(dfGestureState::Cancelled);
  } else {
    state_ = dfGestureState::Failed;
  }
}

void dfHoldGesture::OnMouseUp(dfControl* /*source*/, dfMouseEventArgs* args) {
  if (state_ != dfGestureState::Began) {
    state_ = dfGestureState::None;
    return;
  }
  currentPosition_ = args->Position;
  // After a false return the object is gone, so state_ must not be written.
  if (End(dfGestureState::Ended)) state_ = dfGestureState::None;
}

void dfHoldGesture::abortHold() {
  if (state_ == dfGestureState::Began) {
    End(dfGestureState::Cancelled);
  } else {
    state_ = dfGestureState::Failed;
  }
}

void dfHoldGesture::OnMultiTouch(dfControl* /*source*/, dfTouchEventArgs* /*args*/) { abortHold(); }

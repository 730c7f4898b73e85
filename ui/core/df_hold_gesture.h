#pragma once
// Recognises a long press: the pointer stays down, within MoveTolerance pixels of where
// it went down, for HoldDelay seconds of real time. Fed by the control's pointer
// messages; reports through its events and the hold messages to its object.
#include "ui/core/df_gesture.h"
#include "ui/core/df_control_event_args.h"

class dfHoldGesture : public dfGesture {
 public:
  static constexpr const char* kHoldStartMessage = "OnHoldGestureStart";
  static constexpr const char* kHoldEndMessage = "OnHoldGestureEnd";

  dfGestureEvent HoldStart;
  dfGestureEvent HoldEnd;

  float get_MinimumHoldTime() const { return HoldDelay_; }
  void set_MinimumHoldTime(float value) { HoldDelay_ = value; }
  float get_HoldDelay() const { return HoldDelay_; }
  void set_HoldDelay(float value) { HoldDelay_ = value; }
  float get_MoveTolerance() const { return MoveTolerance_; }
  void set_MoveTolerance(float value) { MoveTolerance_ = value; }
  // Seconds since the press while a hold is active, else 0.
  float get_HeldTime() const;

  // Named pointer messages of the control.
  void OnMouseDown(dfControl* source, dfMouseEventArgs* args);
  void OnMouseMove(dfControl* source, dfMouseEventArgs* args);
  void OnMouseUp(dfControl* source, dfMouseEventArgs* args);
  // Ends an active hold (Cancelled) or fails a pending one; sent on a multi-touch.
  void abortHold();
  void OnMultiTouch(dfControl* source, dfTouchEventArgs* args);

  void Update() override;

 private:
  // False when a handler destroyed the gesture.
  bool End(dfGestureState state);

  float HoldDelay_ = 0.75f;
  float MoveTolerance_ = 25.0f;
};

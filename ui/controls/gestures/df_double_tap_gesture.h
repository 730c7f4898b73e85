#pragma once
// A double tap: two presses close in time and place (what the pointer does in between does
// not matter). Reports through DoubleTap, then its message.
#include "ui/controls/gestures/df_tap_gesture_base.h"

class dfDoubleTapGesture : public dfTapGestureBase {
 public:
  static constexpr const char* kDoubleTapMessage = "OnDoubleTapGesture";

  dfDoubleTapGesture() : dfTapGestureBase(0.5f, 35.0f) {}

  dfGestureEventHandler<dfDoubleTapGesture> DoubleTap;

  void Start() override;
  void OnMouseDown(dfControl* source, dfMouseEventArgs* args);
  // A second finger, a drag or the pointer leaving the control ends the attempt (never the
  // release, which comes between the two presses).
  void OnMultiTouch(dfControl* source, dfTouchEventArgs* args);
  void OnDragStart(dfControl* source, dfDragEventArgs* args);
  void OnMouseLeave(dfControl* source, dfMouseEventArgs* args);
  void EndGesture();
};

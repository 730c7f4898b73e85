#pragma once
// A tap: a short press that stays in place. Reports through Tap, then its message to the
// components of its object, with itself as the only argument.
#include "ui/controls/gestures/df_tap_gesture_base.h"

class dfTapGesture : public dfTapGestureBase {
 public:
  static constexpr const char* kTapMessage = "OnTap";

  dfTapGesture() : dfTapGestureBase(0.25f, 25.0f) {}

  dfGestureEventHandler<dfTapGesture> Tap;

  void Start() override;
  void OnMouseDown(dfControl* source, dfMouseEventArgs* args);
  void OnMouseMove(dfControl* source, dfMouseEventArgs* args);
  void OnMouseUp(dfControl* source, dfMouseEventArgs* args);
  // A second finger ends the attempt.
  void OnMultiTouch(dfControl* source, dfTouchEventArgs* args);
};

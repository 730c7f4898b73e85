#pragma once
// A horizontal flick: a fast sideways drag. Reports through Flick, then the flick message,
// which must have a receiver (the engine reports a missing one); real time.
#include "ui/core/df_control_event_args.h"
#include "ui/core/df_gesture.h"

class dfFlickGesture : public dfGesture {
 public:
  // Named after the handler the journal's book turns its pages on.
  static constexpr const char* kFlickMessage = "OnFlick";

  dfGestureEventHandler<dfFlickGesture> Flick;

  float get_Timeout() const { return timeout_; }
  void set_Timeout(float value) { timeout_ = value; }
  float get_MinimumDistance() const { return minimumDistance_; }
  void set_MinimumDistance(float value) { minimumDistance_ = value; }
  float get_Duration() const { return duration_; }
  void set_Duration(float value) { duration_ = value; }
  // The vertical travel a flick tolerates (for tests and diagnostics).
  float maxVerticalDrift() const { return maxVerticalDrift_; }

  // Large screens (over 6 inches) tolerate twice the vertical drift.
  void Start() override;
  void OnMouseDown(dfControl* source, dfMouseEventArgs* args);
  void OnMouseHover(dfControl* source, dfMouseEventArgs* args);
  void OnMouseMove(dfControl* source, dfMouseEventArgs* args);
  void OnMouseUp(dfControl* source, dfMouseEventArgs* args);
  // A second finger, the loss of focus or the control's disabling ends the attempt (not a
  // drag: a flick is one).
  void OnMultiTouch(dfControl* source, dfTouchEventArgs* args);
  void OnLostFocus(dfControl* source, dfFocusEventArgs* args);
  void OnIsEnabledChanged(dfControl* source, bool enabled);

 private:
  float timeout_ = 0.25f;
  float minimumDistance_ = 25.0f;
  float maxVerticalDrift_ = 25.0f;
  float duration_ = 0.0f;
  float lastMoveTime_ = 0.0f;
};

#pragma once
// A double tap: two presses close in time and place (what the pointer does in between does
// not matter). Reports through DoubleTap, then its message; real time.
#include "ui/core/df_control_event_args.h"
#include "ui/core/df_gesture.h"

class dfDoubleTapGesture : public dfGesture {
 public:
  static constexpr const char* kDoubleTapMessage = "OnDoubleTapGesture";

  dfGestureEventHandler<dfDoubleTapGesture> DoubleTap;

  float get_Timeout() const { return timeout_; }
  void set_Timeout(float value) { timeout_ = value; }
  float get_MaxDistance() const { return maxDistance_; }
  void set_MaxDistance(float value) { maxDistance_ = value; }

  // Nothing to prepare; defined with the class so its message handlers are registered.
  void Start() override;
  void OnMouseDown(dfControl* source, dfMouseEventArgs* args);
  // A second finger, a drag or the pointer leaving the control ends the attempt (never the
  // release, which comes between the two presses).
  void OnMultiTouch(dfControl* source, dfTouchEventArgs* args);
  void OnDragStart(dfControl* source, dfDragEventArgs* args);
  void OnMouseLeave(dfControl* source, dfMouseEventArgs* args);
  void EndGesture();

 private:
  float timeout_ = 0.5f;
  float maxDistance_ = 35.0f;
};

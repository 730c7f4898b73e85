#pragma once
// A tap: a short press that stays in place. Reports through Tap, then its message to the
// components of its object, with itself as the only argument. Timing is the engine's
// real time, so taps work while the game is paused.
#include "ui/core/df_control_event_args.h"
#include "ui/core/df_gesture.h"

class dfTapGesture : public dfGesture {
 public:
  static constexpr const char* kTapMessage = "OnTap";

  dfGestureEventHandler<dfTapGesture> Tap;

  float get_Timeout() const { return timeout_; }
  void set_Timeout(float value) { timeout_ = value; }
  float get_MaxDistance() const { return maxDistance_; }
  void set_MaxDistance(float value) { maxDistance_ = value; }

  // Nothing to prepare; defined with the class so its message handlers are registered.
  void Start() override;
  void OnMouseDown(dfControl* source, dfMouseEventArgs* args);
  void OnMouseMove(dfControl* source, dfMouseEventArgs* args);
  void OnMouseUp(dfControl* source, dfMouseEventArgs* args);
  // A second finger ends the attempt.
  void OnMultiTouch(dfControl* source, dfTouchEventArgs* args);

 private:
  float timeout_ = 0.25f;
  float maxDistance_ = 25.0f;
};

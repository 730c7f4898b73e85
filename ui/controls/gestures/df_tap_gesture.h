#pragma once
// Gestures of one pointer recognised from a control's pointer messages: a tap (a short
// press that stays in place), a double tap (two presses close in time and place) and a
// horizontal flick (a fast sideways drag). Each reports through its event, then through
// its message to the components of its object, with itself as the only argument. Timing
// is the engine's real time, so they work while the game is paused.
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

  void Start() override {}
  void OnMouseDown(dfControl* source, dfMouseEventArgs* args);
  void OnMouseMove(dfControl* source, dfMouseEventArgs* args);
  void OnMouseUp(dfControl* source, dfMouseEventArgs* args);
  // A second finger ends the attempt.
  void OnMultiTouch(dfControl* source, dfTouchEventArgs* args);

 private:
  float timeout_ = 0.25f;
  float maxDistance_ = 25.0f;
};

class dfDoubleTapGesture : public dfGesture {
 public:
  static constexpr const char* kDoubleTapMessage = "OnDoubleTapGesture";

  dfGestureEventHandler<dfDoubleTapGesture> DoubleTap;

  float get_Timeout() const { return timeout_; }
  void set_Timeout(float value) { timeout_ = value; }
  float get_MaxDistance() const { return maxDistance_; }
  void set_MaxDistance(float value) { maxDistance_ = value; }

  void Start() override {}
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

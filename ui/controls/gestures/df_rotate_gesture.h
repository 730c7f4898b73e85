#pragma once
// A two-finger twist from the multi-touch notifications: begins once the twist adds up to
// minimumAngle degrees, then reports each step in AngleDelta (degrees, counter-clockwise
// positive); steps above 22.5 degrees are taken for noise and dropped.
#include <cmath>
#include <vector>

#include "ui/core/df_control_event_args.h"
#include "ui/core/df_gesture.h"

class dfRotateGesture : public dfGesture {
 public:
  static constexpr const char* kRotateStartMessage = "OnRotateGestureStart";
  static constexpr const char* kRotateMoveMessage = "OnRotateGestureUpdate";
  static constexpr const char* kRotateEndMessage = "OnRotateGestureEnd";
  static constexpr float kMaximumStep = 22.5f;

  dfGestureEventHandler<dfRotateGesture> RotateStart, RotateMove, RotateEnd;

  float get_AngleDelta() const { return angleDelta_; }
  void set_AngleDelta(float value) { angleDelta_ = value; }

  // Nothing to prepare; defined with the class so its message handlers are registered.
  void Start() override;
  void OnMultiTouch(dfControl* source, dfTouchEventArgs* args);
  void OnMultiTouchEnd(dfControl* source);
  void EndGesture();

  // The twist of the first two touches since their previous samples, in degrees; halved
  // when a finger rests.
  static float GetAngleDelta(const std::vector<dfTouchInfo>& touches);
  static bool IsRotating(const std::vector<dfTouchInfo>& touches) { return std::abs(GetAngleDelta(touches)) >= 0.1f; }
  static float SignedAngle(engine::Vector2 from, engine::Vector2 to);

 private:
  void report(dfGestureEventHandler<dfRotateGesture>& event, const char* message);

  float minimumAngle_ = 10.0f;
  float angleDelta_ = 0.0f;
  float accumulatedAngle_ = 0.0f;
};

#pragma once
// What the tap and the double tap share: presses that count only within a time (seconds
// of the engine's real time, so they work while the game is paused) and a distance
// (pixels). Each gesture gives its own defaults, and defines its (empty) Start with its
// class, so that its translation unit and its message handlers' registration are linked.
#include "ui/core/df_control_event_args.h"
#include "ui/core/df_gesture.h"

class dfTapGestureBase : public dfGesture {
 public:
  float get_Timeout() const { return timeout_; }
  void set_Timeout(float value) { timeout_ = value; }
  float get_MaxDistance() const { return maxDistance_; }
  void set_MaxDistance(float value) { maxDistance_ = value; }

 protected:
  dfTapGestureBase(float timeout, float maxDistance) : timeout_(timeout), maxDistance_(maxDistance) {}

  float timeout_;
  float maxDistance_;
};

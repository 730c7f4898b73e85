#pragma once
// A finger played by the mouse: phase, position and the movement and timing between
// position updates. Setting the phase or position marks it changed for this frame.
#include <limits>

#include "engine/math/vector2.h"
#include "ui/core/df_control_event_args.h"

class dfTrackedTouch {
 public:
  dfTrackedTouch();

  int get_FingerID() const { return fingerId_; }
  void set_FingerID(int value) { fingerId_ = value; }
  int get_Phase() const { return phase_; }
  void set_Phase(int phase);
  engine::Vector2 get_Position() const { return position_; }
  void set_Position(engine::Vector2 value);
  bool get_IsActive() const { return changed_; }
  void set_IsActive(bool value) { changed_ = value; }

  // Tap count 1 in the Began frame and 0 afterwards.
  dfTouchInfo ToTouchInfo() const;

 private:
  int phase_ = 0;
  engine::Vector2 position_{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  engine::Vector2 deltaPosition_{};
  float deltaTime_ = 0.0f;
  float lastUpdateTime_ = 0.0f;
  bool changed_ = false;
  int fingerId_ = 0;
};

#pragma once
// Base of the gesture components that sit on a control's object and recognise pointer
// patterns from the control's named pointer messages.
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"

class dfControl;
class dfGesture;

enum class dfGestureState : int { Idle = 0, Pending = 1, Active = 2, Failed = 3, Completed = 4, Aborted = 5, Rejected = 6 };

// Raised with the gesture that changed.
using dfGestureEvent = engine::Event<dfGesture*>;

class dfGesture : public engine::Behaviour {
 public:
  // The control on this object, looked up once and kept (again after it was destroyed).
  dfControl* get_OwnerControl();
  dfGestureState get_State() const { return state_; }
  engine::Vector2 get_StartPosition() const { return startPosition_; }
  engine::Vector2 get_CurrentPosition() const { return currentPosition_; }
  float get_StartTime() const { return startTime_; }

 protected:
  engine::Ref<dfControl> owner_;
  dfGestureState state_ = dfGestureState::Idle;
  engine::Vector2 startPosition_{};
  engine::Vector2 currentPosition_{};
  float startTime_ = 0.0f;
};

#pragma once
// Base of the gesture components that sit on a control's object and recognise pointer
// patterns from the control's named pointer messages.
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"

class dfControl;
class dfGesture;

// Shared by every gesture: Possible after a press, Began when a continuous gesture is
// recognised, Changed while it moves, Ended when it finished, Cancelled when stopped
// without a normal end, Failed when the input broke a rule.
enum class dfGestureState : int { None = 0, Possible = 1, Began = 2, Changed = 3, Ended = 4, Cancelled = 5, Failed = 6 };

// Raised with the gesture that changed.
using dfGestureEvent = engine::Event<dfGesture*>;
// The event of one gesture class, raised with the gesture itself.
template <class G>
using dfGestureEventHandler = engine::Event<G*>;

class dfGesture : public engine::Behaviour {
 public:
  // The control on this object, looked up once and kept (again after it was destroyed).
  dfControl* get_OwnerControl();
  dfGestureState get_State() const { return state_; }
  void set_State(dfGestureState value) { state_ = value; }
  engine::Vector2 get_StartPosition() const { return startPosition_; }
  void set_StartPosition(engine::Vector2 value) { startPosition_ = value; }
  engine::Vector2 get_CurrentPosition() const { return currentPosition_; }
  void set_CurrentPosition(engine::Vector2 value) { currentPosition_ = value; }
  float get_StartTime() const { return startTime_; }
  void set_StartTime(float value) { startTime_ = value; }

 protected:
  engine::Ref<dfControl> owner_;
  dfGestureState state_ = dfGestureState::None;
  engine::Vector2 startPosition_{};
  engine::Vector2 currentPosition_{};
  float startTime_ = 0.0f;
};

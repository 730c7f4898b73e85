#pragma once
// A waypoint marker's attention animation on a target object: pops it in to its shown
// scale or out to zero, and plays looping steps beside each other (a ping-pong scale
// pulse, a restarting spin). Its trigger remembers the last object that entered and has
// not left, and raises Entered when one enters.
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"

class MarkerTween : public engine::Behaviour {
 public:
  // (the entering game object, the marker that raised it).
  using EnteredHandler = engine::Event<engine::GameObject*, MarkerTween*>;
  enum Step { kSpin = 1, kPulse = 2 };

  EnteredHandler Entered;
  template <class... Handler>
  EnteredHandler::Token add_Entered(Handler&&... handler) {
    return Entered.AddListener(std::forward<Handler>(handler)...);
  }
  template <class... Handler>
  void remove_Entered(Handler&&... handler) {
    Entered.RemoveListener(std::forward<Handler>(handler)...);
  }

  // Stops the target's tweens, then scales it to the shown scale or to zero.
  void Show(bool shown);
  // Stops the target's tweens, then starts one looping tween per step, in order.
  void Play();
  engine::GameObject* get_LastEntered() const { return lastEntered_.get(); }

  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  // Scene data.
  void set_Target(engine::GameObject* value) { target_ = value; }
  void set_Steps(std::vector<int> value) { steps_ = std::move(value); }
  void set_PulseTime(float value) { pulseTime_ = value; }
  void set_SpinTime(float value) { spinTime_ = value; }
  void set_ShowTime(float value) { showTime_ = value; }
  void set_SpinAmount(const engine::Vector3& value) { spinAmount_ = value; }
  void set_ShownScale(const engine::Vector3& value) { shownScale_ = value; }
  void set_PulseAmount(const engine::Vector3& value) { pulseAmount_ = value; }

 private:
  engine::Ref<engine::GameObject> target_;
  std::vector<int> steps_;
  float pulseTime_ = 1.0f;
  float spinTime_ = 1.0f;
  float showTime_ = 0.5f;
  engine::Vector3 spinAmount_{0.0f, 0.0f, 0.0f};
  engine::Vector3 shownScale_{0.0f, 0.0f, 0.0f};
  engine::Vector3 pulseAmount_{0.0f, 0.0f, 0.0f};
  engine::Ref<engine::GameObject> lastEntered_;
};

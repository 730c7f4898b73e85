#pragma once
// The animator stand-in. Named states per layer, entered by a cross-fade or Play;
// entering a state restarts it, also when the layer is already in it. What the states
// show belongs to the objects that carry the animator.
//
// Layer 0 also runs a small state machine: states with a duration and an optional next
// state (taken when the duration is over), animation events that call a method by name
// on the object's behaviours (SendMessage) when the state's time passes theirs, and
// transitions from any state, taken when a bool parameter has the wanted value or a
// trigger parameter is set (the trigger is consumed). Time runs by the scaled frame time
// in Update, transitions first, then the state's time and its events.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/behaviour.h"

namespace engine {

class Animator : public Behaviour {
 public:
  Animator() = default;
  Animator(const Animator&) = default;

  // Cross-fades the layer into the state over a duration normalized to the state's length.
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = 0);
  // Enters the state at once (layer 0 runs its events and duration).
  void Play(std::string_view stateName, int layer = 0) { CrossFade(stateName, 0.0f, layer); }

  // The state the layer is in (empty before the first cross-fade).
  const std::string& currentState(int layer = 0) const;
  // How often the layer's current state was entered, restarts included.
  int timesEntered(int layer = 0) const;
  float lastTransitionDuration(int layer = 0) const;
  // Seconds spent in layer 0's current state.
  float stateTime() const { return stateTime_; }

  // Parameters by name; an unknown one reads false.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // Times SetTrigger was called for the name (tests and diagnostics).
  int triggerCount(std::string_view name) const;

  // The state machine's description (scene data).
  void AddState(std::string name, float duration, std::string next = {});
  void AddEvent(std::string_view state, float time, std::string method);
  void AddBoolTransition(std::string toState, std::string parameter, bool value = true);
  void AddTriggerTransition(std::string toState, std::string trigger);

  float speed() const { return speed_; }
  void set_speed(float value) { speed_ = value; }

  void Update() override;

 private:
  struct Layer {
    std::string state;
    int entered = 0;
    float transition = 0.0f;
  };
  struct StateEvent {
    float time;
    std::string method;
  };
  struct State {
    std::string name;
    float duration = 0.0f;
    std::string next;
    std::vector<StateEvent> events;
  };
  struct Transition {
    std::string to;
    std::string parameter;
    bool value = true;
    bool trigger = false;
  };
  struct Parameter {
    bool value = false;
    int triggers = 0;
  };

  const Layer& LayerAt(int layer) const;
  State* FindState(std::string_view name);
  void Enter(std::string_view name);
  void FireEvents(const State& state, float from, float to, bool includeFrom);

  std::vector<Layer> layers_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::unordered_map<std::string, Parameter> parameters_;
  float stateTime_ = 0.0f;
  float speed_ = 1.0f;
  // Layer 0 was entered since the last update: events at time 0 are still due.
  bool freshState_ = false;
};

}  // namespace engine

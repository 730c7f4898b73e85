/*
 * Tracks a named state per layer and drives layer 0 through timed states, events and transitions.
 * State entries go through CrossFade, which restarts layer 0's clock; Update then advances that
 * clock and sends the events it passed. Event receivers may call back into the animator, so the
 * state is checked again after messages are sent.
 */
#include "engine/animator.h"

#include "engine/game_object.h"
#include "engine/time.h"

namespace engine {

// Layers are created on demand. The entry count restarts only when the name changes: entering
// "run" twice gives 2, then "idle" gives 1. The name need not be known to AddState, but Update
// does nothing more for an unknown state.
void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer) {
  if (layer < 0) return;
  if (static_cast<std::size_t>(layer) >= layers_.size()) layers_.resize(static_cast<std::size_t>(layer) + 1);
  Layer& target = layers_[static_cast<std::size_t>(layer)];
  if (target.state != stateName) {
    target.state = std::string(stateName);
    target.entered = 0;
  }
  ++target.entered;
  target.transition = normalizedTransitionDuration;
  if (layer == 0) {
    stateTime_ = 0.0f;
    freshState_ = true;
  }
}

const Animator::Layer& Animator::LayerAt(int layer) const {
  // Static, so the accessors can return references into it for a layer that does not exist.
  static const Layer kNone;
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return kNone;
  return layers_[static_cast<std::size_t>(layer)];
}

const std::string& Animator::currentState(int layer) const { return LayerAt(layer).state; }
int Animator::timesEntered(int layer) const { return LayerAt(layer).entered; }
float Animator::lastTransitionDuration(int layer) const { return LayerAt(layer).transition; }

void Animator::SetBool(std::string_view name, bool value) { parameters_[std::string(name)].value = value; }

bool Animator::GetBool(std::string_view name) const {
  auto it = parameters_.find(std::string(name));
  return it != parameters_.end() && it->second.value;
}

void Animator::SetTrigger(std::string_view name) {
  Parameter& p = parameters_[std::string(name)];
  p.value = true;
  ++p.triggers;
}

void Animator::ResetTrigger(std::string_view name) {
  auto it = parameters_.find(std::string(name));
  if (it != parameters_.end()) it->second.value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const { return GetBool(name); }

int Animator::triggerCount(std::string_view name) const {
  auto it = parameters_.find(std::string(name));
  return it == parameters_.end() ? 0 : it->second.triggers;
}

void Animator::AddState(std::string name, float duration, std::string next) {
  if (State* existing = FindState(name)) {
    // Redefining a state keeps the events already attached to it.
    existing->duration = duration;
    existing->next = std::move(next);
    return;
  }
  states_.push_back(State{std::move(name), duration, std::move(next), {}});
}

void Animator::AddEvent(std::string_view state, float time, std::string method) {
  // An event for an unknown state is dropped, so AddState has to come first.
  if (State* s = FindState(state)) s->events.push_back(StateEvent{time, std::move(method)});
}

void Animator::AddBoolTransition(std::string toState, std::string parameter, bool value) {
  transitions_.push_back(Transition{std::move(toState), std::move(parameter), value, false});
}

void Animator::AddTriggerTransition(std::string toState, std::string trigger) {
  transitions_.push_back(Transition{std::move(toState), std::move(trigger), true, true});
}

Animator::State* Animator::FindState(std::string_view name) {
  for (State& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Enter(std::string_view name) { CrossFade(name, 0.0f, 0); }

void Animator::FireEvents(const State& state, float from, float to, bool includeFrom) {
  // Copied: a receiver may change the state machine.
  const std::string stateName = state.name;
  const std::vector<StateEvent> events = state.events;
  for (const StateEvent& e : events) {
    // The interval excludes its start, so an event on the boundary of two updates fires once. Only
    // the first pass after an entry includes it, which lets events at time 0 fire.
    const bool due = includeFrom ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
    if (!due) continue;
    if (gameObject() != nullptr) gameObject()->SendMessage(e.method, SendMessageOptions::DontRequireReceiver);
    // A receiver that left the state (or destroyed the animator) ends this pass.
    if (isDestroyed() || currentState(0) != stateName) return;
  }
}

void Animator::Update() {
  // Any-state transitions, in the order they were added; the state itself is not
  // re-entered while its condition holds.
  for (const Transition& t : transitions_) {
    auto it = parameters_.find(t.parameter);
    const bool value = it != parameters_.end() && it->second.value;
    if (value != t.value) continue;
    if (t.trigger) {
      // The iterator is valid here: trigger transitions want true, and a missing parameter reads
      // false. Unlike a bool transition, a trigger restarts the state even when it is already
      // current.
      it->second.value = false;
      Enter(t.to);
      break;
    }
    if (currentState(0) != t.to) {
      Enter(t.to);
      break;
    }
  }
  State* state = FindState(currentState(0));
  if (state == nullptr) return;
  const float from = stateTime_;
  const bool fresh = freshState_;
  freshState_ = false;
  stateTime_ += Time::deltaTime() * speed_;
  // Events are cut off at the duration. With duration 1, going from 0.95 to 1.05 fires an event at
  // 1 but not one at 1.02. A duration of 0 means no end.
  const float to = state->duration > 0.0f && stateTime_ > state->duration ? state->duration : stateTime_;
  const std::string name = state->name;
  FireEvents(*state, from, to, fresh);
  if (isDestroyed() || currentState(0) != name) return;
  // Looked up again because a receiver may have added states, and a growing vector moves its
  // elements.
  state = FindState(name);
  if (state != nullptr && state->duration > 0.0f && stateTime_ >= state->duration && !state->next.empty()) {
    // The next state starts at time 0; the overshoot, 0.05 in the case above, is not carried over.
    Enter(state->next);
  }
}

}  // namespace engine

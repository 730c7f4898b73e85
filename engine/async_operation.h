#pragma once
// AsyncOperation: progress of a background load. A scene load reports progress up to
// 0.9 while it loads; it activates (progress 1, isDone) only once allowSceneActivation
// is true, so the caller may hold it at 0.9 as long as it likes.
#include <memory>

#include "engine/event.h"
#include "engine/routine.h"

namespace engine {

class AsyncOperation {
 public:
  struct State {
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
    int priority = 0;
    Event<AsyncOperation> completed;
  };

  // An empty operation: what a load that could not start returns. It is never done;
  // awaiting it does not wait.
  AsyncOperation() = default;
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool valid() const { return state_ != nullptr; }
  float progress() const { return state_ ? state_->progress : 0.0f; }
  bool isDone() const { return state_ && state_->isDone; }
  bool allowSceneActivation() const { return state_ && state_->allowSceneActivation; }
  void set_allowSceneActivation(bool allow) {
    if (state_) state_->allowSceneActivation = allow;
  }
  int priority() const { return state_ ? state_->priority : 0; }
  void set_priority(int priority) {
    if (state_) state_->priority = priority;
  }
  // Raised once, when the operation is done. Null for an empty operation.
  Event<AsyncOperation>* completed() const { return state_ ? &state_->completed : nullptr; }

  struct Awaiter {
    // Held so the operation outlives the wait even if the caller drops its handle.
    std::shared_ptr<State> state;
    bool await_ready() const noexcept { return !state || state->isDone; }
    void await_suspend(Routine::Handle step) const noexcept {
      detail::Park(step, detail::WaitKind::Async, 0.0, state.get());
    }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() const noexcept { return {state_}; }

  bool operator==(const AsyncOperation& other) const { return state_ == other.state_; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine

#pragma once
// dfLivenessGuard: the one check every toolkit dispatch makes after it raises an event,
// sends a message or calls another control's input operation. A handler may destroy at
// once (DestroyImmediate) the control the dispatch works on, the GUI object, or the
// manager that dispatches; their memory is gone when the handler returns. A dispatch
// builds a guard over what it touches after its raises, tests it after each raise and
// returns at once when it fails, reading nothing of what it watched.
//
// Dispatch state that is no engine object (the input manager's mouse and touch
// handlers) is held by the guard for the length of the dispatch: its owner may replace
// it meanwhile (the manager enabled again by a handler), and the old state then
// finishes its dispatch and goes away with the guard, never to run again.
//
//   const dfLivenessGuard guard(this, manager);
//   Click.Invoke(this, args);
//   if (!guard) return;
#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/object.h"
#include "engine/ref.h"

class dfLivenessGuard {
 public:
  static constexpr std::size_t kMaxWatched = 4;

  // Watches each object that is not null.
  template <class... T>
    requires(sizeof...(T) <= kMaxWatched && (std::is_base_of_v<engine::Object, T> && ...))
  explicit dfLivenessGuard(T*... objects) {
    (Watch(objects), ...);
  }
  dfLivenessGuard(const dfLivenessGuard&) = delete;
  dfLivenessGuard& operator=(const dfLivenessGuard&) = delete;

  // Adds one object (null: nothing).
  void Watch(engine::Object* object) {
    if (object == nullptr) return;
    if (count_ == kMaxWatched) throw std::length_error("dfLivenessGuard: too many objects to watch");
    watched_[count_++] = engine::Ref<engine::Object>(object);
  }

  // Keeps `state` alive until the guard ends and returns it.
  template <class S>
  S* Hold(const std::shared_ptr<S>& state) {
    held_ = state;
    return state.get();
  }

  // True while every watched object lives.
  bool alive() const noexcept {
    for (std::size_t i = 0; i < count_; ++i) {
      if (!watched_[i]) return false;
    }
    return true;
  }
  explicit operator bool() const noexcept { return alive(); }

 private:
  std::array<engine::Ref<engine::Object>, kMaxWatched> watched_{};
  std::size_t count_ = 0;
  std::shared_ptr<void> held_;
};

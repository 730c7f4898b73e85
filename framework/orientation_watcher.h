#pragma once
// Tells screen elements when the device turns, so they can move clear of the iPhone X
// display cut-out. It only lives on those models: elsewhere it removes itself at start.
#include <utility>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/platform/device.h"
#include "engine/static_reset.h"

class OrientationWatcher : public engine::Behaviour {
 public:
  using OrientationHandler = engine::Event<engine::DeviceOrientation>;

  // Raised once per change of orientation, with the new one.
  inline static OrientationHandler OrientationChanged;

  template <class... Handler>
  static OrientationHandler::Token add_OrientationChanged(Handler&&... handler) {
    return OrientationChanged.AddListener(std::forward<Handler>(handler)...);
  }
  template <class... Handler>
  static void remove_OrientationChanged(Handler&&... handler) {
    OrientationChanged.RemoveListener(std::forward<Handler>(handler)...);
  }
  // Drops every subscriber.
  static void ClearSubscribers();

  void Start() override;
  void Update() override;

  engine::DeviceOrientation lastOrientation() const { return lastOrientation_; }

 private:
  engine::DeviceOrientation lastOrientation_ = engine::DeviceOrientation::Unknown;
  bool watching_ = false;
};

// Registered wherever the watcher is used, so no run's subscribers reach the next.
inline const bool kOrientationWatcherResetRegistered =
    (engine::StaticReset::Register(&OrientationWatcher::ClearSubscribers), true);

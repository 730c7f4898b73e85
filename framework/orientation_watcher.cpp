#include "framework/orientation_watcher.h"

#include "engine/game_object.h"

void OrientationWatcher::ClearSubscribers() { OrientationChanged.Clear(); }

void OrientationWatcher::Start() {
  if (engine::Device::generation() != engine::Device::kIPhoneX) {
    // The destroy waits for the frame's end; until then Update must not announce an
    // orientation on a device that has no cut-out to avoid.
    watching_ = false;
    engine::Object::Destroy(this);
    return;
  }
  watching_ = true;
  lastOrientation_ = engine::DeviceOrientation::Unknown;
}

void OrientationWatcher::Update() {
  if (!watching_) return;
  const engine::DeviceOrientation current = engine::Device::orientation();
  if (current == lastOrientation_) return;
  lastOrientation_ = current;
  OrientationChanged.Invoke(current);
}

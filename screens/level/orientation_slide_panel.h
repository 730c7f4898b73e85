#pragma once
// Moves a rectangle 50 units right while the device is held landscape-left (clear of a
// display cut-out) and back home in landscape-right.
#include "engine/behaviour.h"
#include "engine/math/vector2.h"
#include "engine/platform/device.h"
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"

class OrientationSlidePanel : public engine::Behaviour {
 public:
  static constexpr float kShift = 50.0f;

  // Takes the rect's current place as home and follows the orientation watcher.
  void OnEnable() override;
  void OnDisable() override;
  void OnOrientationChanged(engine::DeviceOrientation orientation);

  engine::Vector2 get_HomePosition() const { return home_; }
  void set_HomePosition(engine::Vector2 value) { home_ = value; }
  // Scene data.
  void set_Rect(engine::ui::RectTransform* value) { rect_ = value; }

 private:
  engine::Ref<engine::ui::RectTransform> rect_;
  engine::Vector2 home_{};
};

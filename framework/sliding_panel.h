#pragma once
// A pointer relay that slides a panel with the drag: the drag adds to an offset of at
// most maxDistance, which the target's anchored position follows with a damped spring;
// a press or a release sets the offset back to zero, so the panel glides home.
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/ui/rect_transform.h"
#include "framework/pointer_relay.h"

class SlidingPanel : public PointerRelay {
 public:
  // The offset's largest length, in the target's anchored units.
  float maxDistance = 200.0f;
  // The panel that moves.
  engine::Ref<engine::ui::RectTransform> target;
  // Seconds of the damped follow.
  float smoothTime = 0.1f;

  engine::Vector2 get_Offset() const { return offset_; }
  void set_Offset(engine::Vector2 value) { offset_ = value; }
  void AddOffset(engine::Vector2 delta) { offset_ = offset_ + delta; }
  void ResetOffset(engine::Vector2 /*ignored*/) { offset_ = engine::Vector2(); }

  // The start-up wiring of its own events.
  void Connect();

  void Start() override;
  void Update() override;

 private:
  engine::Vector2 offset_;
  engine::Vector2 velocity_;
};

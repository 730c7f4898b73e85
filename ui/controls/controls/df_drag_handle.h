#pragma once
// dfDragHandle: an invisible control inside another (typically along its top edge, as a
// title bar) that moves that parent with the mouse or a finger. The pointer's ray meets
// a plane; the parent moves by the difference between successive meeting points, in
// whole pixels.
#include "engine/math/vector3.h"
#include "ui/core/df_control.h"

class dfDragHandle : public dfControl {
 public:
  static constexpr engine::Vector2 kDefaultSize{200.0f, 25.0f};
  static constexpr float kDefaultHeightInParent = 30.0f;

  void Start() override;
  void OnMouseDown(dfMouseEventArgs* args) override;
  void OnMouseMove(dfMouseEventArgs* args) override;
  void OnMouseUp(dfMouseEventArgs* args) override;

 private:
  engine::Vector3 lastPosition_{};
};

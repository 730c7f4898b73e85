#pragma once
// WindowTilt: turns its control about the vertical axis by where the control stands
// across the camera's view, so windows near the edges seem tilted toward the viewer:
// -20 degrees at the left edge, 0 at the centre, +20 at the right, unclamped beyond.
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "ui/core/df_control.h"

class WindowTilt : public engine::Behaviour {
 public:
  // Without a control on its object the component disables itself.
  void Start() override;
  void Update() override;

 private:
  engine::Ref<dfControl> control_;
};

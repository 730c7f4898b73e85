#pragma once
// Shows and hides toolkit controls with a short grow-and-fade: a shown control fades in
// from transparent and 20 units high to its own height in 0.15 s; a hidden one shrinks
// and fades out, then its object is destroyed. One control is current at a time.
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"

class dfControl;

class ControlFader : public engine::Behaviour {
 public:
  static constexpr float kDuration = 0.15f;
  static constexpr float kCollapsedHeight = 20.0f;

  // Replaces the current control (its object is destroyed) and fades the new one in.
  void Show(dfControl* control);
  void Hide(dfControl* control);
  dfControl* get_Current() const;

 private:
  engine::Routine FadeInRoutine(engine::Ref<dfControl> control);
  engine::Routine FadeOutRoutine(engine::Ref<dfControl> control);

  engine::Ref<dfControl> current_;
};

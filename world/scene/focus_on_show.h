#pragma once
// Gives a toolkit control the input focus when the control of its own object shows:
// at the end of that frame, so the showing has finished first. At start it focuses the
// target when that is already visible.
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "ui/core/df_control.h"

class FocusOnShow : public engine::Behaviour {
 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The visibility notification of the object's controls: only the own control's
  // showing counts.
  void OnIsVisibleChanged(dfControl* control, bool visible);

  // Scene data.
  void set_Target(dfControl* target) { target_ = target; }

 private:
  engine::Routine FocusAtEndOfFrame(dfControl* control, bool visible);

  engine::Ref<dfControl> target_;
  engine::Ref<dfControl> ownControl_;
};

#pragma once
// The hold button's looks: a press plays the pressed tween (stopping the released one),
// a release the released tween, and the hold's progress drives a second fill image.
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "ui/tweens/df_playable_base.h"

class HoldToConfirmButton;

class HoldButtonVisuals : public engine::Behaviour {
 public:
  void Start() override;

  // Scene data.
  void set_HoldButton(HoldToConfirmButton* value);
  void set_FillImage(engine::ui::Image* value) { fillImage_ = value; }
  void set_PressedTween(dfPlayableBase* value) { pressedTween_ = value; }
  void set_ReleasedTween(dfPlayableBase* value) { releasedTween_ = value; }

 private:
  void OnPressed();
  void OnReleased();
  void OnProgress(float progress);

  engine::Ref<HoldToConfirmButton> holdButton_;
  engine::Ref<engine::ui::Image> fillImage_;
  engine::Ref<dfPlayableBase> pressedTween_;
  engine::Ref<dfPlayableBase> releasedTween_;
};

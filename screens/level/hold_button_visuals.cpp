#include "screens/level/hold_button_visuals.h"

#include "screens/level/hold_to_confirm_button.h"

void HoldButtonVisuals::set_HoldButton(HoldToConfirmButton* value) { holdButton_ = value; }

void HoldButtonVisuals::Start() {
  HoldToConfirmButton* button = holdButton_.get();
  if (button == nullptr) return;
  // Refs, not this: the callbacks live in the button, which may outlive this component.
  const engine::Ref<HoldButtonVisuals> self(this);
  button->set_PressedCallback([self] {
    HoldButtonVisuals* visuals = self.get();
    if (visuals == nullptr) return;
    if (dfPlayableBase* released = visuals->releasedTween_.get()) released->Stop();
    if (dfPlayableBase* pressed = visuals->pressedTween_.get()) pressed->Play();
  });
  button->set_ReleasedCallback([self] {
    HoldButtonVisuals* visuals = self.get();
    if (visuals == nullptr) return;
    if (dfPlayableBase* pressed = visuals->pressedTween_.get()) pressed->Stop();
    if (dfPlayableBase* released = visuals->releasedTween_.get()) released->Play();
  });
  button->set_ProgressCallback([self](float progress) {
    HoldButtonVisuals* visuals = self.get();
    if (visuals == nullptr) return;
    if (engine::ui::Image* fill = visuals->fillImage_.get()) fill->set_fillAmount(progress);
  });
}

/*
 * Translates the hold button's three events into tweens and a fill image. Start subscribes to the
 * button, which then drives everything here; each visual is optional and skipped when unset.
 */
#include "screens/level/hold_button_visuals.h"

#include "screens/level/hold_to_confirm_button.h"

void HoldButtonVisuals::set_HoldButton(HoldToConfirmButton* value) { holdButton_ = value; }

void HoldButtonVisuals::Start() {
  HoldToConfirmButton* button = holdButton_.get();
  if (button == nullptr) return;
  // Added beside any other listener; dropped when this component goes.
  button->get_PressedCallback().AddListener(this, &HoldButtonVisuals::OnPressed);
  button->get_ReleasedCallback().AddListener(this, &HoldButtonVisuals::OnReleased);
  button->get_ProgressCallback().AddListener(this, &HoldButtonVisuals::OnProgress);
}

// The opposite tween is stopped first so that the two do not run against each other.
void HoldButtonVisuals::OnPressed() {
  if (dfPlayableBase* released = releasedTween_.get()) released->Stop();
  if (dfPlayableBase* pressed = pressedTween_.get()) pressed->Play();
}

// One press can bring this twice: when the hold completes and again when the pointer goes up.
void HoldButtonVisuals::OnReleased() {
  if (dfPlayableBase* pressed = pressedTween_.get()) pressed->Stop();
  if (dfPlayableBase* released = releasedTween_.get()) released->Play();
}

void HoldButtonVisuals::OnProgress(float progress) {
  if (engine::ui::Image* fill = fillImage_.get()) fill->set_fillAmount(progress);
}

/*
 * Keeps the interactable, pressed and hovered flags and turns them into one tint for the target
 * graphic. Each change of a flag, the colours or the graphic must be followed by ApplyState(),
 * since nothing polls for it.
 */
#include "engine/ui/selectable.h"

#include "engine/game_object.h"

namespace engine::ui {

void Selectable::set_interactable(bool value) {
  interactable_ = value;
  ApplyState();
}

void Selectable::set_colourBlock(const ColourBlock& value) {
  colours_ = value;
  ApplyState();
}

void Selectable::set_targetGraphic(Graphic* value) {
  targetGraphic_ = value;
  ApplyState();
}

SelectionState Selectable::state() const {
  // The order is the priority: a held control that is also hovered shows pressed, and a disabled
  // one hides both flags without clearing them.
  if (!interactable_) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Hover;
  return SelectionState::Normal;
}

Color Selectable::stateColour() const {
  switch (state()) {
    case SelectionState::Disabled: return colours_.disabledColour;
    case SelectionState::Pressed: return colours_.pressedColour;
    case SelectionState::Hover: return colours_.hoverColour;
    case SelectionState::Normal: break;
  }
  return colours_.normalColour;
}

void Selectable::ApplyState() {
  if (Graphic* graphic = targetGraphic_.get()) graphic->set_stateTint(stateColour());
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pressed_ = true;
  ApplyState();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  ApplyState();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  hovered_ = true;
  ApplyState();
}

void Selectable::OnPointerExit(const PointerEvent&) {
  hovered_ = false;
  ApplyState();
}

void Selectable::Awake() {
  // Fills in only a missing graphic, so one set earlier stays; the tint itself is left to
  // OnEnable().
  if (!targetGraphic_) targetGraphic_ = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(); }

void Selectable::OnDisable() {
  // A control switched off mid-press comes back unpressed.
  pressed_ = hovered_ = false;
  ApplyState();
}

}  // namespace engine::ui

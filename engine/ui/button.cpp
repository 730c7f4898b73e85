/*
 * Runs the click listeners, for pointer clicks and direct Press calls alike.
 */
#include "engine/ui/button.h"

namespace engine::ui {

void Button::Press() {
  if (!interactable() || !isActiveAndEnabled()) return;
  clickListeners_.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

}  // namespace engine::ui

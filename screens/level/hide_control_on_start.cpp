/*
 * Hides the toolkit control on the same object once at start, and does nothing without one.
 */
#include "screens/level/hide_control_on_start.h"

#include "engine/application.h"
#include "engine/game_object.h"
#include "ui/core/df_control.h"

void HideControlOnStart::Start() {
  auto* control = GetComponent<dfControl>();
  if (control == nullptr) return;
  if (hideAlways_ || (hideInEditor_ && engine::Application::isEditor())) control->Hide();
}

/*
 * Moves keyboard focus from this object's control to a neighbour chosen in the scene data.
 * OnKeyDown is reflected by name so that the toolkit's key message can reach it, and Start and
 * OnEnable can each claim focus for the object's own control.
 */
#include "screens/level/focus_navigator.h"

#include "engine/game_object.h"
#include "engine/reflection.h"

ENGINE_REFLECT(FocusNavigator, engine::Behaviour) { r.Method("OnKeyDown", &FocusNavigator::OnKeyDown); }

void FocusNavigator::FocusOwnControl() {
  if (auto* control = GetComponent<dfControl>()) control->Focus();
}

void FocusNavigator::Start() {
  if (focusOnStart_) FocusOwnControl();
}

void FocusNavigator::OnEnable() {
  if (focusOnEnable_) FocusOwnControl();
}

void FocusNavigator::FocusDefault() {
  if (default_) default_->Focus();
}

void FocusNavigator::OnKeyDown(dfControl* /*control*/, dfKeyEventArgs* args) {
  dfControl* target = nullptr;
  switch (args->KeyCode) {
    case kUp: target = up_.get(); break;
    case kDown: target = down_.get(); break;
    case kRight: target = right_.get(); break;
    case kLeft: target = left_.get(); break;
    case kTab: target = args->get_Shift() ? previous_.get() : next_.get(); break;
    default: return;
  }
  // A direction without a control leaves the event unused, so other handlers can still take the
  // key.
  if (target == nullptr) return;
  target->Focus();
  args->Use();
}

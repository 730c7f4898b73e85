/*
 * Keeps a toggle's state, its check graphic and its group in step. A change asked of a toggle goes
 * through Set, which may refuse it, then updates the graphic, lets the group turn the others off
 * and raises the event last.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine::ui {

// The copy starts without a group, as the group's list doesn't hold it; set_group joins it.
Toggle::Toggle(const Toggle& other)
    : Selectable(other), isOn_(other.isOn_), checkGraphic_(other.checkGraphic_), valueChanged_(other.valueChanged_) {}

void Toggle::set_isOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
  if (value == isOn_) return;
  ToggleGroup* g = group_.get();
  // The group's one toggle that is on stays on unless the group allows none.
  if (!value && g != nullptr && !g->allowSwitchOff()) return;
  isOn_ = value;
  ShowCheck();
  // The others go off before this toggle's own event, so its listeners find the group settled.
  if (value && g != nullptr) g->TurnedOn(this);
  if (notify) valueChanged_.Invoke(isOn_);
}

void Toggle::ShowCheck() {
  if (Graphic* check = checkGraphic_.get()) check->set_enabled(isOn_);
}

void Toggle::set_checkGraphic(Graphic* value) {
  checkGraphic_ = value;
  ShowCheck();
}

// Leaving comes first, so the toggle is not listed in two groups.
void Toggle::set_group(ToggleGroup* value) {
  if (ToggleGroup* old = group_.get()) old->Leave(this);
  group_ = value;
  if (value != nullptr) value->Join(this);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!interactable() || !isActiveAndEnabled()) return;
  set_isOn(!isOn_);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->Leave(this);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const auto& t : toggles_) {
    if (Toggle* toggle = t.get(); toggle != nullptr && toggle->isOn()) on.push_back(toggle);
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff() {
  if (!allowSwitchOff_) return;
  for (Toggle* toggle : ActiveToggles()) toggle->set_isOn(false);
}

void ToggleGroup::Join(Toggle* toggle) {
  toggles_.emplace_back(toggle);
  // A toggle that joins on wins over the one that was on.
  if (toggle->isOn()) TurnedOn(toggle);
}

void ToggleGroup::Leave(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::TurnedOn(Toggle* on) {
  // Loops over a copy, as a listener may make a toggle join or leave during the calls.
  for (const auto& t : std::vector<Ref<Toggle>>(toggles_)) {
    Toggle* other = t.get();
    if (other == nullptr || other == on || !other->isOn()) continue;
    // Written directly, as Set would refuse to turn a toggle off in a group that doesn't allow
    // none.
    other->isOn_ = false;
    other->ShowCheck();
    other->valueChanged_.Invoke(false);
  }
}

}  // namespace engine::ui

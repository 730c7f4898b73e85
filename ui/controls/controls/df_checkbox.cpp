/*
 * Holds a check state and passes each change through set_IsChecked, which stores the value, lets
 * OnCheckChanged tell the listeners and then has the group uncheck its other members. Pointer
 * clicks and the Space key both end in OnClick, which toggles a lone box or goes through the
 * group. Listeners may destroy the box, so a dfLivenessGuard is tested after the calls that run
 * them.
 */
#include "ui/controls/controls/df_checkbox.h"

#include <vector>

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/text/controls/df_label.h"

// Data bindings read and set the check by name.
ENGINE_REFLECT(dfCheckbox, dfControl) {
  r.Property("IsChecked", &dfCheckbox::get_IsChecked, &dfCheckbox::set_IsChecked);
}

// An equal value returns at once, which also ends the mutual calls with
// handleGroupedCheckboxChecked: its closing set_IsChecked(true) then finds the box already
// checked.
void dfCheckbox::set_IsChecked(bool value) {
  if (value == isChecked_) return;
  isChecked_ = value;
  const dfLivenessGuard guard(this);
  OnCheckChanged();
  if (!guard) return;
  if (value && group_) handleGroupedCheckboxChecked();
}

void dfCheckbox::set_CheckIcon(dfControl* value) {
  if (value == checkIcon_.get()) return;
  checkIcon_ = value;
  Invalidate();
}

void dfCheckbox::set_Label(dfLabel* value) {
  if (value == label_.get()) return;
  label_ = value;
  Invalidate();
}

void dfCheckbox::set_GroupContainer(dfControl* value) {
  if (value == group_.get()) return;
  group_ = value;
  Invalidate();
}

std::u16string dfCheckbox::get_Text() const {
  if (dfLabel* label = label_.get()) return label->get_Text();
  return std::u16string(kNoLabelText);
}

void dfCheckbox::set_Text(std::u16string_view value) {
  if (dfLabel* label = label_.get()) label->set_Text(value);
}

void dfCheckbox::OnCheckChanged() {
  const dfLivenessGuard guard(this);
  const engine::Value args[] = {engine::Value(this), engine::Value(isChecked_)};
  SignalHierarchy(kCheckChangedMessage, args);
  if (!guard) return;
  CheckChanged.Invoke(this, isChecked_);
  if (!guard) return;
  if (dfControl* icon = checkIcon_.get()) {
    if (isChecked_) icon->BringToFront();
    icon->set_IsVisible(isChecked_);
  }
}

void dfCheckbox::handleGroupedCheckboxChecked() {
  dfControl* group = group_.get();
  if (group == nullptr) return;
  const dfLivenessGuard guard(this);
  // Handles rather than raw pointers, because unchecking one box runs listeners that may destroy
  // another one in the list.
  std::vector<engine::Ref<dfCheckbox>> boxes;
  for (dfCheckbox* box : group->gameObject()->GetComponentsInChildren<dfCheckbox>()) boxes.emplace_back(box);
  for (const engine::Ref<dfCheckbox>& handle : boxes) {
    dfCheckbox* box = handle.get();
    if (box == nullptr || box == this || box->group_.get() != group || !box->isChecked_) continue;
    box->set_IsChecked(false);
    if (!guard) return;
  }
  set_IsChecked(true);
}

void dfCheckbox::OnClick(dfMouseEventArgs* args) {
  const dfLivenessGuard guard(this);
  dfControl::OnClick(args);
  if (!guard || !get_IsInteractive()) return;
  if (group_) {
    handleGroupedCheckboxChecked();
  } else {
    set_IsChecked(!isChecked_);
  }
  if (!guard) return;
  args->Use();
}

void dfCheckbox::OnKeyPress(dfKeyEventArgs* args) {
  if (clickWhenSpacePressed_ && get_IsInteractive() && args->KeyCode == kSpaceKeyCode) {
    // Space is turned into a left click without a real ray or position, so grouped and lone boxes
    // react as they do to the pointer.
    dfMouseEventArgs click(this, dfMouseButtons::Left, 1, engine::Ray(), engine::Vector2(), 0.0f);
    OnClick(&click);
    return;
  }
  dfControl::OnKeyPress(args);
}

void dfCheckbox::Start() {
  // Matches the mark to the initial state without sending the message or raising the event.
  if (dfControl* icon = checkIcon_.get()) {
    icon->BringToFront();
    icon->set_IsVisible(isChecked_);
  }
}

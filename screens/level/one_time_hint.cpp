/*
 * Start hooks the button and clears the flag, Show raises it and the button lowers it, even where
 * a panel is unset.
 */
#include "screens/level/one_time_hint.h"

void OneTimeHint::Start() {
  if (engine::ui::Button* button = button_.get()) button->clickListeners().AddListener(this, [this] { OnButton(); });
  wasShown_ = false;
}

void OneTimeHint::Show() {
  if (TweenPanel* panel = firstPanel_.get()) panel->Show();
  wasShown_ = true;
}

void OneTimeHint::OnButton() {
  if (TweenPanel* panel = secondPanel_.get()) panel->Show();
  wasShown_ = false;
}

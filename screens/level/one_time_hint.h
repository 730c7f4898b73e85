#pragma once
// A hint shown once: the game manager shows its first panel and waits while it is
// shown; the button shows the second panel (the one that closes the hint) and ends the
// wait.
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "screens/menu/panel_switch.h"

class OneTimeHint : public engine::Behaviour {
 public:
  void Start() override;

  void Show();
  void OnButton();
  bool get_WasShown() const { return wasShown_; }
  void set_WasShown(bool value) { wasShown_ = value; }

  // Scene data.
  void set_Panels(TweenPanel* first, TweenPanel* second) { firstPanel_ = first, secondPanel_ = second; }
  void set_Button(engine::ui::Button* button) { button_ = button; }

 private:
  engine::Ref<TweenPanel> firstPanel_;
  engine::Ref<TweenPanel> secondPanel_;
  engine::Ref<engine::ui::Button> button_;
  bool wasShown_ = false;
};

#pragma once
// A hint the game manager shows once: Show opens the first panel and remembers it; the
// hint's button opens the second panel and clears the mark.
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
  void set_FirstPanel(TweenPanel* value) { firstPanel_ = value; }
  void set_SecondPanel(TweenPanel* value) { secondPanel_ = value; }
  void set_Button(engine::ui::Button* value) { button_ = value; }

 private:
  engine::Ref<TweenPanel> firstPanel_;
  engine::Ref<TweenPanel> secondPanel_;
  engine::Ref<engine::ui::Button> button_;
  bool wasShown_ = false;
};

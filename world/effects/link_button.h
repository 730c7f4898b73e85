#pragma once
// A debug overlay of two lines: a title, then a label beside a button that shows a web
// address and opens it when pressed.
#include "engine/behaviour.h"

class LinkButton : public engine::Behaviour {
 public:
  static constexpr float kTitleWidth = 300.0f;
  static constexpr float kLabelWidth = 60.0f;
  static constexpr float kButtonWidth = 260.0f;

  void OnGUI() override;
};

#pragma once
// A button: a click (press and release over it) calls its click listeners while it is
// interactable.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Selectable {
 public:
  Button() = default;
  Button(const Button&) = default;

  UIEvent<>& clickListeners() { return clickListeners_; }

  // What a click does: the listeners, when the button is interactable and live.
  void Press();

  void OnPointerClick(const PointerEvent& event) override;
  unsigned takes() const override { return Selectable::takes() | kClick; }

 private:
  UIEvent<> clickListeners_;
};

}  // namespace engine::ui

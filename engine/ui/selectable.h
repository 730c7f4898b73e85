#pragma once
// A UI element the player can press: interactable or not, and a colour block that tints
// its target graphic by state (normal, hover, pressed while held, disabled). The pointer
// handlers are virtual so that a derived control (a hold-to-confirm button) adds its own
// behaviour and calls these for the usual handling.
#include "engine/behaviour.h"
#include "engine/math/color.h"
#include "engine/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_event.h"

namespace engine::ui {

struct ColourBlock {
  Color normalColour{1.0f, 1.0f, 1.0f, 1.0f};
  Color hoverColour{0.96f, 0.96f, 0.96f, 1.0f};
  Color pressedColour{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColour{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class SelectionState { Normal, Hover, Pressed, Disabled };

class Selectable : public Behaviour, public PointerHandler {
 public:
  bool interactable() const { return interactable_; }
  void set_interactable(bool value);
  const ColourBlock& colourBlock() const { return colours_; }
  void set_colourBlock(const ColourBlock& value);
  // The graphic tinted by state; the graphic on the same object unless set.
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void set_targetGraphic(Graphic* value);

  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }
  SelectionState state() const;
  // The colour the state gives (what the target graphic is tinted with).
  Color stateColour() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;
  unsigned takes() const override { return kDown | kUp | kEnter | kExit; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  Selectable() = default;
  Selectable(const Selectable&) = default;
  // Tints the target graphic for the current state.
  void ApplyState();

 private:
  bool interactable_ = true;
  ColourBlock colours_;
  Ref<Graphic> targetGraphic_;
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace engine::ui

#pragma once
// A button that acts only when held for its hold time: while held a fill image grows,
// released it drains at twice the speed. A completed hold leaves the level through the
// pause menu, once; presses while a screen transition runs are ignored, so a press
// during the leave fade cannot leave a second time.
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

class PauseMenu;

class HoldToConfirmButton : public engine::ui::Button {
 public:
  HoldToConfirmButton() = default;
  HoldToConfirmButton(const HoldToConfirmButton&) = default;

  float get_HeldTime() const { return heldTime_; }
  void set_HeldTime(float value) { heldTime_ = value; }

  void Start() override;
  void OnPointerDown(const engine::ui::PointerEvent& event) override;
  void OnPointerUp(const engine::ui::PointerEvent& event) override;

  // Scene data.
  void set_HoldTime(float value) { holdTime_ = value; }
  float get_HoldTime() const { return holdTime_; }
  void set_FillImage(engine::ui::Image* value) { fillImage_ = value; }
  // Every held frame, with held time / hold time.
  engine::Event<float>& get_ProgressCallback() { return progress_; }
  // When the pointer goes down.
  engine::Event<>& get_PressedCallback() { return pressed_; }
  // When the pointer goes up, and when the hold completes.
  engine::Event<>& get_ReleasedCallback() { return released_; }

 private:
  engine::Routine Hold();
  engine::Routine Release();
  void ShowFill();

  engine::Ref<PauseMenu> pauseMenu_;
  float holdTime_ = 1.0f;
  engine::Ref<engine::ui::Image> fillImage_;
  engine::Event<float> progress_;
  engine::Event<> pressed_;
  engine::Event<> released_;
  float heldTime_ = 0.0f;
};

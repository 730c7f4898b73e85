#pragma once
// A button that acts only when held for its hold time: while held a fill image grows,
// released it drains at twice the speed. A completed hold leaves the level through the
// pause menu, once; presses while a screen transition runs are ignored, so a press
// during the leave fade cannot leave a second time.
#include <functional>

#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

class PauseMenu;

class HoldToConfirmButton : public engine::ui::Button {
 public:
  using ProgressCallback = std::function<void(float)>;
  using Callback = std::function<void()>;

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
  void set_ProgressCallback(ProgressCallback value) { progress_ = std::move(value); }
  // When the pointer goes down.
  void set_PressedCallback(Callback value) { pressed_ = std::move(value); }
  // When the pointer goes up, and when the hold completes.
  void set_ReleasedCallback(Callback value) { released_ = std::move(value); }

 private:
  engine::Routine Hold();
  engine::Routine Release();
  void ShowFill();

  engine::Ref<PauseMenu> pauseMenu_;
  float holdTime_ = 1.0f;
  engine::Ref<engine::ui::Image> fillImage_;
  ProgressCallback progress_ = [](float) {};
  Callback pressed_ = [] {};
  Callback released_ = [] {};
  float heldTime_ = 0.0f;
};

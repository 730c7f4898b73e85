/*
 * Measures how long the pointer stays down and leaves the level once the hold time is passed.
 * Pointer down runs Hold and pointer up runs Release; both work on heldTime_, so only one of them
 * may run at a time.
 */
#include "screens/level/hold_to_confirm_button.h"

#include "engine/object.h"
#include "engine/time.h"
#include "framework/scene_utils.h"
#include "framework/screen_transition.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/pause_menu.h"

void HoldToConfirmButton::Start() {
  heldTime_ = 0.0f;
  if (engine::ui::Image* fill = fillImage_.get()) fill->set_fillAmount(0.0f);
  pauseMenu_ = engine::Object::FindObjectOfType<PauseMenu>();
}

void HoldToConfirmButton::OnPointerDown(const engine::ui::PointerEvent& event) {
  if (ScreenTransition::get_IsRunning()) return;
  // Ends a running drain but keeps heldTime_. With a hold time of 1 s, a release at 0.6 s followed
  // by 0.2 s of draining resumes from 0.2 s.
  StopAllCoroutines();
  StartCoroutine(Hold());
  pressed_.Invoke();
  Button::OnPointerDown(event);
  SceneUtils::PlaySoundByName(kHoldPressSound, false, nullptr, 0.0f);
}

void HoldToConfirmButton::OnPointerUp(const engine::ui::PointerEvent& event) {
  StopAllCoroutines();
  StartCoroutine(Release());
  released_.Invoke();
  Button::OnPointerUp(event);
}

void HoldToConfirmButton::ShowFill() {
  if (engine::ui::Image* fill = fillImage_.get()) fill->set_fillAmount(heldTime_ / holdTime_);
}

engine::Routine HoldToConfirmButton::Hold() {
  while (heldTime_ <= holdTime_) {
    heldTime_ += engine::Time::deltaTime();
    ShowFill();
    progress_.Invoke(heldTime_ / holdTime_);
    co_await engine::NextFrame{};
  }
  // Reached only by a full hold, since lifting the pointer earlier stops this coroutine.
  released_.Invoke();
  if (PauseMenu* menu = pauseMenu_.get()) menu->FadeOutAndLeave();
}

engine::Routine HoldToConfirmButton::Release() {
  while (heldTime_ > 0.0f) {
    heldTime_ -= 2.0f * engine::Time::deltaTime();
    ShowFill();
    co_await engine::NextFrame{};
  }
}

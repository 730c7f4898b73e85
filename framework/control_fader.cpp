/*
 * Show and Hide each start a coroutine that moves opacity and height together, one step a frame.
 * Both fades share current_: a loop ends early once its control is gone or no longer current,
 * which is tested again after every wait.
 */
#include "framework/control_fader.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/time.h"
#include "ui/core/df_control.h"

dfControl* ControlFader::get_Current() const { return current_.get(); }

void ControlFader::Show(dfControl* control) {
  if (dfControl* previous = current_.get()) {
    // Stops running fades before the control they may be driving is destroyed.
    StopAllCoroutines();
    engine::Object::Destroy(previous->gameObject());
  }
  current_ = control;
  StartCoroutine(FadeInRoutine(control));
}

void ControlFader::Hide(dfControl* control) { StartCoroutine(FadeOutRoutine(control)); }

engine::Routine ControlFader::FadeInRoutine(engine::Ref<dfControl> control) {
  float elapsed = 0.0f;
  // Read before the loop, which overwrites the height.
  const float targetHeight = control ? control->get_Height() : 0.0f;
  while (control && current_ == control && elapsed < kDuration) {
    // Capped so the last step lands on t = 1: 0.14 + 0.02 becomes 0.15.
    elapsed = std::min(elapsed + engine::Time::deltaTime(), kDuration);
    const float t = elapsed / kDuration;
    control->set_Opacity(engine::Mathf::Lerp(0.0f, 1.0f, t));
    control->set_Height(engine::Mathf::Lerp(kCollapsedHeight, targetHeight, t));
    co_await engine::NextFrame{};
  }
  if (!control) co_return;
  control->set_Opacity(1.0f);
  control->set_Height(targetHeight);
  co_await engine::NextFrame{};
  if (dfControl* live = control.get()) live->Invalidate();
}

engine::Routine ControlFader::FadeOutRoutine(engine::Ref<dfControl> control) {
  float elapsed = 0.0f;
  const float startHeight = control ? control->get_Height() : 0.0f;
  while (control && current_ == control && elapsed < kDuration) {
    elapsed = std::min(elapsed + engine::Time::deltaTime(), kDuration);
    const float t = elapsed / kDuration;
    control->set_Opacity(engine::Mathf::Lerp(1.0f, 0.0f, t));
    control->set_Height(engine::Mathf::Lerp(startHeight, kCollapsedHeight, t));
    co_await engine::NextFrame{};
  }
  current_.reset();
  // The control may have gone during the last wait, so it is looked up again.
  if (dfControl* live = control.get()) engine::Object::Destroy(live->gameObject());
}

/*
 * Drives the scale and spin tweens of a target object and tracks what entered the marker's
 * trigger. Show and Play both stop the target's running tweens first, so each replaces the other's
 * animation and a looping pulse cannot work against a show or hide. Without a target they do
 * nothing.
 */
#include "screens/level/marker_tween.h"

#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "screens/level/level_screen_names.h"

namespace {

engine::TweenArgs MotionArgs(const engine::Vector3& amount, float time, std::u16string_view ease,
                             engine::TweenLoop loop) {
  using engine::TweenOption;
  return engine::TweenArgs{{TweenOption::kAmount, amount},
                           {TweenOption::kTime, time},
                           {TweenOption::kEase, engine::Value(ease)},
                           {TweenOption::kLoop, static_cast<int>(loop)}};
}

}  // namespace

void MarkerTween::Show(bool shown) {
  if (!target_) return;
  engine::Tween::Stop(target_.get());
  engine::Tween::ScaleTo(target_.get(), MotionArgs(shown ? shownScale_ : engine::Vector3(0.0f, 0.0f, 0.0f), showTime_,
                                                   kMarkerScaleEase, engine::TweenLoop::None));
}

void MarkerTween::Play() {
  if (!target_) return;
  engine::Tween::Stop(target_.get());
  // The steps run together, since one changes scale and the other rotation; an unknown step is
  // skipped, and an empty list just leaves the target still.
  for (const int step : steps_) {
    if (step == kPulse) {
      engine::Tween::ScaleBy(target_.get(),
                             MotionArgs(pulseAmount_, pulseTime_, kMarkerScaleEase, engine::TweenLoop::PingPong));
    } else if (step == kSpin) {
      engine::Tween::RotateBy(target_.get(),
                              MotionArgs(spinAmount_, spinTime_, kMarkerSpinEase, engine::TweenLoop::Restart));
    }
  }
}

void MarkerTween::OnTriggerEnter(engine::Collider* other) {
  engine::GameObject* entering = other->gameObject();
  // Made before the handlers run, while the pointer is still good.
  const engine::Ref<engine::GameObject> enteringRef(entering);
  Entered.Invoke(entering, this);
  // A handler may have destroyed the object that entered.
  lastEntered_ = enteringRef;
}

void MarkerTween::OnTriggerExit(engine::Collider* other) {
  // If A enters and then B, A leaving keeps B; B leaving clears the field even with A still
  // inside.
  if (lastEntered_.get() == other->gameObject()) lastEntered_ = nullptr;
}

/*
 * Opens and closes a page by playing its panel's tweens. PlayTween starts a tween, remembers it
 * for Skip and, if input is to be blocked, starts a coroutine that holds the gate disabled until
 * the tween stops playing or is gone.
 */
#include "screens/menu/panel_switch.h"

#include "engine/input/input.h"
#include "engine/object.h"
#include "screens/level/input_gate.h"
#include "ui/tweens/df_playable_base.h"

void PanelSwitch::Open() { panel_->Show(); }

void PanelSwitch::Close() { panel_->Hide(); }

void TweenPanel::Start() {
  if (!inputGate_) inputGate_ = engine::Object::FindObjectOfType<InputGate>();
  if (showOnStart_) Show();
}

void TweenPanel::Show() { PlayTween(showTween_.get()); }

void TweenPanel::Hide() { PlayTween(hideTween_.get()); }

void TweenPanel::Skip() {
  if (dfPlayableBase* tween = currentTween_.get()) tween->Reset();
}

void TweenPanel::PlayTween(dfPlayableBase* tween) {
  if (tween == nullptr) return;
  // Play comes before the coroutine, whose loop would end at once on a tween not yet playing.
  tween->Play();
  currentTween_ = tween;
  if (blockInput_) StartCoroutine(BlockWhilePlaying(engine::Ref<dfPlayableBase>(tween)));
}

engine::Routine TweenPanel::BlockWhilePlaying(engine::Ref<dfPlayableBase> tween) {
  lastTouchCount_ = engine::Input::touchCount();
  while (tween && tween->get_IsPlaying()) {
    // Repeated every frame, so a gate enabled elsewhere meanwhile is disabled again.
    if (engine::Behaviour* gate = inputGate_.get()) gate->set_enabled(false);
    if (touchSkips_) {
      const int touches = engine::Input::touchCount();
      // Only a new touch skips: a finger already down when the tween began does not.
      if (lastTouchCount_ == 0 && touches > 0) Skip();
      lastTouchCount_ = touches;
    }
    co_await engine::NextFrame{};
  }
  if (engine::Behaviour* gate = inputGate_.get()) gate->set_enabled(true);
}

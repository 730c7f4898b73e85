#include "ui/tweens/df_tween_group.h"

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/send_message.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "ui/core/df_liveness_guard.h"

namespace {

bool IsLiveEnabled(const engine::Ref<dfPlayableBase>& entry) { return entry && entry->enabled(); }

}  // namespace

bool dfTweenGroup::get_IsPlaying() const {
  for (const auto& entry : Tweens) {
    if (IsLiveEnabled(entry) && entry->get_IsPlaying()) return true;
  }
  return false;
}

void dfTweenGroup::Start() {
  if (autoStart_ && !get_IsPlaying()) Play();
}

void dfTweenGroup::EnableTween(std::u16string_view name) {
  for (const auto& entry : Tweens) {
    if (entry && entry->get_TweenName() == name) {
      entry->Enable();
      return;
    }
  }
}

void dfTweenGroup::DisableTween(std::u16string_view name) {
  const std::string objectName = engine::ToUtf8(name);
  for (const auto& entry : Tweens) {
    if (entry && entry->name() == objectName) {
      entry->Disable();
      return;
    }
  }
}

void dfTweenGroup::Play() {
  const dfLivenessGuard guard(this);
  if (get_IsPlaying()) {
    Stop();
    if (!guard) return;
  }
  // A run still waiting out its start delay plays nothing yet, so it is not stopped
  // above; the new run replaces it rather than running beside it.
  StopAllCoroutines();
  Notify(Messages::Started, TweenStarted);
  if (!guard) return;
  StartCoroutine(Mode == dfTweenGroupMode::Concurrent ? RunConcurrent() : RunSequence());
}

void dfTweenGroup::Stop() { EndRun(&dfPlayableBase::Stop, Messages::Stopped, TweenStopped); }

void dfTweenGroup::Reset() { EndRun(&dfPlayableBase::Reset, Messages::Reset, TweenReset); }

void dfTweenGroup::EndRun(void (dfPlayableBase::*operation)(), std::string_view message,
                          dfTweenNotification& event) {
  if (!get_IsPlaying()) {
    // Nothing plays and nothing is said, but a run waiting out its start delay ends too:
    // it would start its entries after the stop.
    StopAllCoroutines();
    return;
  }
  StopAllCoroutines();
  const dfLivenessGuard guard(this);
  // A copy: an entry's handlers may edit the list.
  const std::vector<engine::Ref<dfPlayableBase>> entries = Tweens;
  for (const auto& entry : entries) {
    if (entry) (entry.get()->*operation)();
    if (!guard) return;
  }
  Notify(message, event);
}

engine::Routine dfTweenGroup::WaitForStartDelay() {
  if (startDelay_ > 0.0f) {
    const float deadline = engine::Time::realtimeSinceStartup() + startDelay_;
    while (engine::Time::realtimeSinceStartup() < deadline) co_await engine::NextFrame{};
  }
}

engine::Routine dfTweenGroup::RunConcurrent() {
  co_await WaitForStartDelay();
  for (std::size_t i = 0; i < Tweens.size(); ++i) {
    const engine::Ref<dfPlayableBase> entry = Tweens[i];
    if (IsLiveEnabled(entry)) entry->Play();
  }
  co_await engine::NextFrame{};
  // A disabled entry that still plays keeps the group from completing.
  auto anyPlaying = [this] {
    for (const auto& entry : Tweens) {
      if (entry && entry->get_IsPlaying()) return true;
    }
    return false;
  };
  while (anyPlaying()) co_await engine::NextFrame{};
  Notify(Messages::Completed, TweenCompleted);
}

engine::Routine dfTweenGroup::RunSequence() {
  co_await WaitForStartDelay();
  // The length is read again each time: entries may be added while the group plays.
  for (std::size_t index = 0; index < Tweens.size(); ++index) {
    const engine::Ref<dfPlayableBase> entry = Tweens[index];
    if (!IsLiveEnabled(entry)) continue;
    entry->Play();
    while (entry && entry->get_IsPlaying()) co_await engine::NextFrame{};
  }
  Notify(Messages::Completed, TweenCompleted);
}


ENGINE_REFLECT(dfTweenGroup, dfPlayableBase) {
  r.Event("TweenStarted", &dfTweenGroup::TweenStarted);
  r.Event("TweenStopped", &dfTweenGroup::TweenStopped);
  r.Event("TweenReset", &dfTweenGroup::TweenReset);
  r.Event("TweenCompleted", &dfTweenGroup::TweenCompleted);
  r.Property("AutoStart", &dfTweenGroup::get_AutoStart, &dfTweenGroup::set_AutoStart);
  r.Property("StartDelay", &dfTweenGroup::get_StartDelay, &dfTweenGroup::set_StartDelay);
  r.Method("EnableTween", &dfTweenGroup::EnableTween);
  r.Method("DisableTween", &dfTweenGroup::DisableTween);
}

#pragma once
// dfTweenGroup: plays a list of playables all at once or one after another, after an
// optional start delay of real time, and reports start, stop, reset and completion. It
// is playing exactly while one of its enabled entries plays.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"
#include "ui/controls/animation/df_tween_notification.h"
#include "ui/tweens/df_playable_base.h"

enum class dfTweenGroupMode : int { Concurrent = 0, Sequence = 1 };

class dfTweenGroup : public dfPlayableBase {
 public:
  struct Messages {
    static constexpr std::string_view Started = "TweenStarted", Stopped = "TweenStopped", Reset = "TweenReset",
                                      Completed = "TweenCompleted";
  };

  dfTweenNotification TweenStarted, TweenStopped, TweenReset, TweenCompleted;

  // Entries may be null or destroyed; they are skipped everywhere.
  std::vector<engine::Ref<dfPlayableBase>> Tweens;
  // Any value but Concurrent plays in sequence.
  dfTweenGroupMode Mode = dfTweenGroupMode::Concurrent;

  const std::u16string& get_TweenName() const override { return tweenName_; }
  void set_TweenName(std::u16string value) override { tweenName_ = std::move(value); }
  bool get_AutoStart() const { return autoStart_; }
  void set_AutoStart(bool value) { autoStart_ = value; }
  float get_StartDelay() const { return startDelay_; }
  void set_StartDelay(float value) { startDelay_ = value; }

  // Some entry is alive, enabled and playing.
  bool get_IsPlaying() const override;
  // Enables the first entry with that tween name.
  void EnableTween(std::u16string_view name);
  // Disables the first entry whose object has that name (the object name, unlike
  // EnableTween).
  void DisableTween(std::u16string_view name);

  void Play() override;
  void Run() override { Play(); }
  // Nothing while not playing (so a completed group cannot be reset through it).
  void Stop() override;
  void Reset() override;

  void Start() override;

 private:
  engine::Routine RunConcurrent();
  engine::Routine RunSequence();
  engine::Routine WaitForStartDelay();
  // Stop or reset: ends the coroutine, applies the operation to every entry, notifies.
  void EndRun(void (dfPlayableBase::*operation)(), std::string_view message, dfTweenNotification& event);

  std::u16string tweenName_;
  bool autoStart_ = false;
  float startDelay_ = 0.0f;
};

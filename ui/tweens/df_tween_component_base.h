#pragma once
// dfTweenComponentBase: what a member tween keeps whatever its value type: the name, the
// target member, the easing and curve, the timing, the loop type, how the start and end
// values are resolved against the member, the play state and the bound accessor. The
// typed part (values, clock, evaluation, events) is dfTweenComponent<T>.
#include <memory>
#include <optional>
#include <string>

#include "engine/animation_curve.h"
#include "engine/transform.h"
#include "ui/controls/animation/df_easing_functions.h"
#include "ui/controls/binding/df_component_member_info.h"
#include "ui/controls/binding/df_observable_property.h"
#include "ui/tweens/df_playable_base.h"

enum class dfTweenState : int { Stopped = 0, Paused = 1, Playing = 2, Started = 3 };
enum class dfTweenLoopType : int { Once = 0, Loop = 1, PingPong = 2 };

class dfTweenComponentBase : public dfPlayableBase {
 public:
  dfTweenComponentBase();
  // A copy (Instantiate of a prefab that carries the tween) keeps the settings and the
  // target, which the copy remaps onto the copied objects, and starts stopped and unbound.
  dfTweenComponentBase(const dfTweenComponentBase& other);
  dfTweenComponentBase& operator=(const dfTweenComponentBase&) = delete;

  const std::u16string& get_TweenName() const override { return tweenName_; }
  void set_TweenName(std::u16string value) override { tweenName_ = std::move(value); }

  // Changing these never restarts a running tween.
  const dfComponentMemberInfo* get_Target() const { return target_ ? &*target_ : nullptr; }
  void set_Target(std::optional<dfComponentMemberInfo> value) { target_ = std::move(value); }
  // Applied after the easing while set; the identity line over 0..1 by default.
  const std::optional<engine::AnimationCurve>& get_AnimationCurve() const { return curve_; }
  void set_AnimationCurve(std::optional<engine::AnimationCurve> value) { curve_ = std::move(value); }
  float get_StartDelay() const { return startDelay_; }
  void set_StartDelay(float value) { startDelay_ = value; }
  bool get_SyncStartToTarget() const { return syncStartToTarget_; }
  void set_SyncStartToTarget(bool value) { syncStartToTarget_ = value; }
  bool get_StartIsOffset() const { return startIsOffset_; }
  void set_StartIsOffset(bool value) { startIsOffset_ = value; }
  bool get_SyncEndToTarget() const { return syncEndToTarget_; }
  void set_SyncEndToTarget(bool value) { syncEndToTarget_ = value; }
  bool get_EndIsOffset() const { return endIsOffset_; }
  void set_EndIsOffset(bool value) { endIsOffset_ = value; }
  bool get_AutoRun() const { return autoRun_; }
  void set_AutoRun(bool value) { autoRun_ = value; }
  float get_Length() const { return length_; }
  // Negative lengths store 0.
  void set_Length(float value);
  // These two restart a tween that is not stopped (stop, then play).
  dfEasingType get_EasingType() const { return easingType_; }
  void set_EasingType(dfEasingType value);
  dfTweenLoopType get_LoopType() const { return loopType_; }
  void set_LoopType(dfTweenLoopType value);

  // Enabled and not stopped: paused tweens and ones waiting out their delay play.
  bool get_IsPlaying() const override { return enabled() && state_ != dfTweenState::Stopped; }
  bool get_IsPaused() const { return state_ == dfTweenState::Paused; }
  virtual void set_IsPaused(bool value);
  dfTweenState get_State() const { return state_; }
  void Pause() { set_IsPaused(true); }
  void Resume() { set_IsPaused(false); }
  void Run() override { Play(); }

  // The name, the target's object name and its member; the name alone without a valid target.
  std::u16string ToString() const;

  void Start() override;
  void OnDisable() override;

  // The object names from the top-most ancestor down to `transform`, joined by "/".
  static std::u16string GetPath(const engine::Transform* transform);
  // Not clamped: overshooting easings carry the value past its ends.
  static float Lerp(float start, float end, float t) { return start + (end - start) * t; }

  // A serialized setting with no property: Stop writes the end value first.
  bool JumpToEndOnStop = false;

  struct Messages {
    static constexpr std::string_view Started = "TweenStarted", Stopped = "TweenStopped", Paused = "TweenPaused",
                                      Resumed = "TweenResumed", Reset = "TweenReset", Completed = "TweenCompleted";
  };

 protected:
  virtual void OnPaused() = 0;
  virtual void OnResumed() = 0;
  virtual void OnStarted() = 0;
  virtual void OnStopped() = 0;
  virtual void OnReset() = 0;
  virtual void OnCompleted() = 0;

  // Checks the playing conditions and binds the member; false when the tween must not
  // play (disabled or inactive). Missing or invalid targets throw.
  bool PrepareToPlay();
  void ReleaseBinding();
  // A setting that changes how the tween runs: stop, then play, unless stopped.
  void RestartIfRunning();

  std::u16string tweenName_;
  std::optional<dfComponentMemberInfo> target_;
  dfEasingType easingType_ = dfEasingType::Linear;
  std::optional<engine::AnimationCurve> curve_;
  float length_ = 1.0f;
  bool syncStartToTarget_ = false;
  bool startIsOffset_ = false;
  bool syncEndToTarget_ = false;
  bool endIsOffset_ = false;
  dfTweenLoopType loopType_ = dfTweenLoopType::Once;
  bool autoRun_ = false;
  float startDelay_ = 0.0f;

  dfTweenState state_ = dfTweenState::Stopped;
  const dfEasingFunctions::EasingFunction* easingFunction_ = nullptr;
  std::unique_ptr<dfObservableProperty> boundProperty_;
  bool wasAutoStarted_ = false;
};

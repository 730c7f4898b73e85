#pragma once
// dfSpriteAnimation: plays the sprite names of a clip over a length of real time into a
// member of another component (normally a sprite's SpriteName), looping, once or
// ping-pong, forward or in reverse, and reports the playables' six notifications.
#include <memory>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "ui/controls/animation/df_tween_notification.h"
#include "ui/controls/binding/df_component_member_info.h"
#include "ui/controls/binding/df_observable_property.h"
#include "ui/core/df_animation_clip.h"
#include "ui/tweens/df_playable_base.h"
#include "ui/tweens/df_tween_component_base.h"

enum class dfPlayDirection : int { Forward = 0, Reverse = 1 };

class dfSpriteAnimation : public dfPlayableBase {
 public:
  static constexpr float kMinLength = 0.03f;

  dfTweenNotification TweenStarted, TweenStopped, TweenPaused, TweenResumed, TweenReset, TweenCompleted;

  const std::u16string& get_TweenName() const override { return tweenName_; }
  void set_TweenName(std::u16string value) override { tweenName_ = std::move(value); }
  dfAnimationClip* get_Clip() const { return clip_.get(); }
  void set_Clip(dfAnimationClip* value) { clip_ = value; }
  const dfComponentMemberInfo& get_Target() const { return target_; }
  void set_Target(dfComponentMemberInfo value) { target_ = std::move(value); }
  bool get_AutoRun() const { return autoRun_; }
  void set_AutoRun(bool value) { autoRun_ = value; }
  float get_Length() const { return length_; }
  // Never below kMinLength.
  void set_Length(float value);
  dfTweenLoopType get_LoopType() const { return loopType_; }
  void set_LoopType(dfTweenLoopType value) { loopType_ = value; }
  dfPlayDirection get_Direction() const { return direction_; }
  // Restarts a playing animation.
  void set_Direction(dfPlayDirection value);

  bool get_IsPlaying() const override { return isRunning_; }
  bool get_IsPaused() const { return isRunning_ && isPaused_; }
  void set_IsPaused(bool value);

  void Start() override;
  void Play() override;
  void PlayForward();
  void PlayReverse();
  void Run() override { Play(); }
  void Stop() override;
  // Shows the first sprite (playing or not); a playing animation also stops.
  void Reset() override;
  // Raises the pause notification each time, even when already paused.
  void Pause();
  void Resume();

  bool JumpToEndOnStop = false;

  // Writes `value` into the named field or property of `target` (any access).
  static void SetMemberValue(engine::Object* target, const std::u16string& memberName, const std::u16string& value);
  // The object names from the root down to `transform`, joined by "/".
  static std::u16string GetObjectPath(const engine::Transform* transform) {
    return dfTweenComponentBase::GetPath(transform);
  }

 private:
  engine::Routine Execute();
  void SetFrame(int index);
  void EndRun();

  std::u16string tweenName_ = u"Sprite Animation";
  engine::Ref<dfAnimationClip> clip_;
  dfComponentMemberInfo target_;
  dfTweenLoopType loopType_ = dfTweenLoopType::Loop;
  float length_ = 1.0f;
  bool autoRun_ = false;
  dfPlayDirection direction_ = dfPlayDirection::Forward;
  bool autoRunStarted_ = false;
  bool isRunning_ = false;
  bool isPaused_ = false;
  std::unique_ptr<dfObservableProperty> boundProperty_;
};

/*
 * Runs the tween as a small state machine. Play binds the member, resolves both ends and enters
 * Started; Update waits out the delay, moves to Playing and writes one value per frame; Stop,
 * Reset or the end of a single run returns to Stopped and drops the binding. Member reads and
 * writes pass through dfTweenValueBox. Notifications run foreign code that may destroy the tween,
 * which is why Play and Update hold a liveness guard across them.
 */
#pragma once
// dfTweenComponent<T>: a member tween of value type T. Play resolves the start and end
// values against the member and writes the start; each frame then writes the value the
// eased real time gives, until the cycle ends (Once: complete; Loop and PingPong: the
// next cycle). The typed classes supply Evaluate and Offset.
#include <cmath>
#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/time.h"
#include "engine/value.h"
#include "ui/controls/animation/df_tween_notification.h"
#include "ui/core/df_exceptions.h"
#include "ui/core/df_liveness_guard.h"
#include "ui/tweens/df_tween_component_base.h"

// How a tweened value travels through the member accessor. Bytes colours travel as
// float colours, the form the registry carries.
template <class T>
struct dfTweenValueBox {
  static engine::Value Box(const T& value) { return engine::Value(value); }
  static T Unbox(const engine::Value& value) {
    if (const T* typed = value.TryGet<T>()) return *typed;
    throw InvalidCastException("The tweened member does not hold the tween's value type");
  }
};
template <>
struct dfTweenValueBox<engine::Color32> {
  static engine::Value Box(const engine::Color32& value) { return engine::Value(engine::Color(value)); }
  static engine::Color32 Unbox(const engine::Value& value) {
    // Goes through the float colour's Unbox, so a member holding another type raises the same
    // InvalidCastException.
    return engine::Color32(dfTweenValueBox<engine::Color>::Unbox(value));
  }
};

template <class T>
class dfTweenComponent : public dfTweenComponentBase {
 public:
  dfTweenNotification TweenStarted, TweenStopped, TweenPaused, TweenResumed, TweenReset, TweenCompleted;

  const T& get_StartValue() const { return startValue_; }
  void set_StartValue(const T& value) {
    startValue_ = value;
    // Update works from the ends that Play resolved, so a running tween needs a restart to take up
    // the new value.
    RestartIfRunning();
  }
  const T& get_EndValue() const { return endValue_; }
  void set_EndValue(const T& value) {
    endValue_ = value;
    RestartIfRunning();
  }

  // A new, stopped tween of class Tween on the target's object (the length stored as
  // given, without the setter's clamp).
  template <class Tween>
  static Tween* Create(engine::Component* target, std::u16string memberName, dfEasingType easingType,
                       const T& startValue, const T& endValue, float length) {
    if (target == nullptr || target->gameObject() == nullptr) throw ArgumentNullException("target");
    if (memberName.empty()) throw ArgumentNullException("propertyName");
    Tween* tween = target->gameObject()->AddComponent<Tween>();
    // The caller starts the tween with Play; Start must not do it.
    tween->autoRun_ = false;
    tween->target_ = dfComponentMemberInfo(target, std::move(memberName));
    tween->startValue_ = startValue;
    tween->endValue_ = endValue;
    tween->length_ = length;
    tween->easingType_ = easingType;
    return tween;
  }
  template <class Tween>
  static Tween* Create(engine::Component* target, std::u16string memberName, const T& startValue,
                       const T& endValue, float length) {
    return Create<Tween>(target, std::move(memberName), dfEasingType::Linear, startValue, endValue, length);
  }

  void Play() override {
    const dfLivenessGuard guard(this);
    if (state_ != dfTweenState::Stopped) {
      Stop();
      if (!guard) return;
    }
    if (!PrepareToPlay()) return;
    OnStarted();
    // A listener may have destroyed the tween, or called Reset, which releases the binding that
    // the next lines read through.
    if (!guard || boundProperty_ == nullptr) return;
    // Each resolution reads the member afresh, before anything is written.
    actualStart_ = syncStartToTarget_ ? Current() : startIsOffset_ ? Offset(startValue_, Current()) : startValue_;
    // Sync wins when both flags are set. With the member at 10 and an end value of 5, sync gives
    // 10, the offset flag gives Offset(5, 10), which is 15 if Offset adds, and neither flag gives
    // 5.
    actualEnd_ = syncEndToTarget_ ? Current() : endIsOffset_ ? Offset(endValue_, Current()) : endValue_;
    Write(actualStart_);
    // For now this marks the start of the delay; Update sets it again when the delay is over.
    startTime_ = engine::Time::realtimeSinceStartup();
    state_ = dfTweenState::Started;
  }

  void Stop() override {
    if (state_ == dfTweenState::Stopped) return;
    // Must come before ReleaseBinding, after which Write does nothing.
    if (JumpToEndOnStop) Write(actualEnd_);
    // Set before the notification, so a listener that calls Stop again returns at once.
    state_ = dfTweenState::Stopped;
    OnStopped();
    ReleaseBinding();
  }

  void Reset() override {
    // A stopped tween has no binding, so nothing is written, but the reset notification is still
    // raised.
    if (boundProperty_ != nullptr) Write(actualStart_);
    state_ = dfTweenState::Stopped;
    OnReset();
    ReleaseBinding();
  }

  void Update() override {
    if (state_ == dfTweenState::Stopped || state_ == dfTweenState::Paused) return;
    const float now = engine::Time::realtimeSinceStartup();
    if (state_ == dfTweenState::Started) {
      if (!(now > startTime_ + startDelay_)) return;
      state_ = dfTweenState::Playing;
      // The run is timed from the end of the delay, so the delay takes nothing off the length.
      startTime_ = now;
      direction_ = 0.0f;
    }
    const float elapsed = std::min(now - startTime_, length_);
    // A length of 0 ends up here each time, so the division further down never sees it.
    if (elapsed >= length_) {
      switch (loopType_) {
        case dfTweenLoopType::PingPong:
          startTime_ = now;
          // The next cycle runs the other way. This frame writes nothing; the next one continues
          // from the same end.
          direction_ = direction_ == 0.0f ? 1.0f : 0.0f;
          return;
        case dfTweenLoopType::Loop:
          startTime_ = now;
          return;
        case dfTweenLoopType::Once: {
          const dfLivenessGuard guard(this);
          // The last frame normally falls short of the end, so the exact end value is written
          // while the member is still bound.
          Write(actualEnd_);
          Stop();
          // Stop raises the stopped notification, whose listeners may destroy the tween before
          // completion is reported.
          if (!guard) return;
          OnCompleted();
          return;
        }
      }
      // Reached only by a value outside the enum, since each case above returns.
      throw NotImplementedException("Unknown tween loop type");
    }
    // At 0.5 seconds of a length of 2, direction 0 gives 0.25 and direction 1 gives 0.75, so the
    // way back runs from 1 down to 0.
    const float t = std::fabs(direction_ - elapsed / length_);
    float eased = (*easingFunction_)(0.0f, 1.0f, t);
    // The curve reshapes the eased fraction, not the time; with no curve the easing result is used
    // as it is.
    if (curve_) eased = curve_->Evaluate(eased);
    Write(Evaluate(actualStart_, actualEnd_, eased));
  }

  virtual T Evaluate(const T& start, const T& end, float time) const = 0;
  virtual T Offset(const T& value, const T& offset) const = 0;

 protected:
  void OnPaused() override { Notify(Messages::Paused, TweenPaused); }
  void OnResumed() override { Notify(Messages::Resumed, TweenResumed); }
  void OnStarted() override { Notify(Messages::Started, TweenStarted); }
  void OnStopped() override { Notify(Messages::Stopped, TweenStopped); }
  void OnReset() override { Notify(Messages::Reset, TweenReset); }
  void OnCompleted() override { Notify(Messages::Completed, TweenCompleted); }

 private:
  // Needs a bound member, so it may be called only after PrepareToPlay has succeeded and before
  // ReleaseBinding.
  T Current() const { return dfTweenValueBox<T>::Unbox(boundProperty_->get_Value()); }
  void Write(const T& value) {
    if (boundProperty_ != nullptr) boundProperty_->set_Value(dfTweenValueBox<T>::Box(value));
  }

  T startValue_{};
  T endValue_{};
  // The ends as Play resolved them for this run; the configured values above stay untouched, so
  // another Play can resolve them again.
  T actualStart_{};
  T actualEnd_{};
  float startTime_ = 0.0f;
  // 0 while running from start to end, 1 on the way back of a ping-pong.
  float direction_ = 0.0f;
};

/*
 * Drives a sprite member from a clip with one coroutine. Play checks the object and the target,
 * binds the member and starts Execute, which turns elapsed real time into a sprite index and hands
 * it to SetFrame. Stop, Reset and a finished single run clear the running flag before they notify,
 * so listeners already see the animation as not playing. The index is worked out as if playing
 * forward and mirrored at the end for reverse.
 */
#include "ui/tweens/df_sprite_animation.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/reflection.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "ui/core/df_exceptions.h"
#include "ui/core/df_liveness_guard.h"

namespace {

// These are the message names sent to components. The matching events are registered below under
// names that begin with Tween, so a receiver and an event binding use different names for the same
// moment.
struct Messages {
  static constexpr std::string_view Started = "AnimationStarted", Stopped = "AnimationStopped",
                                    Paused = "AnimationPaused", Resumed = "AnimationResumed",
                                    Reset = "AnimationReset", Completed = "AnimationCompleted";
};

}  // namespace

// The floor also protects Execute, which divides by the length: a value of 0 is stored as 0.03.
void dfSpriteAnimation::set_Length(float value) { length_ = std::max(value, kMinLength); }

void dfSpriteAnimation::set_Direction(dfPlayDirection value) {
  direction_ = value;
  // Execute reads the direction only when it begins, so a running animation has to be played again
  // to turn round. That raises the stopped notification, then the started one.
  if (isRunning_) Play();
}

void dfSpriteAnimation::set_IsPaused(bool value) {
  // Assigning the state it already has raises nothing, unlike Pause.
  if (!isRunning_ || value == isPaused_) return;
  isPaused_ = value;
  if (value) {
    Notify(Messages::Paused, TweenPaused);
  } else {
    Notify(Messages::Resumed, TweenResumed);
  }
}

void dfSpriteAnimation::Start() {
  // The mark is set once and not cleared here, so a later Start does not play the animation again.
  if (autoRun_ && !isRunning_ && !autoRunStarted_) {
    autoRunStarted_ = true;
    Play();
  }
}

void dfSpriteAnimation::Play() {
  const dfLivenessGuard guard(this);
  if (isRunning_) {
    Stop();
    // Stop notifies listeners, and one of them may have destroyed this component.
    if (!guard) return;
  }
  engine::GameObject* object = gameObject();
  // A disabled or inactive object is a quiet no-op, while an invalid target below throws. A run
  // that was in progress has already been stopped by now.
  if (!enabled() || object == nullptr || !object->activeSelf() || !object->activeInHierarchy()) return;
  if (!target_.get_IsValid()) {
    std::u16string message = u"The sprite animation's target is not valid: ";
    message += GetObjectPath(transform());
    message += kNameSeparator;
    if (boundProperty_ != nullptr) message += target_.ToString();
    throw InvalidOperationException(engine::ToUtf8(message));
  }
  boundProperty_ = target_.GetProperty();
  StartCoroutine(Execute());
}

void dfSpriteAnimation::PlayForward() {
  direction_ = dfPlayDirection::Forward;
  Play();
}

void dfSpriteAnimation::PlayReverse() {
  direction_ = dfPlayDirection::Reverse;
  Play();
}

void dfSpriteAnimation::Stop() {
  if (!isRunning_) return;
  if (clip_ && JumpToEndOnStop) {
    // An empty clip would give -1 here; max turns it into 0, and SetFrame then returns without
    // writing.
    SetFrame(std::max(static_cast<int>(clip_->get_Sprites().size()) - 1, 0));
  }
  // The coroutine is halted first, so it cannot write another frame over the one just set.
  EndRun();
  Notify(Messages::Stopped, TweenStopped);
  boundProperty_.reset();
}

void dfSpriteAnimation::Reset() {
  if (target_.get_IsValid() && clip_ && !clip_->get_Sprites().empty()) {
    // Writes by member name instead of through the bound property, because a stopped animation may
    // have no binding.
    SetMemberValue(target_.Component.get(), target_.MemberName, engine::ToUtf16(clip_->get_Sprites().front()));
  }
  if (!isRunning_) return;
  EndRun();
  Notify(Messages::Reset, TweenReset);
  boundProperty_.reset();
}

void dfSpriteAnimation::Pause() {
  if (!isRunning_) return;
  isPaused_ = true;
  Notify(Messages::Paused, TweenPaused);
}

void dfSpriteAnimation::Resume() {
  if (!isRunning_ || !isPaused_) return;
  isPaused_ = false;
  Notify(Messages::Resumed, TweenResumed);
}

void dfSpriteAnimation::EndRun() {
  StopAllCoroutines();
  isRunning_ = false;
  isPaused_ = false;
}

void dfSpriteAnimation::SetFrame(int index) {
  const std::vector<std::string>& sprites = clip_->get_Sprites();
  if (sprites.empty()) return;
  // Clamps to the list: with 5 sprites, 7 becomes 4 and -2 becomes 0.
  index = std::max(0, std::min(index, static_cast<int>(sprites.size()) - 1));
  if (boundProperty_ != nullptr) {
    boundProperty_->set_Value(engine::Value(engine::ToUtf16(sprites[static_cast<std::size_t>(index)])));
  }
}

engine::Routine dfSpriteAnimation::Execute() {
  // Leaves before the running flag is set, so without sprites there is no started notification and
  // the animation does not count as playing.
  if (!clip_ || clip_->get_Sprites().empty()) co_return;
  isRunning_ = true;
  isPaused_ = false;
  Notify(Messages::Started, TweenStarted);
  // Taken after the started notification, so time spent in its listeners is not counted as played.
  float startTime = engine::Time::realtimeSinceStartup();
  int step = direction_ != dfPlayDirection::Forward ? -1 : 1;
  // With 5 sprites a reverse run opens on index 4 and a forward run on 0.
  int lastShown = step < 0 ? static_cast<int>(clip_->get_Sprites().size()) - 1 : 0;
  SetFrame(lastShown);
  co_await engine::NextFrame{};
  while (true) {
    if (isRunning_ && isPaused_) {
      // The paused time counts as played time: the start is not moved.
      co_await engine::NextFrame{};
      continue;
    }
    // The clip can be replaced or cleared between frames, so it is checked and its size read again
    // each time round.
    if (!clip_) co_return;
    const int last = static_cast<int>(clip_->get_Sprites().size()) - 1;
    const float now = engine::Time::realtimeSinceStartup();
    const float elapsed = now - startTime;
    // With 5 sprites and a length of 1, 0.3 seconds gives 1.2, index 1, and 0.4 gives 1.6, index
    // 2. Rounding gives the first and last sprites half the time of the others.
    int index = engine::Mathf::RoundToInt(engine::Mathf::Clamp01(elapsed / length_) * static_cast<float>(last));
    if (elapsed >= length_) {
      switch (loopType_) {
        case dfTweenLoopType::PingPong:
          startTime = now;
          // Index 0 is mirrored below once the step is negative. With 5 sprites a forward pass
          // that ended on 4 starts its way back at 4 - 0 = 4, so the picture does not jump.
          step = -step;
          index = 0;
          break;
        case dfTweenLoopType::Loop:
          startTime = now;
          index = 0;
          break;
        case dfTweenLoopType::Once:
          isRunning_ = false;
          Notify(Messages::Completed, TweenCompleted);
          co_return;
      }
    }
    if (step < 0) index = last - index;
    // The member is written only when the sprite changes, not on each frame.
    if (index != lastShown) {
      lastShown = index;
      SetFrame(index);
    }
    co_await engine::NextFrame{};
  }
}


// Finds the member through reflection and throws for a null target, an unknown name, or a member
// that is neither field nor property.
void dfSpriteAnimation::SetMemberValue(engine::Object* target, const std::u16string& memberName,
                                       const std::u16string& value) {
  if (target == nullptr) throw NullReferenceException("No object to write the sprite name to");
  const engine::Instance instance = engine::Reflection::InstanceOf(target);
  const engine::MemberInfo* member =
      instance.type == nullptr ? nullptr : instance.type->FindMember(memberName, engine::Lookup::All);
  if (member == nullptr) throw IndexOutOfRangeException("No member named " + engine::ToUtf8(memberName));
  if (member->kind != engine::MemberKind::Field && member->kind != engine::MemberKind::Property) {
    throw InvalidOperationException("Cannot write a sprite name into a member of kind " +
                                    std::to_string(static_cast<int>(member->kind)));
  }
  const engine::BoundMember bound = engine::Bind(instance, member);
  // A member without a setter is left as it is, with no error.
  if (member->set != nullptr) member->set(bound.object, engine::Value(value), true);
}

ENGINE_REFLECT(dfSpriteAnimation, dfPlayableBase) {
  r.Event("TweenStarted", &dfSpriteAnimation::TweenStarted);
  r.Event("TweenStopped", &dfSpriteAnimation::TweenStopped);
  r.Event("TweenPaused", &dfSpriteAnimation::TweenPaused);
  r.Event("TweenResumed", &dfSpriteAnimation::TweenResumed);
  r.Event("TweenReset", &dfSpriteAnimation::TweenReset);
  r.Event("TweenCompleted", &dfSpriteAnimation::TweenCompleted);
  r.Property("Length", &dfSpriteAnimation::get_Length, &dfSpriteAnimation::set_Length);
  r.Property("IsPaused", &dfSpriteAnimation::get_IsPaused, &dfSpriteAnimation::set_IsPaused);
  r.Method("PlayForward", &dfSpriteAnimation::PlayForward);
  r.Method("PlayReverse", &dfSpriteAnimation::PlayReverse);
  r.Method("Pause", &dfSpriteAnimation::Pause);
  r.Method("Resume", &dfSpriteAnimation::Resume);
}

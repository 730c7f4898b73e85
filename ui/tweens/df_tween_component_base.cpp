/*
 * Holds the parts of a tween that do not depend on its value type. Setters store a setting and,
 * where needed, restart the run; PrepareToPlay checks the object and target and fetches the
 * accessor and easing function that the typed Play and Update use; ReleaseBinding gives both up
 * again. Start and OnDisable tie automatic playing to the component's life.
 */
#include "ui/tweens/df_tween_component_base.h"

#include <algorithm>
#include <vector>

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "ui/core/df_exceptions.h"

dfTweenComponentBase::dfTweenComponentBase() : curve_(engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

// The play state, accessor, easing function and auto-start mark are left out and so take their
// defaults. A new setting has to be added to this list, or copies will lose it.
dfTweenComponentBase::dfTweenComponentBase(const dfTweenComponentBase& other)
    : dfPlayableBase(other),
      JumpToEndOnStop(other.JumpToEndOnStop),
      tweenName_(other.tweenName_),
      target_(other.target_),
      easingType_(other.easingType_),
      curve_(other.curve_),
      length_(other.length_),
      syncStartToTarget_(other.syncStartToTarget_),
      startIsOffset_(other.startIsOffset_),
      syncEndToTarget_(other.syncEndToTarget_),
      endIsOffset_(other.endIsOffset_),
      loopType_(other.loopType_),
      autoRun_(other.autoRun_),
      startDelay_(other.startDelay_) {}

void dfTweenComponentBase::set_Length(float value) { length_ = std::max(0.0f, value); }

void dfTweenComponentBase::set_EasingType(dfEasingType value) {
  easingType_ = value;
  // The easing function is looked up only in PrepareToPlay, so a running tween would otherwise
  // keep the old one.
  RestartIfRunning();
}

void dfTweenComponentBase::set_LoopType(dfTweenLoopType value) {
  loopType_ = value;
  RestartIfRunning();
}

// A paused tween restarts too, and comes back unpaused. Ends that depend on the member are
// resolved again from the value Stop left in it, not from the one before the first run.
void dfTweenComponentBase::RestartIfRunning() {
  if (state_ == dfTweenState::Stopped) return;
  Stop();
  Play();
}

void dfTweenComponentBase::set_IsPaused(bool value) {
  // Setting the state it already has raises no notification, and a stopped tween cannot be paused.
  if (value == (state_ == dfTweenState::Paused)) return;
  if (state_ == dfTweenState::Stopped) return;
  // The clock keeps running: a resumed tween is where real time puts it.
  state_ = value ? dfTweenState::Paused : dfTweenState::Playing;
  if (value) {
    OnPaused();
  } else {
    OnResumed();
  }
}

std::u16string dfTweenComponentBase::ToString() const {
  // The target is optional, and its component is only reached through once the target is known to
  // be valid.
  if (target_ && target_->get_IsValid()) {
    std::u16string text = tweenName_;
    text += u" (";
    text += engine::ToUtf16(target_->Component->gameObject()->name());
    text += u".";
    text += target_->MemberName;
    text += u")";
    return text;
  }
  return tweenName_;
}

void dfTweenComponentBase::Start() {
  if (autoRun_ && !wasAutoStarted_) {
    wasAutoStarted_ = true;
    Play();
  }
}

void dfTweenComponentBase::OnDisable() {
  Stop();
  // Clearing the mark lets a later Start play the tween again.
  wasAutoStarted_ = false;
}

bool dfTweenComponentBase::PrepareToPlay() {
  engine::GameObject* object = gameObject();
  // An inactive or disabled tween is refused quietly, before the target is looked at, so a missing
  // target throws only when the tween could really play.
  if (!enabled() || object == nullptr || !object->activeSelf() || !object->activeInHierarchy()) return false;
  if (!target_) throw NullReferenceException("The tween has no target");
  if (!target_->get_IsValid()) {
    std::u16string message = u"The tween's target is not valid: ";
    message += GetPath(transform());
    message += kNameSeparator;
    message += target_->ToString();
    throw InvalidOperationException(engine::ToUtf8(message));
  }
  // Bound anew for each run, so a target changed during a run takes effect at the next Play.
  boundProperty_ = target_->GetProperty();
  easingFunction_ = &dfEasingFunctions::GetFunction(easingType_);
  return true;
}

// Ends the use of the member: from here the typed Write does nothing until PrepareToPlay binds
// again.
void dfTweenComponentBase::ReleaseBinding() {
  easingFunction_ = nullptr;
  boundProperty_.reset();
}

std::u16string dfTweenComponentBase::GetPath(const engine::Transform* transform) {
  // Gathered leaf first, then appended piece by piece from the root (g++ 12 warns falsely
  // about inserting at the front in Release).
  std::vector<const std::string*> names;
  // A leaf "Icon" under "Panel" under "Root" is gathered as Icon, Panel, Root and read backwards
  // into "Root/Panel/Icon". A null transform gives an empty path.
  for (const engine::Transform* t = transform; t != nullptr; t = t->parent()) names.push_back(&t->gameObject()->name());
  std::u16string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    // No slash goes before the root's name.
    if (name != names.rbegin()) path += u'/';
    path += engine::ToUtf16(**name);
  }
  return path;
}

ENGINE_REFLECT(dfTweenComponentBase, dfPlayableBase) {
  r.Property("StartDelay", &dfTweenComponentBase::get_StartDelay, &dfTweenComponentBase::set_StartDelay);
  r.Property("SyncStartToTarget", &dfTweenComponentBase::get_SyncStartToTarget,
             &dfTweenComponentBase::set_SyncStartToTarget);
  r.Property("StartIsOffset", &dfTweenComponentBase::get_StartIsOffset, &dfTweenComponentBase::set_StartIsOffset);
  r.Property("SyncEndToTarget", &dfTweenComponentBase::get_SyncEndToTarget,
             &dfTweenComponentBase::set_SyncEndToTarget);
  r.Property("EndIsOffset", &dfTweenComponentBase::get_EndIsOffset, &dfTweenComponentBase::set_EndIsOffset);
  r.Property("AutoRun", &dfTweenComponentBase::get_AutoRun, &dfTweenComponentBase::set_AutoRun);
  // Bindings go through the setters, so a negative length is stored as 0, and a new easing or loop
  // type restarts a running tween.
  r.Property("Length", &dfTweenComponentBase::get_Length, &dfTweenComponentBase::set_Length);
  r.Property("EasingType", &dfTweenComponentBase::get_EasingType, &dfTweenComponentBase::set_EasingType);
  r.Property("LoopType", &dfTweenComponentBase::get_LoopType, &dfTweenComponentBase::set_LoopType);
  r.Property("IsPaused", &dfTweenComponentBase::get_IsPaused, &dfTweenComponentBase::set_IsPaused);
  r.Method("Pause", &dfTweenComponentBase::Pause);
  r.Method("Resume", &dfTweenComponentBase::Resume);
}

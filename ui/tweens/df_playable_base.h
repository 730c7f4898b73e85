#pragma once
// dfPlayableBase: the base of everything in the toolkit that plays over time (tweens,
// tween groups, sprite animations) and can be started, stopped and reset by name, so
// groups and event bindings drive any of them alike.
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "ui/controls/animation/df_tween_notification.h"

class dfPlayableBase : public engine::Behaviour {
 public:
  // Between the tween name and the object's own text in ToString, and wherever a
  // playable's name is joined to what it animates.
  static constexpr std::u16string_view kNameSeparator = u" - ";

  virtual const std::u16string& get_TweenName() const = 0;
  virtual void set_TweenName(std::u16string value) = 0;
  virtual bool get_IsPlaying() const = 0;
  virtual void Play() = 0;
  // Every implementation only plays.
  virtual void Run() = 0;
  virtual void Stop() = 0;
  virtual void Reset() = 0;

  void Enable() { set_enabled(true); }
  void Disable() { set_enabled(false); }
  std::u16string ToString() const;

 protected:
  // A notification: the message to the object's components (no receiver needed), then
  // the event, both with this playable.
  void Notify(std::string_view message, dfTweenNotification& event);
};

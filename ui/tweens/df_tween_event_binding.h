#pragma once
// dfTweenEventBinding: lets named events of another component play, stop and reset a
// playable, through one hidden dfEventBinding per event on this component's object.
// Binding again while bound unbinds first and Unbind destroys the bindings it made,
// so each source event drives the playable once and no subscription outlives it.
#include <string>

#include "engine/behaviour.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/reflection.h"
#include "ui/controls/binding/df_event_binding.h"

class dfTweenEventBinding : public engine::Behaviour {
 public:
  // Must be a playable (dfPlayableBase) for the settings to be valid.
  engine::Ref<engine::Component> Tween;
  engine::Ref<engine::Component> EventSource;
  // Field names of the source's events; empty means not bound.
  std::u16string StartEvent;
  std::u16string StopEvent;
  std::u16string ResetEvent;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  // With valid settings, or while unbound: (re)binds each named event. Unbound, it does
  // not check the settings: a tween without the playable operations raises
  // MissingMemberException, an event that cannot be subscribed is logged by its binding.
  void Bind();
  void Unbind();
  bool IsValid() const;
  bool get_IsBound() const { return isBound_; }

  dfEventBinding* get_StartBinding() const { return startEventBinding_.get(); }
  dfEventBinding* get_StopBinding() const { return stopEventBinding_.get(); }
  dfEventBinding* get_ResetBinding() const { return resetEventBinding_.get(); }

 private:
  // The first field (an event's handler field included) of that name on the source's type.
  const engine::MemberInfo* FindField(const std::u16string& name) const;
  dfEventBinding* BindEvent(const std::u16string& eventName, std::string_view methodName);

  bool isBound_ = false;
  engine::Ref<dfEventBinding> startEventBinding_;
  engine::Ref<dfEventBinding> stopEventBinding_;
  engine::Ref<dfEventBinding> resetEventBinding_;
};

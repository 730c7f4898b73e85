/*
 * Turns up to three configured event names into dfEventBinding components that call Play, Stop or
 * Reset on the tween. Enabling and starting both lead through IsValid to Bind, and disabling leads
 * to Unbind. isBound_ records whether a set of bindings is in place, so Bind knows to replace it
 * and Unbind knows whether there is work to do.
 */
#include "ui/tweens/df_tween_event_binding.h"

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/text/utf16.h"
#include "ui/controls/binding/df_component_member_info.h"
#include "ui/core/df_exceptions.h"
#include "ui/core/df_reflection_extensions.h"
#include "ui/tweens/df_playable_base.h"

void dfTweenEventBinding::OnEnable() {
  if (IsValid()) Bind();
}

// If OnEnable has already bound, Bind replaces that set, so settings changed in between take
// effect here.
void dfTweenEventBinding::Start() {
  if (IsValid()) Bind();
}

void dfTweenEventBinding::OnDisable() { Unbind(); }

void dfTweenEventBinding::Bind() {
  if (isBound_) {
    // Settings that are invalid now leave the existing bindings working instead of tearing them
    // down.
    if (!IsValid()) return;
    Unbind();
  }
  // Set before any binding is made: if BindEvent throws on the second event, a later Unbind still
  // removes the first one.
  isBound_ = true;
  if (!StartEvent.empty()) startEventBinding_ = BindEvent(StartEvent, "Play");
  if (!StopEvent.empty()) stopEventBinding_ = BindEvent(StopEvent, "Stop");
  if (!ResetEvent.empty()) resetEventBinding_ = BindEvent(ResetEvent, "Reset");
}

void dfTweenEventBinding::Unbind() {
  if (!isBound_) return;
  isBound_ = false;
  for (engine::Ref<dfEventBinding>* binding : {&startEventBinding_, &stopEventBinding_, &resetEventBinding_}) {
    if (*binding) {
      (*binding)->Unbind();
      engine::Object::Destroy(binding->get());
    }
    *binding = nullptr;
  }
}

bool dfTweenEventBinding::IsValid() const {
  if (!Tween || dynamic_cast<dfPlayableBase*>(Tween.get()) == nullptr) return false;
  if (!EventSource) return false;
  if (StartEvent.empty() && StopEvent.empty() && ResetEvent.empty()) return false;
  for (const std::u16string* name : {&StartEvent, &StopEvent, &ResetEvent}) {
    // One unknown name invalidates the whole configuration, even if the other two resolve; empty
    // names are skipped.
    if (!name->empty() && FindField(*name) == nullptr) return false;
  }
  return true;
}

const engine::MemberInfo* dfTweenEventBinding::FindField(const std::u16string& name) const {
  const engine::TypeInfo* type = engine::Reflection::InstanceOf(EventSource.get()).type;
  const std::string wanted = engine::ToUtf8(name);
  for (const engine::MemberInfo* field : dfReflectionExtensions::GetAllFields(type)) {
    if (field->name == wanted) return field;
  }
  return nullptr;
}

dfEventBinding* dfTweenEventBinding::BindEvent(const std::u16string& eventName, std::string_view methodName) {
  engine::Component* tween = Tween.get();
  if (tween == nullptr) throw NullReferenceException("The tween event binding has no tween");
  const engine::TypeInfo* type = engine::Reflection::InstanceOf(tween).type;
  // Checked before AddComponent, so a tween lacking the method leaves no stray component on the
  // object.
  if (type == nullptr || type->Methods(methodName, engine::Lookup::All).empty()) {
    throw MissingMemberException("The tween has no method named " + std::string(methodName));
  }
  dfEventBinding* binding = gameObject()->AddComponent<dfEventBinding>();
  binding->DataSource = dfComponentMemberInfo(EventSource.get(), eventName);
  binding->DataTarget = dfComponentMemberInfo(tween, engine::ToUtf16(methodName));
  binding->Bind();
  return binding;
}

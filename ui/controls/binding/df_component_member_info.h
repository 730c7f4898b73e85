#pragma once
// dfComponentMemberInfo: a component and the name of one of its registered members (a
// field, property, method or event), as bindings and tweens store them, with the
// lookups that make the pair usable. Only registered members can be found: the public
// lookup sees public instance and static members, the full lookup instance members of
// any access; the first match in registration order wins.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/reflection.h"
#include "ui/controls/binding/df_observable_property.h"

class dfComponentMemberInfo {
 public:
  dfComponentMemberInfo() = default;
  dfComponentMemberInfo(engine::Component* component, std::u16string memberName)
      : Component(component), MemberName(std::move(memberName)) {}

  // A live component, a name, and a public member of that name.
  bool get_IsValid() const;
  // A field's or property's type, a method's return type, an event's handler type.
  // No member raises MissingMemberException.
  engine::TypeDesc GetMemberType() const;
  // The first instance method of the name, any access; null when the name is not a method.
  const engine::MemberInfo* GetMethod() const;
  // An accessor over the public field or property of the name. Another kind raises
  // InvalidCastException, no member MissingMemberException.
  std::unique_ptr<dfObservableProperty> GetProperty() const;
  std::u16string ToString() const;

  // The registered description of the component's type; null when it has none.
  const engine::TypeInfo* ComponentType() const;
  // The component's type name, "?" when it is unregistered.
  std::string ComponentTypeName() const;
  // The public lookup; null when nothing matches.
  const engine::MemberInfo* FindPublicMember() const;

  engine::Ref<engine::Component> Component;
  std::u16string MemberName;
};

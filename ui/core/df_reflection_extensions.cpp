/*
 * Selects fields and methods from reflection data and delivers named events to the behaviours of a
 * game object. Signal looks up a method on each live, enabled behaviour through GetMethod, which
 * leaves the argument test to dfSignalMethodCache, then invokes it and starts any routine the call
 * returns. SignalUpwards repeats Signal along the parent chain until one object answers.
 */
#include "ui/core/df_reflection_extensions.h"

#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/transform.h"
#include "ui/core/df_signal_method_cache.h"

bool dfReflectionExtensions::ParametersMatch(const engine::MemberInfo& method, std::span<const engine::Value> args) {
  return dfSignalMethodCache::ParametersMatch(method, args);
}

// Registered, so that marker types registered with it as their base count as it.
ENGINE_REFLECT(dfExcludedField) {}

// A marker excludes the field when it is dfExcludedField or a registered type derived from it; a
// marker that Find does not know leaves the field included.
bool dfReflectionExtensions::IsIncludedField(const engine::MemberInfo& field) {
  const engine::TypeKey excluded = engine::TypeKey::Of<dfExcludedField>();
  for (const engine::TypeKey marker : field.markers) {
    if (marker == excluded) return false;
    const engine::TypeInfo* info = engine::Reflection::Find(marker);
    if (info != nullptr && info->IsA(excluded)) return false;
  }
  return true;
}

// Fields of the type itself come first, then those of each base in turn; a null type gives an
// empty list. Events count as fields, static members do not.
std::vector<const engine::MemberInfo*> dfReflectionExtensions::GetAllFields(const engine::TypeInfo* type) {
  std::vector<const engine::MemberInfo*> fields;
  for (const engine::TypeInfo* t = type; t != nullptr; t = t->base()) {
    for (const engine::MemberInfo& member : t->ownMembers()) {
      const bool isField = member.kind == engine::MemberKind::Field || member.kind == engine::MemberKind::Event;
      if (isField && !member.isStatic && IsIncludedField(member)) fields.push_back(&member);
    }
  }
  return fields;
}

const engine::MemberInfo* dfReflectionExtensions::GetMethod(const engine::TypeInfo& type, std::string_view name,
                                                            std::span<const engine::Value> args) {
  // The first match wins, so between overloads that both accept the arguments the order of Methods
  // decides.
  for (const engine::MemberInfo* method : type.Methods(name, engine::Lookup::All)) {
    if (ParametersMatch(*method, args)) return method;
  }
  return nullptr;
}

bool dfReflectionExtensions::Signal(engine::GameObject* target, std::string_view eventName,
                                    std::span<const engine::Value> args) {
  if (target == nullptr || target->isDestroyed()) return false;
  // Held as handles: a receiver may destroy a later component outright.
  std::vector<engine::Ref<engine::Behaviour>> receivers;
  for (engine::Behaviour* component : target->GetComponents<engine::Behaviour>()) receivers.emplace_back(component);

  // Becomes true once one call succeeds, but the loop goes on, so the remaining behaviours on the
  // object still get the event.
  bool result = false;
  for (const engine::Ref<engine::Behaviour>& receiver : receivers) {
    engine::Behaviour* component = receiver.get();
    // Checked at each receiver's turn, because an earlier one may have destroyed or disabled it
    // since the list was built.
    if (component == nullptr || !component->enabled()) continue;
    const engine::Instance instance = engine::Reflection::InstanceOf(component);
    if (instance.type == nullptr) continue;
    const engine::MemberInfo* method = GetMethod(*instance.type, eventName, args);
    std::span<const engine::Value> passed = args;
    // A receiver with no method for these arguments may still have one of that name that takes
    // none. The arguments passed must change along with the method, or the call would not fit it.
    if (method == nullptr && !args.empty()) {
      method = GetMethod(*instance.type, eventName, EmptyTypes());
      passed = EmptyTypes();
    }
    if (method == nullptr) continue;
    const engine::BoundMember bound = engine::Bind(instance, method);
    engine::InvokeResult call = method->invoke(bound.object, passed);
    // A failed call counts as no answer, so SignalUpwards may still move on to the parent.
    if (!call.ok()) continue;
    result = true;
    // A receiver that destroyed itself gets no routine started.
    if (engine::Routine* routine = call.Boxed<engine::Routine>(); routine != nullptr && receiver) {
      receiver->StartCoroutine(std::move(*routine));
    }
  }
  return result;
}

bool dfReflectionExtensions::SignalUpwards(engine::GameObject* target, std::string_view eventName,
                                           std::span<const engine::Value> args) {
  if (target == nullptr || target->isDestroyed()) return false;
  // Starts at the target itself; ancestors above the first object that answers do not get the
  // event.
  for (engine::Transform* t = target->transform(); t != nullptr; t = t->parent()) {
    if (Signal(t->gameObject(), eventName, args)) return true;
  }
  return false;
}

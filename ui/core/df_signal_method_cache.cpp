/*
 * Turns a method name plus an argument list into a call on an object. TryInvoke takes the target's
 * registered type, looks for an entry under that type and name, and on a miss picks a method and
 * stores the choice before calling. ParametersMatch makes that choice through ArgumentFits, which
 * compares one argument with one parameter. The entry list is shared by all callers and grows only
 * at its end.
 */
#include "ui/core/df_signal_method_cache.h"

#include "ui/core/df_reflection_extensions.h"

namespace {

std::deque<dfSignalMethodCache::Entry>& EntryList() {
  static auto* entries = new std::deque<dfSignalMethodCache::Entry>();
  return *entries;
}

// The order of the tests matters: a parameter that takes a Value accepts anything, so it is
// settled first, and an empty argument must be handled before its content is read. An empty
// argument or a null object fits pointer parameters only.
bool ArgumentFits(const engine::TypeDesc& parameter, const engine::Value& argument) {
  if (parameter.isValue) return true;
  if (argument.IsEmpty()) return parameter.isPointer;
  if (const auto* ref = argument.TryGet<engine::Ref<engine::Object>>()) {
    if (parameter.valueType != engine::ValueType::Object) return false;
    engine::Object* object = ref->get();
    if (object == nullptr) return parameter.isPointer;
    const engine::Instance instance = engine::Reflection::InstanceOf(object);
    // An unregistered class cannot be checked here; the call itself checks it.
    return instance.type == nullptr || instance.type->key() == engine::TypeKey::Of<engine::Object>() ||
           instance.type->IsA(parameter.key) || engine::Reflection::Find(parameter.key) == nullptr;
  }
  if (const auto* lent = argument.TryGet<engine::ObjectPointer>()) {
    if (parameter.valueType != engine::ValueType::Pointer) return false;
    return lent->pointer == nullptr ? parameter.isPointer : engine::CastLentPointer(*lent, parameter.key) != nullptr;
  }
  // The remaining types must be equal; no conversion is tried here.
  return parameter.valueType == argument.type();
}

}  // namespace

const std::deque<dfSignalMethodCache::Entry>& dfSignalMethodCache::Entries() { return EntryList(); }

const dfSignalMethodCache::Entry* dfSignalMethodCache::FindEntry(engine::TypeKey type, std::string_view name) {
  for (const Entry& entry : EntryList()) {
    if (entry.type == type && entry.name == name) return &entry;
  }
  return nullptr;
}

bool dfSignalMethodCache::ParametersMatch(const engine::MemberInfo& method, std::span<const engine::Value> args) {
  if (method.parameters.size() != args.size()) return false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!ArgumentFits(method.parameters[i], args[i])) return false;
  }
  return true;
}

bool dfSignalMethodCache::TryInvoke(engine::Object* target, std::string_view name,
                                    std::span<const engine::Value> args, engine::InvokeResult* result) {
  if (target == nullptr || target->isDestroyed()) return false;
  const engine::Instance instance = engine::Reflection::InstanceOf(target);
  if (instance.type == nullptr) return false;
  const Entry* entry = FindEntry(instance.type->key(), name);
  if (entry == nullptr) {
    // An entry whose method stays null is stored too, so a failed lookup is not repeated; later
    // messages of that name to the type then return false at once.
    Entry created{instance.type->key(), std::string(name), nullptr, false};
    const auto methods = instance.type->Methods(name, engine::Lookup::All);
    for (const engine::MemberInfo* method : methods) {
      if (ParametersMatch(*method, args)) {
        created.method = method;
        created.passesArguments = true;
        break;
      }
    }
    // Reached when no overload took the arguments. passesArguments stays false here, so the call
    // drops them.
    if (created.method == nullptr) {
      for (const engine::MemberInfo* method : methods) {
        if (ParametersMatch(*method, dfReflectionExtensions::EmptyTypes())) {
          created.method = method;
          break;
        }
      }
    }
    EntryList().push_back(std::move(created));
    entry = &EntryList().back();
  }
  if (entry->method == nullptr) return false;
  const engine::BoundMember bound = engine::Bind(instance, entry->method);
  engine::InvokeResult call =
      entry->method->invoke(bound.object, entry->passesArguments ? args : dfReflectionExtensions::EmptyTypes());
  // A later message with other argument types than the first may not fit the cached
  // method; that is a miss, not a call.
  if (call.error != engine::ReflectError::None) return false;
  // Written only on success; on a false return the caller's result is untouched.
  if (result != nullptr) *result = std::move(call);
  return true;
}

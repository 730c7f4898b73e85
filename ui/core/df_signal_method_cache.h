#pragma once
// dfSignalMethodCache: the method a named message calls on a component type, looked up
// once per (type, name) through the member registry and kept for the run. A method whose
// parameters take the message's arguments wins over a parameterless one of the same
// name; the choice is fixed by the first message's argument types.
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "engine/reflection.h"
#include "engine/value.h"

class dfSignalMethodCache {
 public:
  struct Entry {
    engine::TypeKey type;
    std::string name;
    // Null when the type has no method of that name that fits.
    const engine::MemberInfo* method = nullptr;
    bool passesArguments = false;
  };

  // Calls the cached method of `name` on target; false when the target is null or
  // destroyed, its type is unregistered, or it has no fitting method. `result` receives
  // the call's result (a routine comes back boxed).
  static bool TryInvoke(engine::Object* target, std::string_view name, std::span<const engine::Value> args,
                        engine::InvokeResult* result = nullptr);

  // Entries in order of creation (tests and diagnostics); an entry never moves, so a
  // message sent from inside a called method cannot invalidate the caller's entry.
  static const std::deque<Entry>& Entries();
  static const Entry* FindEntry(engine::TypeKey type, std::string_view name);

  // True when every argument can be passed to the parameter at its position.
  static bool ParametersMatch(const engine::MemberInfo& method, std::span<const engine::Value> args);
};

#pragma once
// Named messages for senders that are not controls (gestures, helper components), and
// the member lookups they need. Unlike a control's messages these look the method up on
// every call, add no sender to the arguments and have no master switch.
#include <span>
#include <string_view>

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/value.h"

class dfReflectionExtensions {
 public:
  // Calls the method of that name on every enabled behaviour of target: the one whose
  // parameters take args, else (when args is not empty) a parameterless one. A returned
  // routine is started on the receiving component. True when anything was called.
  static bool Signal(engine::GameObject* target, std::string_view eventName, std::span<const engine::Value> args);
  // Signal on target, then on each ancestor, until one call returns true.
  static bool SignalUpwards(engine::GameObject* target, std::string_view eventName,
                            std::span<const engine::Value> args);

  // The first instance method of that name (own and inherited, any access) whose
  // parameters take args; null when none.
  static const engine::MemberInfo* GetMethod(const engine::TypeInfo& type, std::string_view name,
                                             std::span<const engine::Value> args);
  // Count and assignability of every argument to its parameter.
  static bool ParametersMatch(const engine::MemberInfo& method, std::span<const engine::Value> args);

  static engine::MemberKind GetMemberType(const engine::MemberInfo& member) { return member.kind; }
  // Null for a root class.
  static const engine::TypeInfo* GetBaseType(const engine::TypeInfo& type) { return type.base(); }
};

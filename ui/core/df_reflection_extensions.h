#pragma once
// Named messages for senders that are not controls (gestures, helper components), and
// the member lookups they need. Unlike a control's messages these look the method up on
// every call, add no sender to the arguments and have no master switch.
#include <span>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/value.h"

// Marks a registered member that the toolkit's field listings leave out (data binding,
// event clearing): r.Field("cache", &T::cache_).Marked<dfExcludedField>(). A registered
// marker type derived from it and registered with it as base counts as well.
struct dfExcludedField {};

class dfReflectionExtensions {
 public:
  // The argument list of a parameterless method: GetMethod(type, name, EmptyTypes())
  // finds the method of that name that takes nothing.
  static std::span<const engine::Value> EmptyTypes() { return {}; }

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

  // The fields a type declares, its own first, then its base's, recursively; an event
  // counts as the field that holds its handlers. Instance fields only: statics are never
  // listed. Fields that IsIncludedField refuses are left out;
  // a null type has none.
  static std::vector<const engine::MemberInfo*> GetAllFields(const engine::TypeInfo* type);
  // False for a member that carries the excluding marker (or a marker derived from it).
  static bool IsIncludedField(const engine::MemberInfo& field);
  // The registered description of a type, through which its members are listed; null
  // for an unregistered type.
  static const engine::TypeInfo* GetTypeInfo(engine::TypeKey type) { return engine::Reflection::Find(type); }

  static engine::MemberKind GetMemberType(const engine::MemberInfo& member) { return member.kind; }
  // Null for a root class.
  static const engine::TypeInfo* GetBaseType(const engine::TypeInfo& type) { return type.base(); }
};

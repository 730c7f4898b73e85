#pragma once
// The options of a tween, as a table of named values. Names are matched without regard
// to case; numbers may be given as int, float or double. Each option's name is one
// constant of TweenOption.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/ordered_map.h"
#include "engine/value.h"

namespace engine {

struct TweenOption {
  // Seconds one run of the tween lasts (default 1).
  static constexpr std::string_view kTime = "time";
  // Seconds before it begins (default 0); start values are taken when it begins.
  static constexpr std::string_view kDelay = "delay";
  // An easing type by name (the names of engine::Easing's table, e.g. "QuadEaseOut") or by
  // its number in that table (default Linear).
  static constexpr std::string_view kEase = "ease";
  // A loop mode by name ("none", "restart", "pingpong") or number (0, 1, 2); the looping
  // modes repeat until the tween is stopped.
  static constexpr std::string_view kLoop = "loop";
  // The change a by-tween makes (a vector), or, for scale to, the end scale.
  static constexpr std::string_view kAmount = "amount";
  // Single axes of the amount, when given instead of (or over) it.
  static constexpr std::string_view kX = "x";
  static constexpr std::string_view kY = "y";
  static constexpr std::string_view kZ = "z";
  // A value tween's ends (both numbers or both colours).
  static constexpr std::string_view kFrom = "from";
  static constexpr std::string_view kTo = "to";
  // The method a value tween calls by name with each value, and the object it is sent to
  // (default: the tweened object).
  static constexpr std::string_view kOnUpdate = "onupdate";
  static constexpr std::string_view kOnUpdateTarget = "onupdatetarget";
};

enum class TweenLoop { None = 0, Restart = 1, PingPong = 2 };

class TweenArgs {
 public:
  TweenArgs() = default;
  TweenArgs(std::initializer_list<std::pair<std::string_view, Value>> options);

  TweenArgs& Set(std::string_view name, Value value);
  // The option, or null when absent.
  const Value* Find(std::string_view name) const;

  // Typed reads: absent or unusable options give nullopt.
  std::optional<float> Number(std::string_view name) const;
  std::optional<Vector3> Vector(std::string_view name) const;
  std::optional<Color> Colour(std::string_view name) const;
  std::optional<std::string> Name(std::string_view name) const;

  // The amount: the vector option, then single axes over `fallback` (or over it).
  Vector3 Amount(const Vector3& fallback) const;
  float time() const;
  float delay() const;
  // The easing type number (0..26); an unknown name or number falls back to Linear with a
  // warning.
  int ease() const;
  TweenLoop loop() const;

  // Ease names of the easing table, matched without regard to case: the type number, or
  // -1 when unknown.
  static int EaseByName(std::string_view name);

 private:
  OrderedMap<std::string, Value> options_;
};

}  // namespace engine

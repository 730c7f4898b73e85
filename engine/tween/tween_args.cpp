/*
 * Stores tween options under lower-case names and reads them back as typed values. Writing and
 * lookup lower the name in the same way, which is what makes any case match. The typed readers
 * return nothing for an absent option or an unfit type; the readers of time, delay, ease and loop
 * put defaults in place, and the last two also log a value they can't use.
 */
#include "engine/tween/tween_args.h"

#include <array>
#include <cctype>

#include "engine/debug.h"
#include "engine/math/easing.h"
#include "engine/text/utf16.h"

namespace engine {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char matters: tolower is undefined for most negative values, and bytes
  // above 127 can be negative as plain char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The easing table's names, by type number.
constexpr std::array<std::string_view, Easing::kTypeCount> kEaseNames = {
    "linear",        "spring",        "quadeasein",     "quadeaseout",     "quadeaseinout",  "cubiceasein",
    "cubiceaseout",  "cubiceaseinout", "quarteasein",   "quarteaseout",    "quarteaseinout", "quinteasein",
    "quinteaseout",  "quinteaseinout", "sineeasein",    "sineeaseout",     "sineeaseinout",  "expoeasein",
    "expoeaseout",   "expoeaseinout", "circeasein",     "circeaseout",     "circeaseinout",  "bounce",
    "backeasein",    "backeaseout",   "backeaseinout"};

}  // namespace

TweenArgs::TweenArgs(std::initializer_list<std::pair<std::string_view, Value>> options) {
  for (const auto& [name, value] : options) Set(name, value);
}

TweenArgs& TweenArgs::Set(std::string_view name, Value value) {
  // A name given again, in any case, replaces the earlier value, so the last one in an initializer
  // list wins.
  options_.insert_or_assign(Lower(name), std::move(value));
  return *this;
}

const Value* TweenArgs::Find(std::string_view name) const { return options_.Find(Lower(name)); }

std::optional<float> TweenArgs::Number(std::string_view name) const {
  const Value* v = Find(name);
  if (v == nullptr) return std::nullopt;
  switch (v->type()) {
    case ValueType::Int: return static_cast<float>(v->AsInt());
    case ValueType::Float: return v->AsFloat();
    case ValueType::Double: return static_cast<float>(v->AsDouble());
    default: return std::nullopt;
  }
}

std::optional<Vector3> TweenArgs::Vector(std::string_view name) const {
  const Value* v = Find(name);
  if (v == nullptr) return std::nullopt;
  if (v->type() == ValueType::Vector3) return v->AsVector3();
  if (v->type() == ValueType::Vector2) {
    const Vector2 p = v->AsVector2();
    // z becomes 0 here, so Amount doesn't take it from its fallback when given a two-part vector.
    return Vector3(p.x, p.y, 0.0f);
  }
  return std::nullopt;
}

std::optional<Color> TweenArgs::Colour(std::string_view name) const {
  const Value* v = Find(name);
  if (v == nullptr || v->type() != ValueType::Color) return std::nullopt;
  return v->AsColor();
}

std::optional<std::string> TweenArgs::Name(std::string_view name) const {
  const Value* v = Find(name);
  if (v == nullptr || v->type() != ValueType::Text) return std::nullopt;
  return ToUtf8(v->AsText());
}

Vector3 TweenArgs::Amount(const Vector3& fallback) const {
  // The fallback counts only when no vector is given. Single axes then overwrite the result:
  // amount (1, 2, 3) with y = 5 gives (1, 5, 3).
  Vector3 amount = Vector(TweenOption::kAmount).value_or(fallback);
  if (auto x = Number(TweenOption::kX)) amount.x = *x;
  if (auto y = Number(TweenOption::kY)) amount.y = *y;
  if (auto z = Number(TweenOption::kZ)) amount.z = *z;
  return amount;
}

// Zero or less passes through; the runner then applies the end state in one step.
float TweenArgs::time() const { return Number(TweenOption::kTime).value_or(1.0f); }

float TweenArgs::delay() const { return Number(TweenOption::kDelay).value_or(0.0f); }

int TweenArgs::EaseByName(std::string_view name) {
  const std::string lower = Lower(name);
  for (std::size_t i = 0; i < kEaseNames.size(); ++i) {
    // The index is the type number, so the order of the names matters: "QuadEaseOut" gives 3.
    if (kEaseNames[i] == lower) return static_cast<int>(i);
  }
  return -1;
}

int TweenArgs::ease() const {
  const Value* v = Find(TweenOption::kEase);
  if (v == nullptr) return 0;
  // Stays -1 for a value that is neither text nor int, such as a float 3.0, which then ends in the
  // same warning as an unknown name.
  int type = -1;
  if (auto name = Name(TweenOption::kEase)) {
    type = EaseByName(*name);
  } else if (v->type() == ValueType::Int) {
    type = v->AsInt();
  }
  if (Easing::ForType(type) == nullptr) {
    Debug::LogWarning("Tween ease " + v->DebugText() + " is unknown; the tween runs linear");
    return 0;
  }
  return type;
}

TweenLoop TweenArgs::loop() const {
  const Value* v = Find(TweenOption::kLoop);
  if (v == nullptr) return TweenLoop::None;
  if (auto name = Name(TweenOption::kLoop)) {
    const std::string lower = Lower(*name);
    if (lower == "none") return TweenLoop::None;
    if (lower == "restart") return TweenLoop::Restart;
    if (lower == "pingpong") return TweenLoop::PingPong;
  } else if (v->type() == ValueType::Int && v->AsInt() >= 0 && v->AsInt() <= 2) {
    return static_cast<TweenLoop>(v->AsInt());
  }
  Debug::LogWarning("Tween loop " + v->DebugText() + " is unknown; the tween runs once");
  return TweenLoop::None;
}

}  // namespace engine

#pragma once
// Typed writes and reads of the shelter session's named values (the event manager owns
// the table and saves it). A value keeps the type it was written with: reading it as
// another type is an error, never a conversion.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/debug.h"
#include "engine/ordered_map.h"
#include "engine/text/utf16.h"
#include "engine/value.h"

class SessionVariables {
 public:
  using Table = engine::OrderedMap<std::u16string, engine::Value>;

  // Replaces the key's value, or adds the key (at the end of the table's order).
  template <class T>
  static void SetValue(Table& table, std::u16string_view key, const T& value) {
    table.insert_or_assign(std::u16string(key), Stored(value));
  }

  // The stored value as a T: T's default when the key is missing (nothing is added);
  // nothing when a value of another type is stored.
  template <class T>
  static std::optional<T> TryGetValue(const Table& table, std::u16string_view key) {
    const engine::Value* stored = table.Find(std::u16string(key));
    if (stored == nullptr) return T{};
    if constexpr (std::is_same_v<T, std::u16string>) {
      if (stored->IsEmpty()) return std::u16string();
    }
    const StoredType<T>* value = stored->TryGet<StoredType<T>>();
    if (value == nullptr) return std::nullopt;
    return T(*value);
  }

  // As TryGetValue; a value of another type is logged as an error and reads as T's
  // default.
  template <class T>
  static T GetValue(const Table& table, std::u16string_view key) {
    std::optional<T> value = TryGetValue<T>(table, key);
    if (value) return *value;
    engine::Debug::LogError("SessionVariables: \"" + engine::ToUtf8(key) + "\" holds a value of another type");
    return T{};
  }

 private:
  template <class T>
  using StoredType = std::conditional_t<std::is_same_v<T, std::u16string_view>, std::u16string, T>;

  template <class T>
  static engine::Value Stored(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::u16string_view> && !std::is_same_v<T, bool>) {
      return engine::Value(std::u16string(std::u16string_view(value)));
    } else {
      return engine::Value(value);
    }
  }
};

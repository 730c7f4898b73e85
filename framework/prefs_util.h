#pragma once
// Typed reads of the player preferences: int, text and float read their preference
// (default 0, empty, 0.0); any other type answers its default without touching them
// (none for a reference type).
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/player_prefs.h"
#include "engine/value.h"

class PrefsUtil {
 public:
  // The preference as a value: an int, a text or a float; T's default for other types.
  template <class T>
  static engine::Value GetPref(std::u16string_view key) {
    if constexpr (std::is_same_v<T, int>) {
      return engine::Value(engine::PlayerPrefs::GetInt(key, 0));
    } else if constexpr (std::is_same_v<T, std::u16string>) {
      return engine::Value(engine::PlayerPrefs::GetString(key, u""));
    } else if constexpr (std::is_same_v<T, float>) {
      return engine::Value(engine::PlayerPrefs::GetFloat(key, 0.0f));
    } else if constexpr (!std::is_pointer_v<T> && std::is_constructible_v<engine::Value, T>) {
      return engine::Value(T{});  // a value type answers its own default, boxed
    } else {
      return engine::Value();
    }
  }

  // The preference as a T; T's default for a type the preferences do not hold.
  template <class T>
  static T GetPrefValue(std::u16string_view key) {
    if constexpr (std::is_same_v<T, int>) {
      return engine::PlayerPrefs::GetInt(key, 0);
    } else if constexpr (std::is_same_v<T, std::u16string>) {
      return engine::PlayerPrefs::GetString(key, u"");
    } else if constexpr (std::is_same_v<T, float>) {
      return engine::PlayerPrefs::GetFloat(key, 0.0f);
    } else {
      return T{};
    }
  }
};

#pragma once
// Player preferences: typed key/value entries kept in a file of the persistent data
// folder across runs of the program. Read on first use, written whole on Save (and by
// the frame loop at quit). Keys and string values are game text (UTF-16); UTF-8
// overloads serve engine code and literals.
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

class PlayerPrefs {
 public:
  static void SetInt(std::u16string_view key, int value);
  static void SetFloat(std::u16string_view key, float value);
  static void SetString(std::u16string_view key, std::u16string_view value);
  // A key holds one value of one type; reading it as another type gives the default.
  static int GetInt(std::u16string_view key, int defaultValue = 0);
  static float GetFloat(std::u16string_view key, float defaultValue = 0.0f);
  static std::u16string GetString(std::u16string_view key, std::u16string_view defaultValue = {});
  static bool HasKey(std::u16string_view key);
  static void DeleteKey(std::u16string_view key);
  static void DeleteAll();

  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::u16string_view value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::u16string GetString(std::string_view key, std::u16string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  // Writes every entry through WriteFileAtomic when anything changed since the last
  // save; the error, if any, is also logged.
  static std::error_code Save();

  // Drops unsaved changes and reads the file again, as a restart of the program would.
  static void Reload();
  // Drops every entry held in memory without saving; the next access reads the file of
  // the persistent folder as it is then (a player's teardown does this).
  static void Unload();

  // The file the entries live in.
  static std::string FileName();
};

}  // namespace engine

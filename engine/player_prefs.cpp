/*
 * Keeps one process-wide map of typed entries, filled from a JSON file on first access and written
 * back as a whole. Accessors turn the key into UTF-8 and go through Put, Find or Loaded, so the
 * read comes before any lookup or change. Changes touch only memory and raise a dirty flag; Save
 * writes while that flag is up and lowers it only after a successful write. The map is shared
 * without a lock, so calls must not overlap between threads.
 */
#include "engine/player_prefs.h"

#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/file_io.h"
#include "engine/json_read.h"
#include "engine/text/utf16.h"

namespace engine {
namespace {

constexpr const char* kFileName = "playerprefs.json";

using Entry = std::variant<int, float, std::u16string>;

struct PrefsState {
  bool loaded = false;
  bool dirty = false;
  std::map<std::string, Entry> entries;  // sorted keys keep the file stable between saves
};

PrefsState& State() {
  static PrefsState state;
  return state;
}

// Worked out on each call, so a load or save follows the data path as it is at that moment.
std::filesystem::path FilePath() { return Application::persistentDataPath() / kFileName; }

// A damaged file loses its entries, never the game: it is logged and read as empty.
void LoadFromDisk(PrefsState& state) {
  state.entries.clear();
  state.dirty = false;
  // Set before the read, so a missing or damaged file counts as loaded and empty instead of being
  // read again on each access.
  state.loaded = true;
  const auto text = ReadFile(FilePath());
  if (!text) return;
  // With exceptions off, a parse failure yields a discarded value, which is not an object and so
  // ends in the warning below.
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) {
    Debug::LogWarning("PlayerPrefs: ignoring unreadable preferences file");
    return;
  }
  for (const auto& [key, value] : doc.items()) {
    // An entry is an object with one member named after its type, as in "lives": {"int": 3}. Other
    // shapes are skipped, and the next save that writes leaves them out of the file.
    if (!value.is_object() || value.size() != 1) continue;
    const auto entry = value.begin();
    const std::string& kind = entry.key();
    const nlohmann::json& raw = entry.value();
    // A number the entry's type cannot hold is dropped like an entry of the wrong type:
    // an int would wrap round, and a float conversion out of range is undefined.
    if (kind == "int") {
      if (int number = 0; ReadInt(raw, number)) state.entries[key] = number;
    } else if (kind == "float") {
      if (float number = 0.0f; ReadFloat(raw, number)) state.entries[key] = number;
    } else if (kind == "string" && raw.is_string()) {
      state.entries[key] = ToUtf16(raw.get<std::string>());
    }
  }
}

PrefsState& Loaded() {
  PrefsState& state = State();
  if (!state.loaded) LoadFromDisk(state);
  return state;
}

void Put(std::string key, Entry value) {
  PrefsState& state = Loaded();
  auto it = state.entries.find(key);
  // Variants compare type as well as value, so replacing int 1 with float 1 is a change, while
  // storing int 1 again leaves the flag alone and spares a write.
  if (it != state.entries.end() && it->second == value) return;
  state.entries.insert_or_assign(std::move(key), std::move(value));
  state.dirty = true;
}

// Null means either no such key or a value of another type. The pointer leads into the map, so
// callers copy the value before anything can change the entry.
template <typename T>
const T* Find(const std::string& key) {
  PrefsState& state = Loaded();
  auto it = state.entries.find(key);
  return it == state.entries.end() ? nullptr : std::get_if<T>(&it->second);
}

std::string Key(std::u16string_view key) { return ToUtf8(key); }
std::string Key(std::string_view key) { return std::string(key); }

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(Key(key), value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Put(Key(key), value); }
void PlayerPrefs::SetString(std::string_view key, std::u16string_view value) {
  Put(Key(key), std::u16string(value));
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const int* value = Find<int>(Key(key));
  return value ? *value : defaultValue;
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const float* value = Find<float>(Key(key));
  return value ? *value : defaultValue;
}
std::u16string PlayerPrefs::GetString(std::string_view key, std::u16string_view defaultValue) {
  const std::u16string* value = Find<std::u16string>(Key(key));
  return value ? *value : std::u16string(defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Loaded().entries.contains(Key(key)); }
void PlayerPrefs::DeleteKey(std::string_view key) {
  if (Loaded().entries.erase(Key(key)) > 0) State().dirty = true;
}

// Key returns a std::string, which selects the UTF-8 overload, so these forwards do not call
// themselves. The temporary lives until the call returns, which keeps the view valid.
void PlayerPrefs::SetInt(std::u16string_view key, int value) { SetInt(Key(key), value); }
void PlayerPrefs::SetFloat(std::u16string_view key, float value) { SetFloat(Key(key), value); }
void PlayerPrefs::SetString(std::u16string_view key, std::u16string_view value) { SetString(Key(key), value); }
int PlayerPrefs::GetInt(std::u16string_view key, int defaultValue) { return GetInt(Key(key), defaultValue); }
float PlayerPrefs::GetFloat(std::u16string_view key, float defaultValue) { return GetFloat(Key(key), defaultValue); }
std::u16string PlayerPrefs::GetString(std::u16string_view key, std::u16string_view defaultValue) {
  return GetString(Key(key), defaultValue);
}
bool PlayerPrefs::HasKey(std::u16string_view key) { return HasKey(Key(key)); }
void PlayerPrefs::DeleteKey(std::u16string_view key) { DeleteKey(Key(key)); }

void PlayerPrefs::DeleteAll() {
  PrefsState& state = Loaded();
  // Tested before the clear, since afterwards it could not tell whether anything was removed.
  if (!state.entries.empty()) state.dirty = true;
  state.entries.clear();
}

std::error_code PlayerPrefs::Save() {
  PrefsState& state = Loaded();
  if (!state.dirty) return {};
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : state.entries) {
    if (const int* i = std::get_if<int>(&value)) {
      doc[key] = {{"int", *i}};
    } else if (const float* f = std::get_if<float>(&value)) {
      doc[key] = {{"float", *f}};
    } else {
      doc[key] = {{"string", ToUtf8(std::get<std::u16string>(value))}};
    }
  }
  const std::error_code error = WriteFileAtomic(FilePath(), doc.dump(1));
  if (error) {
    Debug::LogError("PlayerPrefs: could not save preferences: " + error.message());
  } else {
    // After a failed write the flag stays set, so a later Save tries again.
    state.dirty = false;
  }
  return error;
}

void PlayerPrefs::Reload() { LoadFromDisk(State()); }

void PlayerPrefs::Unload() { State() = PrefsState{}; }

std::string PlayerPrefs::FileName() { return kFileName; }

}  // namespace engine

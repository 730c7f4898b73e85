/*
 * Holds the player's settings, reads them from and writes them to a text file of key=value lines,
 * and pushes them to localization and audio. Initialize reads the file and applies it at start-up;
 * after that loaded_ and applied_ record what is still pending, and OnSceneLoaded does that work
 * when the next scene arrives. Fixed keys are numbered by their place in a name table and go
 * through StoreValue and EntryLine, while other lines may become key bindings. Saving and loading
 * each exist as a direct call and as a coroutine spread over frames.
 */
#include "framework/settings_manager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/file_io.h"
#include "engine/game_object.h"
#include "engine/platform/system_info.h"
#include "engine/screen.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "framework/audio_manager.h"
#include "framework/log_buffer.h"
#include "framework/profile_store.h"
#include "framework/resolution_manager.h"
#include "framework/word_wrapper.h"
#include "ui/text/controls/df_rich_text_label.h"

namespace names = framework_names;

namespace {

constexpr char16_t kCharacterWrapSeparator = u'`';
// Written in this order, by key number.
constexpr int kWriteOrder[SettingsManager::kKeyCount] = {0, 1, 6, 2, 3, 4, 5, 7, 8, 9};

// Splits a file's text into lines the way a text reader does: "\n", "\r\n" or "\r".
std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::u16string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.push_back(std::move(line));
      // The moved-from string has an unspecified value, so it is emptied before the next line is
      // collected.
      line.clear();
      // Skipping the LF keeps a CR LF pair from producing an extra empty line: "a", CR LF, "b"
      // gives two lines, not three.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::u16string ReadText(const std::filesystem::path& path, bool& found) {
  std::error_code error;
  found = std::filesystem::is_regular_file(path, error);
  if (!found) return {};
  const std::optional<std::string> bytes = engine::ReadFile(path);
  if (!bytes) {
    engine::Debug::LogError("SettingsManager: cannot read " + path.string());
    found = false;
    return {};
  }
  // Editors on other systems may prefix a byte-order mark; it must not hide the first key.
  std::string_view text = *bytes;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return engine::ToUtf16(text);
}

// A line whose key is none of the fixed keys is a key binding when its value names a key
// (by name, or by number as older files wrote it); any other line is ignored.
void StoreBinding(SettingsManager::KeyBindings& bindings, std::u16string_view key, std::u16string_view value) {
  if (const std::optional<engine::KeyCode> code = engine::ParseKeyCode(engine::ToUtf8(value))) {
    // A name that occurs twice keeps its last code. Nothing clears the map before a read, so
    // bindings the file does not mention stay as they were.
    bindings.insert_or_assign(std::u16string(key), *code);
  }
}

}  // namespace

// [SECTION] Lifecycle
void SettingsManager::Awake() {
  // There is no rotating screen here: the landscape-only orientation policy has
  // nothing to apply to.
  Initialize();
}

// Runs from Awake and again from OnSceneLoaded after a reset, when the instance is already
// registered. The language must be settled before the steps that follow, because the name key, the
// localization and the word wrap all depend on the selected code.
void SettingsManager::Initialize() {
  if (instance_ == nullptr) {
    instance_ = this;
    engine::Object::DontDestroyOnLoad(gameObject());
  }
  loaded_ = ReadSettings(GetSettingsPath(), false);
  if (!loaded_) SelectLanguage(GetDeviceLanguageCode());
  UpdateLanguageNameKey();
  Apply();
  SetupWordWrap();
  achievements_.Initialize();
  if (ResolutionManager* resolution = GetComponent<ResolutionManager>()) {
    resolution->FitCamera();
  } else {
    engine::Debug::LogError("SettingsManager: the start-up object carries no ResolutionManager");
  }
}

void SettingsManager::Start() {
  if (ProfileStore* store = ProfileStore::Instance()) {
    store->get_Saved().AddListener(this, [this](const std::filesystem::path& path) {
      achievements_.OnProgressSaved(path);
    });
  }
}

void SettingsManager::OnEnable() { engine::SceneManager::sceneLoaded.AddListener(this, &SettingsManager::OnSceneLoaded); }

void SettingsManager::OnDisable() {
  engine::SceneManager::sceneLoaded.RemoveListener(this, &SettingsManager::OnSceneLoaded);
}

void SettingsManager::OnDestroy() {
  // Only the registered instance clears the pointer, so destroying another one does not unregister
  // it.
  if (instance_ == this) instance_ = nullptr;
}

// [SECTION] Language
std::u16string SettingsManager::GetLanguageCode() const {
  // The index can fall outside the list, for instance after SetLanguagesFromHeader has put a
  // shorter list in place; the default code is returned then.
  if (languageIndex_ < 0 || languageIndex_ >= static_cast<int>(languageCodes_.size())) return defaultLanguageCode_;
  return languageCodes_[static_cast<std::size_t>(languageIndex_)];
}

bool SettingsManager::SelectLanguage(std::u16string_view code) {
  for (std::size_t i = 0; i < languageCodes_.size(); ++i) {
    if (languageCodes_[i] == code) {
      languageIndex_ = static_cast<int>(i);
      return true;
    }
  }
  // An unknown code leaves the earlier selection in place, so a bad language line in the file
  // changes nothing.
  return false;
}

// Changes just the index and the name key; the localization follows at the next Apply. With three
// codes, index 2 becomes 3 and wraps to 0.
std::u16string SettingsManager::NextLanguage() {
  const int count = static_cast<int>(languageCodes_.size());
  ++languageIndex_;
  if (languageIndex_ >= count) languageIndex_ = 0;
  return UpdateLanguageNameKey();
}

std::u16string SettingsManager::PreviousLanguage() {
  const int count = static_cast<int>(languageCodes_.size());
  --languageIndex_;
  // Stepping back from 0 gives -1 and wraps to the last code, index 2 of three; with an empty list
  // max keeps the index at 0 instead of -1.
  if (languageIndex_ < 0) languageIndex_ = std::max(0, count - 1);
  return UpdateLanguageNameKey();
}

std::u16string SettingsManager::UpdateLanguageNameKey() {
  std::u16string code = defaultLanguageCode_;
  if (languageIndex_ >= 0 && languageIndex_ < static_cast<int>(languageCodes_.size()) &&
      !languageCodes_[static_cast<std::size_t>(languageIndex_)].empty()) {
    code = languageCodes_[static_cast<std::size_t>(languageIndex_)];
  }
  languageNameKey_ = std::u16string(names::kLanguageNameKeyPrefix) + code;
  return languageNameKey_;
}

std::u16string SettingsManager::GetDeviceLanguageCode() {
  using L = engine::SystemLanguage;
  switch (engine::SystemInfo::systemLanguage()) {
    case L::Chinese: return std::u16string(names::kChineseCode);
    case L::French: return std::u16string(names::kFrenchCode);
    case L::German: return std::u16string(names::kGermanCode);
    case L::Italian: return std::u16string(names::kItalianCode);
    case L::Japanese: return std::u16string(names::kJapaneseCode);
    case L::Polish: return std::u16string(names::kPolishCode);
    case L::Portuguese: return std::u16string(names::kPortugueseCode);
    case L::Russian: return std::u16string(names::kRussianCode);
    case L::Spanish: return std::u16string(names::kSpanishCode);
    default: return std::u16string(names::kDefaultLanguageCode);
  }
}

bool SettingsManager::SelectLanguageByName(std::u16string_view name) {
  // The order must match names::kLanguageNames, since the loop pairs a name with the code at the
  // same index. A name that matches none selects the default language.
  static constexpr std::u16string_view kCodes[9] = {
      names::kDefaultLanguageCode, names::kPolishCode,   names::kGermanCode,
      names::kSpanishCode,         names::kRussianCode,  names::kJapaneseCode,
      names::kItalianCode,         names::kPortugueseCode, names::kFrenchCode,
  };
  std::u16string_view code = names::kDefaultLanguageCode;
  for (int i = 0; i < 9; ++i) {
    if (names::kLanguageNames[i] == name) code = kCodes[i];
  }
  return SelectLanguage(code);
}

// Takes the language list from the first line of a table's text. For "KEY,en,de" followed by CR
// LF, the first cell is skipped and the list becomes en, de. The index is not adjusted, so it now
// points into the new list.
void SettingsManager::SetLanguagesFromHeader(std::u16string_view text) {
  const std::u16string_view line = text.substr(0, text.find(u'\n'));
  std::vector<std::u16string> codes;
  std::size_t start = 0;
  bool first = true;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] != u',' && line[i] != u';') continue;
    std::u16string_view cell = line.substr(start, i - start);
    start = i + 1;
    if (first) {
      first = false;  // the key column's title
      continue;
    }
    // Only a line that really ends in CR LF loses its carriage return.
    if (!cell.empty() && cell.back() == u'\r') cell.remove_suffix(1);
    if (!cell.empty()) codes.emplace_back(cell);
  }
  if (!codes.empty()) languageCodes_ = std::move(codes);
}

bool SettingsManager::UsesCharacterWrap() const {
  const std::u16string code = GetLanguageCode();
  // Decides both the separator in SetupWordWrap and the whitespace of labels in OnSceneLoaded; a
  // language added here gets both.
  return code == names::kJapaneseCode || code == names::kChineseCode || code == names::kExtraCharacterWrapCode;
}

// [SECTION] Settings file
int SettingsManager::KeyNumber(std::u16string_view key) {
  // The index in kSettingsKeys is the key's number, and StoreValue, EntryLine, SaveRoutine and
  // kWriteOrder rely on it, so they change together. The match is exact: different case or a stray
  // blank turns the line into a possible key binding.
  for (int i = 0; i < kKeyCount; ++i) {
    if (names::kSettingsKeys[i] == key) return i;
  }
  return -1;
}

void SettingsManager::StoreValue(int key, std::u16string_view value) {
  // A value that does not parse leaves the field at its default: a damaged line must
  // never silence a channel or flip an option. Nor must "NaN" or "Infinity", which parse:
  // a sound mixed at a NaN volume turns the whole mix into no number.
  auto readBool = [&](bool& field, bool fallback) {
    if (!TryParseBool(value, field)) field = fallback;
  };
  auto readFloat = [&](float& field, float fallback) {
    // The parse has already written a NaN or infinity into the field by the time isfinite looks at
    // it, so the fallback must overwrite it. Finite values are not limited to a range here.
    if (!TryParseFloat(value, field) || !std::isfinite(field)) field = fallback;
  };
  switch (key) {
    case 0: SelectLanguage(value); break;
    case 1: readBool(option1_, false); break;
    case 2: readFloat(effectsVolume_, kDefaultVolume); break;
    case 3: readFloat(musicVolume_, kDefaultVolume); break;
    case 4: readBool(skipIntro_, false); break;
    case 5: readBool(option5_, false); break;
    case 6: readFloat(cameraSensitivity_, kDefaultCameraSensitivity); break;
    case 7: readBool(option7_, false); break;
    case 8: readBool(option8_, true); break;
    case 9: readBool(option9_, false); break;
    default: break;
  }
}

bool SettingsManager::ReadSettings(const std::filesystem::path& path, bool apply) {
  bool found = false;
  const std::u16string text = ReadText(path, found);
  if (found) {
    for (const std::u16string& line : SplitLines(text)) {
      // The first equals sign splits the line, so "a=b=c" is key "a" with value "b=c".
      const std::size_t equals = line.find(u'=');
      if (equals == std::u16string::npos) continue;
      const std::u16string_view keyText = std::u16string_view(line).substr(0, equals);
      const std::u16string_view value = std::u16string_view(line).substr(equals + 1);
      const int key = KeyNumber(keyText);
      if (key >= 0) {
        StoreValue(key, value);
      } else {
        StoreBinding(keyBindings_, keyText, value);
      }
    }
  }
  loaded_ = found;
  // The new values are not in effect yet; unless Apply runs now or from the caller, OnSceneLoaded
  // sees the cleared flag and applies them.
  applied_ = false;
  if (apply) Apply();
  return found;
}

// The counterpart of StoreValue: each case must write the field that the same number reads. The
// key must lie between 0 and kKeyCount - 1, because it also indexes kSettingsKeys.
std::string SettingsManager::EntryLine(int key) const {
  std::string value;
  switch (key) {
    case 0: value = engine::ToUtf8(GetLanguageCode()); break;
    case 1: value = engine::ToText(option1_); break;
    case 2: value = engine::ToText(effectsVolume_); break;
    case 3: value = engine::ToText(musicVolume_); break;
    case 4: value = engine::ToText(skipIntro_); break;
    case 5: value = engine::ToText(option5_); break;
    case 6: value = engine::ToText(cameraSensitivity_); break;
    case 7: value = engine::ToText(option7_); break;
    case 8: value = engine::ToText(option8_); break;
    case 9: value = engine::ToText(option9_); break;
    default: break;
  }
  return engine::ToUtf8(names::kSettingsKeys[key]) + "=" + value + "\n";
}

std::string SettingsManager::BindingLine(const std::u16string& name, engine::KeyCode code) const {
  // A code that names no key keeps its number rather than being lost.
  const std::string_view keyName = engine::KeyCodeName(code);
  const std::string value = keyName.empty() ? engine::ToText(static_cast<int>(code)) : std::string(keyName);
  return engine::ToUtf8(name) + "=" + value + "\n";
}

std::string SettingsManager::BuildSettingsText() const {
  std::string text;
  for (int key : kWriteOrder) text += EntryLine(key);
  for (const auto& [name, code] : keyBindings_) text += BindingLine(name, code);
  return text;
}

std::error_code SettingsManager::WriteSettings(const std::filesystem::path& path, bool notify) {
  const std::error_code error = engine::WriteFileAtomic(path, BuildSettingsText());
  if (error) engine::Debug::LogError("SettingsManager: cannot write " + path.string() + ": " + error.message());
  SetupWordWrap();
  // Changed also fires after a failed write; the returned error is what tells the caller.
  if (notify) Changed.Invoke();
  return error;
}

std::error_code SettingsManager::SaveSettings(bool notify) { return WriteSettings(GetSettingsPath(), notify); }

void SettingsManager::SaveAndReload() {
  WriteSettings(GetSettingsPath(), true);
  // No reading happens here: the cleared flag makes OnSceneLoaded read the file back when the next
  // scene arrives.
  loaded_ = false;
}

void SettingsManager::SaveAsync() {
  StartCoroutine(SaveRoutine(GetSettingsPath(), true));
  loaded_ = false;
}

void SettingsManager::LoadSettingsAsync() {
  StartCoroutine(LoadRoutine(GetSettingsPath(), [] {}, true));
  loaded_ = false;
}

// Removes the file at once but leaves the values in memory; OnSceneLoaded puts the defaults in
// when the menu scene is loaded.
void SettingsManager::ResetSettings() {
  DeleteSettingsFile();
  resetRequested_ = true;
  Changed.Invoke();
}

void SettingsManager::ReloadSettings() {
  // Without a file loaded_ stays false, so the next scene load tries again, and the current values
  // are applied unchanged.
  loaded_ = ReadSettings(GetSettingsPath(), false);
  Apply();
}

void SettingsManager::EnsureSettingsFile() {
  std::error_code error;
  if (std::filesystem::exists(GetSettingsPath(), error)) return;
  if (engine::WriteFileAtomic(GetSettingsPath(), std::string_view())) {
    engine::Debug::LogError("SettingsManager: cannot create the settings file");
  }
}

void SettingsManager::DeleteSettingsFile() {
  if (!engine::RemoveFile(GetSettingsPath())) engine::Debug::LogError("SettingsManager: cannot delete the settings file");
}

// The path is taken by value because the coroutine outlives the call that started it. The lines
// keep the order of kWriteOrder so that both ways of saving give the same layout. A value changed
// between two frames is saved as it stands when its line is built.
engine::Routine SettingsManager::SaveRoutine(std::filesystem::path path, bool notify) {
  // The text grows over frames as before, but the file is replaced only once it is
  // whole: a routine cut short by a scene change leaves the old file as it was.
  std::string text = EntryLine(0) + EntryLine(1);
  co_await engine::NextFrame{};
  text += EntryLine(6) + EntryLine(2) + EntryLine(3);
  co_await engine::NextFrame{};
  text += EntryLine(4) + EntryLine(5);
  co_await engine::NextFrame{};
  text += EntryLine(7) + EntryLine(8) + EntryLine(9);
  // The map may change while the routine waits, which could invalidate its iterators, so the loop
  // walks a copy. With 5 bindings the routine waits 3 + 5 = 8 frames in all.
  const std::vector<std::pair<std::u16string, engine::KeyCode>> bindings(keyBindings_.begin(), keyBindings_.end());
  for (const auto& [name, code] : bindings) {
    text += BindingLine(name, code);
    co_await engine::NextFrame{};
  }
  if (bindings.empty()) co_await engine::NextFrame{};
  const std::error_code error = engine::WriteFileAtomic(path, text);
  if (error) engine::Debug::LogError("SettingsManager: cannot write " + path.string() + ": " + error.message());
  SetupWordWrap();
  if (notify) Changed.Invoke();
}

// The file is read in one go, then scanned one character per frame up to each equals sign: "abc=1"
// waits three frames and its value is then stored at once. A line without the sign costs a frame
// for each character and is dropped.
engine::Routine SettingsManager::LoadRoutine(std::filesystem::path path, std::function<void()> callback, bool apply) {
  bool found = false;
  const std::u16string text = ReadText(path, found);
  const std::vector<std::u16string> lines = found ? SplitLines(text) : std::vector<std::u16string>{};
  std::size_t line = 0;
  std::size_t position = 0;
  while (line < lines.size()) {
    const std::u16string& current = lines[line];
    if (position >= current.size()) {
      ++line;
      position = 0;
      continue;
    }
    if (current[position] != u'=') {
      ++position;
      co_await engine::NextFrame{};
      continue;
    }
    const std::u16string_view keyText = std::u16string_view(current).substr(0, position);
    const std::u16string_view value = std::u16string_view(current).substr(position + 1);
    const int key = KeyNumber(keyText);
    if (key >= 0) {
      StoreValue(key, value);
    } else {
      StoreBinding(keyBindings_, keyText, value);
    }
    ++line;
    position = 0;
  }
  // Set even when there was no file, so later scene loads do not try again; the callback runs just
  // for a file that was found, and after Apply.
  loaded_ = true;
  if (apply) Apply();
  if (found && callback) callback();
}

bool SettingsManager::TryParseBool(std::u16string_view text, bool& value) {
  if (text.empty()) return false;
  const std::optional<bool> parsed = engine::TryParseBool(text);
  if (!parsed) return false;
  value = *parsed;
  return true;
}

bool SettingsManager::TryParseInt(std::u16string_view text, int& value) {
  if (text.empty()) return false;
  const std::optional<int> parsed = engine::TryParseInt(text);
  if (!parsed) return false;
  value = *parsed;
  return true;
}

bool SettingsManager::TryParseFloat(std::u16string_view text, float& value) {
  if (text.empty()) return false;
  const std::optional<float> parsed = engine::TryParseFloatLenient(text);
  if (!parsed) return false;
  value = *parsed;
  return true;
}

std::filesystem::path SettingsManager::GetSettingsPath() {
  return engine::Application::persistentDataPath() / names::kSettingsFileName;
}

std::filesystem::path SettingsManager::GetReportFolderPath() {
  return engine::Application::persistentDataPath() / names::kReportFolderName;
}

// [SECTION] Applying
void SettingsManager::Apply() {
  localization_.ApplyLanguage(GetLanguageCode());
  UpdateLanguageNameKey();
  ApplyEffectsVolume();
  ApplyMusicVolume();
  applied_ = true;
}

void SettingsManager::ApplyEffectsVolume() {
  if (AudioManager* audio = AudioManager::Instance()) audio->set_EffectsVolume(effectsVolume_);
}

void SettingsManager::ApplyMusicVolume() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicVolume(musicVolume_);
}

// The reverse of the two methods above: takes the volumes the AudioManager holds into the fields,
// so the next save writes them.
void SettingsManager::ReadVolumesFromAudio() {
  AudioManager* audio = AudioManager::Instance();
  if (audio == nullptr) return;
  effectsVolume_ = audio->get_EffectsVolume();
  musicVolume_ = audio->get_MusicVolume();
}

void SettingsManager::SetupWordWrap() {
  if (!UsesCharacterWrap()) return;
  WordWrapper& wrapper = WordWrapper::get_Instance();
  wrapper.set_JoinText(u"");
  wrapper.SetSeparator(kCharacterWrapSeparator);
}

int SettingsManager::get_SystemWidth() { return engine::Screen::width(); }
int SettingsManager::get_SystemHeight() { return engine::Screen::height(); }

void SettingsManager::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode /*mode*/) {
  if (scene.name() == names::kMenuSceneName && resetRequested_) {
    effectsVolume_ = kDefaultVolume;
    musicVolume_ = kDefaultVolume;
    defaultLanguageCode_ = GetDeviceLanguageCode();
    skipIntro_ = false;
    option5_ = false;
    option9_ = false;
    cameraSensitivity_ = kDefaultCameraSensitivity;
    resetRequested_ = false;
    // Once ResetSettings has deleted the file, Initialize finds none, keeps the defaults set above
    // and selects the device's language. Writing comes after it because the text includes that
    // selection. loaded_ is still false then, so the next scene load reads the new file back.
    Initialize();
    WriteSettings(GetSettingsPath(), false);
  } else if (!loaded_) {
    ReloadSettings();
  } else if (!applied_) {
    Apply();
  }
  // Blank runs between the separated units keep their width in those languages.
  if (UsesCharacterWrap()) {
    for (dfRichTextLabel* label : engine::Object::FindObjectsOfType<dfRichTextLabel>()) {
      label->set_PreserveWhitespace(true);
    }
  }
}

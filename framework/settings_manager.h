#pragma once
// The first persistent manager: the player's settings (language, volumes, camera
// sensitivity, options, key bindings), read from and written to the settings file of
// the persistent folder. It owns the localization table and the achievement store,
// applies the language and volumes, and switches the word wrapper for languages
// written without spaces.
//
// [SECTION] Settings file   key=value lines over ten keys, then the key bindings
// [SECTION] Language        the code list, device language, character wrap
// [SECTION] Applying        localization, volumes, word wrap
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/input/key_code.h"
#include "engine/ordered_map.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "framework/achievement_store.h"
#include "framework/framework_names.h"
#include "framework/localization_table.h"

class SettingsManager : public engine::Behaviour {
 public:
  static constexpr int SaveVersion = 10008;
  static constexpr std::u16string_view DisplayText = framework_names::kSettingsDisplayText;
  static constexpr int kKeyCount = 10;
  static constexpr float kDefaultVolume = 1.0f;
  static constexpr float kDefaultCameraSensitivity = 0.6f;

  using KeyBindings = engine::OrderedMap<std::u16string, engine::KeyCode>;

  // The first manager that initialised; null before and after it lives.
  static SettingsManager* Instance() { return instance_; }
  static int get_VersionNumber() { return 1214; }

  // Raised after a notifying write and by ResetSettings.
  engine::Event<> Changed;

  AchievementStore& get_Achievements() { return achievements_; }
  LocalizationTable& get_Localization() { return localization_; }
  const LocalizationTable& get_Localization() const { return localization_; }

  float get_EffectsVolume() const { return effectsVolume_; }
  void set_EffectsVolume(float value) { effectsVolume_ = value; }
  float get_MusicVolume() const { return musicVolume_; }
  void set_MusicVolume(float value) { musicVolume_ = value; }
  const std::u16string& get_DefaultLanguageCode() const { return defaultLanguageCode_; }
  void set_DefaultLanguageCode(std::u16string value) { defaultLanguageCode_ = std::move(value); }
  bool get_Option1() const { return option1_; }
  void set_Option1(bool value) { option1_ = value; }
  bool get_SkipIntro() const { return skipIntro_; }
  void set_SkipIntro(bool value) { skipIntro_ = value; }
  float get_CameraSensitivity() const { return cameraSensitivity_; }
  void set_CameraSensitivity(float value) { cameraSensitivity_ = value; }
  bool get_Option5() const { return option5_; }
  void set_Option5(bool value) { option5_ = value; }
  bool get_Option7() const { return option7_; }
  void set_Option7(bool value) { option7_ = value; }
  bool get_Option8() const { return option8_; }
  void set_Option8(bool value) { option8_ = value; }
  bool get_Option9() const { return option9_; }
  void set_Option9(bool value) { option9_ = value; }
  KeyBindings& get_KeyBindings() { return keyBindings_; }
  const std::u16string& get_SpareText() const { return spareText_; }
  void set_SpareText(std::u16string value) { spareText_ = std::move(value); }
  const std::u16string& get_LanguageNameKey() const { return languageNameKey_; }
  int get_LanguageIndex() const { return languageIndex_; }
  void set_LanguageIndex(int value) { languageIndex_ = value; }

  // Scene data: the selectable language codes in display order.
  void SetLanguageCodes(std::vector<std::u16string> codes) { languageCodes_ = std::move(codes); }
  const std::vector<std::u16string>& GetLanguageCodes() const { return languageCodes_; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Initialize();

  // [SECTION] Language
  // The code at the language index; the default code when the list is empty or the
  // index lies outside it.
  std::u16string GetLanguageCode() const;
  bool SelectLanguage(std::u16string_view code);
  std::u16string NextLanguage();
  std::u16string PreviousLanguage();
  std::u16string UpdateLanguageNameKey();
  static std::u16string GetDeviceLanguageCode();
  bool SelectLanguageByName(std::u16string_view name);
  // Takes the language codes from a language table's header row (the first cell is the
  // key column's title and is skipped).
  void SetLanguagesFromHeader(std::u16string_view text);
  bool UsesCharacterWrap() const;

  // [SECTION] Settings file
  // Returns whether the file existed (and could be read).
  bool ReadSettings(const std::filesystem::path& path, bool apply);
  // Writes the whole file at once, so an interrupted write leaves the old file intact.
  // Returns the write error, if any (also logged).
  std::error_code WriteSettings(const std::filesystem::path& path, bool notify);
  std::error_code SaveSettings(bool notify);
  void SaveAndReload();
  void SaveAsync();
  void LoadSettingsAsync();
  void ResetSettings();
  void ReloadSettings();
  void EnsureSettingsFile();
  void DeleteSettingsFile();
  // Spreads the write over frames; the file is replaced only at the end, whole.
  engine::Routine SaveRoutine(std::filesystem::path path, bool notify);
  // Reads the file one character per frame; `callback` runs at the end when the file
  // existed.
  engine::Routine LoadRoutine(std::filesystem::path path, std::function<void()> callback, bool apply);
  // The whole file as WriteSettings writes it.
  std::string BuildSettingsText() const;

  static bool TryParseBool(std::u16string_view text, bool& value);
  static bool TryParseInt(std::u16string_view text, int& value);
  // Reads a decimal point, and also a decimal comma written under another locale.
  static bool TryParseFloat(std::u16string_view text, float& value);
  static std::filesystem::path GetSettingsPath();
  static std::filesystem::path GetReportFolderPath();

  // [SECTION] Applying
  void Apply();
  void ApplyEffectsVolume();
  void ApplyMusicVolume();
  void ReadVolumesFromAudio();
  void SetupWordWrap();
  static int get_SystemWidth();
  static int get_SystemHeight();

  void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

  bool IsLoaded() const { return loaded_; }
  bool IsApplied() const { return applied_; }
  bool IsResetRequested() const { return resetRequested_; }

 private:
  // Key number of a file key text, or -1.
  static int KeyNumber(std::u16string_view key);
  void StoreValue(int key, std::u16string_view value);
  std::string EntryLine(int key) const;
  std::string BindingLine(const std::u16string& name, engine::KeyCode code) const;

  inline static SettingsManager* instance_ = nullptr;

  AchievementStore achievements_;
  float effectsVolume_ = kDefaultVolume;
  float musicVolume_ = kDefaultVolume;
  std::u16string defaultLanguageCode_ = std::u16string(framework_names::kDefaultLanguageCode);
  bool option1_ = false;
  bool skipIntro_ = false;
  float cameraSensitivity_ = kDefaultCameraSensitivity;
  bool option5_ = false;
  bool option7_ = false;
  bool option8_ = true;
  bool option9_ = false;
  KeyBindings keyBindings_;
  std::vector<std::u16string> languageCodes_;
  std::u16string spareText_;
  std::u16string languageNameKey_;
  int languageIndex_ = 0;
  LocalizationTable localization_;
  bool resetRequested_ = false;
  bool loaded_ = false;
  bool applied_ = false;
};

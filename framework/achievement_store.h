#pragma once
// The game's gateway to player preferences and achievements: lifetime counters, unlock
// markers of achievements and unlockable entries, character variant choices and
// best-result records. Unlocks are reported to the platform's achievement service
// (when signed in) and sent as analytics events.
//
// [SECTION] Preferences    typed writes that save at once; digit flags that do not
// [SECTION] Achievements   unlock, lock, progress, goal sets, texts
// [SECTION] Game Center    scores, activation, synchronisation
// [SECTION] Entries        unlockable entries and character choices
// [SECTION] Records        best results with their date
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/social_platform.h"
#include "engine/value.h"

class NamedEntry;
class TextVariant;
class TextVariantPool;

class AchievementStore {
 public:
  // An int preference holding exactly this value means unlocked.
  static constexpr int kUnlockedMarker = 2147483647;

  // [SECTION] Preferences
  // Writes an int, text or float value and saves; other values write nothing (the
  // preferences are saved all the same).
  void SetPref(std::u16string_view key, const engine::Value& value);
  // Adds to an int or float, appends to a text, and saves.
  void AddToPref(std::u16string_view key, const engine::Value& amount);
  void AddFloatStat(std::u16string_view key, float amount);
  void DeleteAllPrefs();
  // Digit flags: flag i is the decimal digit of weight 10^i. These writes wait for the
  // next save of the preferences.
  void SetSingleDigitFlag(std::u16string_view key, int i);
  void SetDigitFlag(std::u16string_view key, int i);
  bool IsDigitFlagSet(std::u16string_view key, int i) const;
  bool PrefEquals(std::u16string_view key, int n) const;

  // [SECTION] Achievements
  bool IsAchievementUnlocked(std::u16string_view id) const;
  void UnlockAchievement(std::u16string_view id);
  void LockAchievement(std::u16string_view id);
  void SetAllAchievements(bool unlock);
  // Moves a stat on (adds, or sets when `set`) and unlocks the achievement once the
  // stat reaches the target; reports progress when the stat crosses half the target
  // (or always, with `force`). Returns the stat afterwards; a stat of an unlocked
  // achievement is frozen and returned unchanged.
  int AddProgress(std::u16string_view achievement, std::u16string_view statKey, int amount, int target, bool force,
                  bool set);
  // Records a won mode at a difficulty; unlocks the difficulty's achievement once
  // modes 2, 3 and 4 are all won there.
  static void CheckProgressAchievements(int difficulty, int mode);
  // The table entry of the achievement, or null. Valid while the table lives.
  const TextVariant* FindAchievement(std::u16string_view id) const;
  struct AchievementTexts {
    std::u16string id;
    std::u16string title;
    std::u16string description;
    std::optional<std::u16string> text2;
    std::optional<std::u16string> text3;
  };
  // The texts of table entry `index`; false (empty texts) outside the table.
  bool GetAchievementTexts(int index, bool localize, AchievementTexts& out) const;
  bool GetAchievementTextsById(std::u16string_view id, bool localize, AchievementTexts& out) const;
  const std::shared_ptr<TextVariantPool>& get_AchievementTable() const { return achievementTable_; }
  // Scene data: the table of achievements.
  void set_AchievementTable(std::shared_ptr<TextVariantPool> table) { achievementTable_ = std::move(table); }

  // [SECTION] Game Center
  bool IsGameCenterReady() const;
  void ReportScore(std::u16string_view board, std::int64_t score);
  void ActivateGameCenter();
  void SyncAchievements(const std::vector<engine::SocialAchievement>& achievements);
  void OnProgressReported(bool success);
  void OnScoreReported(bool success);
  void OnAuthenticated(bool success);
  // Handler of the progress store's saved notification.
  void OnProgressSaved(const std::filesystem::path& path);

  // [SECTION] Entries
  void Initialize();
  void LoadEntries();
  void RefreshEntryUnlocks();
  bool IsEntryUnlocked(std::u16string_view key) const;
  void RecordUnique(std::u16string_view key, bool unlocked);
  NamedEntry* FindEntry(std::u16string_view key) const;
  bool FindEntriesByKey(std::u16string_view key, std::vector<NamedEntry*>& out) const;
  bool FindEntriesForCharacter(int kind, std::u16string_view characterName, std::vector<NamedEntry*>& out) const;
  const std::vector<std::shared_ptr<NamedEntry>>& GetEntries() const { return entries_; }
  // The entries whose id equals the scenario name, in entry order. Valid while the
  // entries are loaded.
  std::vector<NamedEntry*> CollectUnlocked(std::u16string_view scenarioName) const;
  // The preference key of a character's variant choice; empty for other names.
  static std::u16string GetCharacterKey(const std::u16string* characterName);
  void SaveCharacterChoice(std::u16string_view characterName, std::u16string_view choice);
  // The stored choice, when it is not empty and its entry is unlocked.
  std::optional<std::u16string> LoadCharacterChoice(std::u16string_view characterName) const;

  // [SECTION] Records (lower is better)
  static std::u16string GetRecordCountKey(std::u16string_view name);
  static std::u16string GetRecordBestKey(std::u16string_view name);
  static std::u16string GetRecordDateKey(std::u16string_view name);
  bool IsRecordSet(std::u16string_view name) const;
  // best = the stored best as a float; date = the stored date, when it decodes.
  bool GetRecord(std::u16string_view name, float& best, std::optional<std::chrono::year_month_day>& date) const;
  void SubmitIntRecord(std::u16string_view name, int value, std::chrono::year_month_day date,
                       std::u16string_view board);
  void SetRecordValues(std::u16string_view name, std::chrono::year_month_day date, std::u16string_view board,
                       float value);
  // 15 March 2018 <-> 20180315; nothing for an int that is not such a date.
  static int EncodeDate(std::chrono::year_month_day date);
  static std::optional<std::chrono::year_month_day> DecodeDate(int value);
  // The score a float record reports: value x 100 in single precision, rounded to the
  // nearest integer with halves to even.
  static std::int64_t RecordScore(float value);

  // Deletes the screenshots in the persistent folder.
  void DeleteScreenshots();
  // The software renderer's current frame as PNG under the persistent folder: at a
  // relative name; directly in the folder; or in the prefix folder, named by the local
  // time and the suffix (a counter when the name is taken). The path written, or empty.
  std::filesystem::path CaptureScreenshot(std::string_view fileName);
  std::filesystem::path CaptureScreenshotAt(std::string_view fileName);
  std::filesystem::path CaptureTimestampedScreenshot(std::string_view prefix, std::string_view suffix);

 private:
  std::shared_ptr<TextVariantPool> achievementTable_;
  std::vector<std::shared_ptr<NamedEntry>> entries_;
};

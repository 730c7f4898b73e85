/*
 * Keeps achievements, statistics, unlockable entries and best records in PlayerPrefs, and passes
 * achievement progress and scores on to Game Center while the player is signed in. Achievements
 * and entries share one scheme: a marker number stored under the item's own id means unlocked.
 * Entry objects carry a copy of that state, which has to be refreshed after loading, so Initialize
 * comes before the entry lookups. Report callbacks hold a plain pointer to the store, which must
 * therefore outlive pending reports.
 */
#include "framework/achievement_store.h"

#include <cmath>
#include <limits>
#include <system_error>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/player_prefs.h"
#include "engine/render/software_renderer.h"
#include "engine/resources.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"
#include "framework/analytics_helper.h"
#include "framework/framework_names.h"
#include "framework/game_center_helper.h"
#include "framework/localization_table.h"
#include "framework/named_entry.h"
#include "framework/prefs_util.h"
#include "framework/scene_utils.h"
#include "framework/settings_manager.h"
#include "framework/timestamped_name.h"
#include "simulation/simulation_names.h"
#include "simulation/text_variant.h"
#include "simulation/text_variant_pool.h"

namespace names = framework_names;
using engine::PlayerPrefs;

namespace {

int GetInt(std::u16string_view key) { return PrefsUtil::GetPrefValue<int>(key); }
float GetFloat(std::u16string_view key) { return PrefsUtil::GetPrefValue<float>(key); }

// The reported progress as a percentage, computed in single precision.
double Percent(int value, int target) {
  // Multiplying before dividing gives 100 * 1 / 4 = 25 for 1 of 4. A target of 0 would produce
  // infinity or NaN, so AddProgress tests for it before calling.
  const float percent = 100.0f * static_cast<float>(value) / static_cast<float>(target);
  return static_cast<double>(percent);
}

}  // namespace

// [SECTION] Preferences
void AchievementStore::SetPref(std::u16string_view key, const engine::Value& value) {
  // The type held by the value picks the kind of preference written. A value of another type
  // changes nothing, though Save still runs.
  if (const int* i = value.TryGet<int>()) {
    PlayerPrefs::SetInt(key, *i);
  } else if (const std::u16string* text = value.TryGet<std::u16string>()) {
    PlayerPrefs::SetString(key, *text);
  } else if (const float* f = value.TryGet<float>()) {
    PlayerPrefs::SetFloat(key, *f);
  }
  PlayerPrefs::Save();
}

// The type of the amount also decides how the stored value is read: numbers are added to it, text
// is appended to it. Use the type the key was written with.
void AchievementStore::AddToPref(std::u16string_view key, const engine::Value& amount) {
  if (const int* i = amount.TryGet<int>()) {
    // Wraps as the stored int would; computed unsigned so the wrap is defined.
    PlayerPrefs::SetInt(key, static_cast<int>(static_cast<unsigned>(GetInt(key)) + static_cast<unsigned>(*i)));
  } else if (const std::u16string* text = amount.TryGet<std::u16string>()) {
    PlayerPrefs::SetString(key, PrefsUtil::GetPrefValue<std::u16string>(key) + *text);
  } else if (const float* f = amount.TryGet<float>()) {
    PlayerPrefs::SetFloat(key, GetFloat(key) + *f);
  }
  PlayerPrefs::Save();
}

void AchievementStore::AddFloatStat(std::u16string_view key, float amount) { SetPref(key, GetFloat(key) + amount); }

void AchievementStore::DeleteAllPrefs() { PlayerPrefs::DeleteAll(); }

// Replaces the whole number, so digits set earlier are dropped; SetDigitFlag keeps them.
void AchievementStore::SetSingleDigitFlag(std::u16string_view key, int i) {
  PlayerPrefs::SetInt(key, SceneUtils::PowerOfTen(i));
}

// One int holds several flags, each a decimal digit of 0 or 1. Adding 1000 to a stored 100 gives
// 1100, with both flags set.
void AchievementStore::SetDigitFlag(std::u16string_view key, int i) {
  int value = GetInt(key);
  if (value < 0) value = 0;  // a negative value holds no flags
  // Adding the same power of ten twice would turn the digit 1 into 2, so a flag that is already
  // set must return here.
  if (SceneUtils::IsDigitSet(i, value)) return;
  PlayerPrefs::SetInt(key, value + SceneUtils::PowerOfTen(i));
}

bool AchievementStore::IsDigitFlagSet(std::u16string_view key, int i) const {
  const int value = GetInt(key);
  if (value < 0) return false;
  return SceneUtils::IsDigitSet(i, value);
}

// A negative stored value matches nothing, not even an equal negative n.
bool AchievementStore::PrefEquals(std::u16string_view key, int n) const {
  const int value = GetInt(key);
  if (value < 0) return false;
  return value == n;
}

// [SECTION] Achievements
bool AchievementStore::IsAchievementUnlocked(std::u16string_view id) const { return GetInt(id) == kUnlockedMarker; }

void AchievementStore::UnlockAchievement(std::u16string_view id) {
  // A repeated unlock ends here, so the report and the analytics event go out once until
  // LockAchievement clears the marker.
  if (IsAchievementUnlocked(id)) return;
  SetPref(id, kUnlockedMarker);
  // The marker is already stored at this point. A signed-out player keeps the unlock locally, and
  // SyncAchievements can report it later.
  if (GameCenterHelper::IsAuthenticated()) {
    GameCenterHelper::ReportProgress(id, 100.0, [this](bool success) { OnProgressReported(success); });
  }
  AnalyticsHelper::EventData data;
  data.insert_or_assign(std::u16string(names::kAnalyticsProgressKey), engine::Value(100.0f));
  AnalyticsHelper::SendCustomEvent(id, data);
}

// Clears the local marker and tells Game Center nothing. A later sync sets it again if the
// platform lists the achievement as completed.
void AchievementStore::LockAchievement(std::u16string_view id) { SetPref(id, 0); }

void AchievementStore::SetAllAchievements(bool unlock) {
  if (achievementTable_ == nullptr) return;
  for (int i = 0; i < achievementTable_->get_Count(); ++i) {
    const std::u16string id = achievementTable_->GetEntry(i)->get_Key();
    if (unlock) {
      UnlockAchievement(id);
    } else {
      LockAchievement(id);
    }
  }
}

// Changes a statistic and returns its new value, or the untouched one if the achievement is
// already unlocked. With set the amount replaces the statistic, otherwise it is added. Game Center
// hears of it when the target is reached, when the halfway mark is crossed, or when force is
// given.
int AchievementStore::AddProgress(std::u16string_view achievement, std::u16string_view statKey, int amount, int target,
                                  bool force, bool set) {
  const int before = GetInt(statKey);
  if (IsAchievementUnlocked(achievement)) return before;  // stats freeze once unlocked
  if (set) {
    SetPref(statKey, amount);
  } else {
    AddToPref(statKey, amount);
  }
  const int after = GetInt(statKey);
  int reported = 0;
  if (after >= target) {
    UnlockAchievement(achievement);
    reported = target;
  } else {
    const int half = target / 2;
    // Comparing the values before and after makes the halfway report happen on the crossing
    // itself. With a target of 10, going from 4 to 5 reports 5, which is 50 percent; going from 5
    // to 6 reports nothing unless forced. Integer division puts the half of 5 at 2.
    if (before < half && after >= half) {
      reported = after;
    } else if (force) {
      reported = amount;
    } else {
      return after;
    }
  }
  // A target of 0 can still unlock above, but it has no percentage to report.
  if (target != 0 && GameCenterHelper::IsAuthenticated()) {
    GameCenterHelper::ReportProgress(achievement, Percent(reported, target),
                                     [this](bool success) { OnProgressReported(success); });
  }
  return after;
}

void AchievementStore::CheckProgressAchievements(int difficulty, int mode) {
  SettingsManager* settings = SettingsManager::Instance();
  if (settings == nullptr) return;
  // Works on the store owned by the settings manager, whichever store the call was made on.
  AchievementStore& store = settings->get_Achievements();
  // Difficulties 1 to 3 map to indexes 0 to 2 of the two name tables. Other values must not index
  // them, so they take a default key, and the same test blocks the unlock below.
  const bool known = difficulty >= 1 && difficulty <= 3;
  const std::u16string_view key = known ? names::kGoalSetKeys[difficulty - 1] : std::u16string_view();
  store.SetDigitFlag(key, mode);
  // The current mode was recorded just above, so the call that supplies the last of modes 2, 3 and
  // 4 unlocks the achievement itself.
  if (store.IsDigitFlagSet(key, 2) && store.IsDigitFlagSet(key, 3) && store.IsDigitFlagSet(key, 4) && known) {
    store.UnlockAchievement(names::kGoalSetAchievements[difficulty - 1]);
  }
}

// The returned pointer belongs to the achievement table. If an id occurs twice, the first entry
// wins.
const TextVariant* AchievementStore::FindAchievement(std::u16string_view id) const {
  if (achievementTable_ == nullptr) return nullptr;
  for (int i = 0; i < achievementTable_->get_Count(); ++i) {
    const TextVariant* entry = achievementTable_->GetEntry(i);
    if (entry->get_Key() == id) return entry;
  }
  return nullptr;
}

namespace {

void FillTexts(const TextVariant& entry, bool localize, AchievementStore::AchievementTexts& out) {
  const LocalizationTable* table = nullptr;
  // Without a settings manager the stored texts are used as they are, even when localization was
  // asked for.
  if (localize && SettingsManager::Instance() != nullptr) table = &SettingsManager::Instance()->get_Localization();
  auto text = [&](int i) -> std::u16string {
    const std::u16string* stored = entry.GetText(i);
    if (stored == nullptr) return {};
    return table != nullptr ? table->GetText(*stored) : *stored;
  };
  // Texts 2 and 3 are copied without localization and stay nullopt when missing, so a caller can
  // tell a missing text from an empty one. A missing title or description becomes an empty string.
  auto optional = [&](int i) -> std::optional<std::u16string> {
    const std::u16string* stored = entry.GetText(i);
    return stored != nullptr ? std::optional<std::u16string>(*stored) : std::nullopt;
  };
  out.id = entry.get_Key();
  out.title = text(0);
  out.description = text(1);
  out.text2 = optional(2);
  out.text3 = optional(3);
}

}  // namespace

bool AchievementStore::GetAchievementTexts(int index, bool localize, AchievementTexts& out) const {
  // Cleared first, so a failed lookup does not leave the texts of an earlier one in the caller's
  // object.
  out = AchievementTexts{};
  if (achievementTable_ == nullptr) return false;
  const TextVariant* entry = achievementTable_->GetEntry(index);
  if (entry == nullptr) return false;
  FillTexts(*entry, localize, out);
  return true;
}

bool AchievementStore::GetAchievementTextsById(std::u16string_view id, bool localize, AchievementTexts& out) const {
  out = AchievementTexts{};
  const TextVariant* entry = FindAchievement(id);
  if (entry == nullptr) return false;
  FillTexts(*entry, localize, out);
  return true;
}

// [SECTION] Game Center
bool AchievementStore::IsGameCenterReady() const { return GameCenterHelper::IsAuthenticated(); }

void AchievementStore::ReportScore(std::u16string_view board, std::int64_t score) {
  // A score sent while signed out is dropped, not queued.
  if (!GameCenterHelper::IsAuthenticated()) return;
  GameCenterHelper::ReportScore(board, score, [this](bool success) { OnScoreReported(success); });
}

void AchievementStore::ActivateGameCenter() {
  // The stand-in shows no banners; a fresh platform is made active as on the device.
  engine::Social::SetActive(std::make_unique<engine::LocalSocialPlatform>());
  GameCenterHelper::Authenticate([this](bool success) { OnAuthenticated(success); });
}

// Reconciles both sides in favour of unlocked. What the platform has completed is marked locally,
// and what is unlocked only locally is reported at 100 percent. Achievements missing from the list
// are left alone.
void AchievementStore::SyncAchievements(const std::vector<engine::SocialAchievement>& achievements) {
  if (achievements.empty()) {
    engine::Debug::Log(names::kSyncNoneLog);
  } else {
    engine::Debug::Log(std::string(names::kSyncCountLog) + std::to_string(achievements.size()) +
                       std::string(names::kSyncCountLogEnd));
  }
  for (const engine::SocialAchievement& achievement : achievements) {
    if (achievement.completed) {
      // Writes the marker directly, because UnlockAchievement would report the achievement back
      // and send an analytics event.
      SetPref(achievement.id, kUnlockedMarker);
    } else if (IsAchievementUnlocked(achievement.id) && GameCenterHelper::IsAuthenticated()) {
      GameCenterHelper::ReportProgress(achievement.id, 100.0, [this](bool success) { OnProgressReported(success); });
    }
  }
}

void AchievementStore::OnProgressReported(bool success) {
  engine::Debug::Log(std::string(names::kProgressReportedLog) + engine::ToText(success));
}

void AchievementStore::OnScoreReported(bool success) {
  engine::Debug::Log(std::string(names::kScoreReportedLog) + engine::ToText(success));
}

void AchievementStore::OnAuthenticated(bool /*success*/) {}

void AchievementStore::OnProgressSaved(const std::filesystem::path& path) {
  SceneUtils::Log("Progress saved to " + path.string());
}

// [SECTION] Entries
void AchievementStore::Initialize() { LoadEntries(); }

// Replaces the entry list and then copies the stored markers into the loaded objects. The lookups
// hand out plain pointers to these objects, so fetch them again after a reload.
void AchievementStore::LoadEntries() {
  entries_ = engine::Resources::LoadAll<NamedEntry>(sim_names::kNamedEntriesFolder);
  RefreshEntryUnlocks();
}

void AchievementStore::RefreshEntryUnlocks() {
  for (const auto& entry : entries_) entry->set_Unlocked(IsEntryUnlocked(entry->get_Id()));
}

bool AchievementStore::IsEntryUnlocked(std::u16string_view key) const { return GetInt(key) == kUnlockedMarker; }

void AchievementStore::RecordUnique(std::u16string_view key, bool unlocked) {
  for (const auto& entry : entries_) {
    // The preference is written only for a key that some entry has, so an unknown key stores
    // nothing. The loop runs on after a match, which keeps entries with the same id in step.
    if (entry->get_Id() != key) continue;
    entry->set_Unlocked(unlocked);
    SetPref(key, unlocked ? kUnlockedMarker : 0);
  }
}

NamedEntry* AchievementStore::FindEntry(std::u16string_view key) const {
  for (const auto& entry : entries_) {
    if (entry->get_Id() == key) return entry.get();
  }
  return nullptr;
}

// Unlike FindEntry, this gathers duplicates too. The list is cleared first, so results do not pile
// up across calls, and its pointers stay owned by the store.
bool AchievementStore::FindEntriesByKey(std::u16string_view key, std::vector<NamedEntry*>& out) const {
  out.clear();
  for (const auto& entry : entries_) {
    if (entry->get_Id() == key) out.push_back(entry.get());
  }
  return !out.empty();
}

bool AchievementStore::FindEntriesForCharacter(int kind, std::u16string_view characterName,
                                               std::vector<NamedEntry*>& out) const {
  out.clear();
  for (const auto& entry : entries_) {
    if (entry->get_Kind() == kind && entry->Contains(characterName)) out.push_back(entry.get());
  }
  return !out.empty();
}

std::u16string AchievementStore::GetCharacterKey(const std::u16string* characterName) {
  if (characterName == nullptr) return {};
  static constexpr std::u16string_view kNames[5] = {sim_names::kCharacterName1, sim_names::kCharacterName2,
                                                    sim_names::kCharacterName3, sim_names::kCharacterName4,
                                                    sim_names::kOutsiderName1};
  // A name and its preference key are paired by position, so kNames and kChoiceKeys must keep the
  // same order.
  for (int i = 0; i < 5; ++i) {
    if (*characterName == kNames[i]) return std::u16string(names::kChoiceKeys[i]);
  }
  return {};
}

void AchievementStore::SaveCharacterChoice(std::u16string_view characterName, std::u16string_view choice) {
  const std::u16string name(characterName);
  SetPref(GetCharacterKey(&name), engine::Value(std::u16string(choice)));
}

std::optional<std::u16string> AchievementStore::LoadCharacterChoice(std::u16string_view characterName) const {
  const std::u16string name(characterName);
  const std::u16string key = GetCharacterKey(&name);
  // Unknown names share the empty key, so no choice read there belongs to the name.
  if (key.empty()) return std::nullopt;
  std::u16string choice = PrefsUtil::GetPrefValue<std::u16string>(key);
  // A saved choice is itself an entry id and counts only while that entry is unlocked. Locking the
  // entry hides the choice but does not erase it, so unlocking it again brings it back.
  if (choice.empty() || !IsEntryUnlocked(choice)) return std::nullopt;
  return choice;
}

// [SECTION] Records
std::u16string AchievementStore::GetRecordCountKey(std::u16string_view name) {
  return std::u16string(name) + std::u16string(names::kRecordCountSuffix);
}
std::u16string AchievementStore::GetRecordBestKey(std::u16string_view name) {
  return std::u16string(name) + std::u16string(names::kRecordBestSuffix);
}
std::u16string AchievementStore::GetRecordDateKey(std::u16string_view name) {
  return std::u16string(name) + std::u16string(names::kRecordDateSuffix);
}

bool AchievementStore::IsRecordSet(std::u16string_view name) const { return GetInt(GetRecordCountKey(name)) > 0; }

bool AchievementStore::GetRecord(std::u16string_view name, float& best,
                                 std::optional<std::chrono::year_month_day>& date) const {
  const std::u16string bestKey = GetRecordBestKey(name);
  // A best submitted as an int reads as that number, not as the float default.
  const float asFloat = PlayerPrefs::GetFloat(bestKey, std::numeric_limits<float>::quiet_NaN());
  // NaN serves as the default because it cannot be confused with a real best, as 0 could.
  best = std::isnan(asFloat) ? static_cast<float>(GetInt(bestKey)) : asFloat;
  date = DecodeDate(GetInt(GetRecordDateKey(name)));
  // Best and date are filled in either way; the result tells whether they describe a submitted
  // record.
  return IsRecordSet(name);
}

// Lower values win. The count rises with every submission, while best, date and board change only
// on an improvement. Against a best of 40, a 38 replaces it, and a 40 or 45 is merely counted, so
// a tie keeps the earlier date.
void AchievementStore::SubmitIntRecord(std::u16string_view name, int value, std::chrono::year_month_day date,
                                       std::u16string_view board) {
  const int count = GetInt(GetRecordCountKey(name));
  SetPref(GetRecordCountKey(name), count + 1);
  // The count was read before it was raised, so 0 means a first submission, which is taken without
  // comparing.
  if (count != 0 && value >= GetInt(GetRecordBestKey(name))) return;
  SetPref(GetRecordBestKey(name), value);
  SetPref(GetRecordDateKey(name), EncodeDate(date));
  if (!board.empty()) ReportScore(board, value);
}

void AchievementStore::SetRecordValues(std::u16string_view name, std::chrono::year_month_day date,
                                       std::u16string_view board, float value) {
  const int count = GetInt(GetRecordCountKey(name));
  SetPref(GetRecordCountKey(name), count + 1);
  // Written as a negated less-than so that a NaN, for which the comparison is false, cannot
  // replace an existing best.
  if (count != 0 && !(value < GetFloat(GetRecordBestKey(name)))) return;
  SetPref(GetRecordBestKey(name), value);
  SetPref(GetRecordDateKey(name), EncodeDate(date));
  if (board.empty()) return;
  std::u16string_view reportedBoard = board;
  // Scores for these two boards go to each other's board; the locally stored record is not
  // affected. SubmitIntRecord makes no such exchange.
  if (board == names::kSwappedBoardA) {
    reportedBoard = names::kSwappedBoardB;
  } else if (board == names::kSwappedBoardB) {
    reportedBoard = names::kSwappedBoardA;
  }
  ReportScore(reportedBoard, RecordScore(value));
}

std::int64_t AchievementStore::RecordScore(float value) {
  // Scores are sent in hundredths: 0.125 gives 12.5 and is sent as 12, while 0.375 gives 37.5 and
  // is sent as 38.
  const float product = value * 100.0f;
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return static_cast<std::int64_t>(std::nearbyint(product));
}

int AchievementStore::EncodeDate(std::chrono::year_month_day date) {
  // Packs the date as decimal yyyymmdd: 9 March 2024 becomes 20240000 + 300 + 9 = 20240309. For
  // four-digit years the numbers sort in date order.
  return static_cast<int>(date.year()) * 10000 + static_cast<int>(static_cast<unsigned>(date.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(date.day()));
}

std::optional<std::chrono::year_month_day> AchievementStore::DecodeDate(int value) {
  // Accepts the years 1000 to 9999, so a stored 0 reads as no date.
  if (value < 10000101 || value > 99991231) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(value / 10000),
                                         std::chrono::month(static_cast<unsigned>(value / 100 % 100)),
                                         std::chrono::day(static_cast<unsigned>(value % 100))};
  // The range test lets impossible days through: 20230231 splits into 2023, 2 and 31 and is
  // refused here.
  if (!date.ok()) return std::nullopt;
  return date;
}

void AchievementStore::DeleteScreenshots() {
  const std::filesystem::path folder = engine::Application::persistentDataPath();
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return;
  // Paths are gathered first and removed afterwards, so the folder does not change while it is
  // being walked.
  std::vector<std::filesystem::path> matches;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    // The extension is compared as a whole, dot included, with no wildcard matching. Subfolders
    // are not searched.
    if (item.is_regular_file(error) && item.path().extension() == names::kScreenshotPattern) matches.push_back(item.path());
  }
  for (auto it = matches.rbegin(); it != matches.rend(); ++it) std::filesystem::remove(*it, error);
}

namespace {

// Only inside the persistent folder: a name that climbs out of it writes nothing.
std::filesystem::path WriteFrame(const std::filesystem::path& path) {
  // The comparison works on the path text without touching the disk. Any ".." part is refused,
  // even in "a/../b.png", which would end up back inside.
  for (const auto& part : path.lexically_relative(engine::Application::persistentDataPath())) {
    if (part == "..") {
      engine::Debug::LogError("Screenshot outside the data folder refused: " + path.string());
      return {};
    }
  }
  std::error_code error;
  // A failure here is not examined, because the write that follows reports its own error. An empty
  // path tells the caller that nothing was written.
  std::filesystem::create_directories(path.parent_path(), error);
  if (const std::error_code written = engine::WriteScreenshot(path)) {
    engine::Debug::LogError("Screenshot " + path.string() + ": " + written.message());
    return {};
  }
  return path;
}

}  // namespace

std::filesystem::path AchievementStore::CaptureScreenshot(std::string_view fileName) {
  // Joining with an absolute path would discard the data folder, so relative_path strips the root
  // first: "/shots/a.png" becomes "shots/a.png" below the folder.
  return WriteFrame(engine::Application::persistentDataPath() / std::filesystem::path(fileName).relative_path());
}

std::filesystem::path AchievementStore::CaptureScreenshotAt(std::string_view fileName) {
  // Keeps just the last part of the name, so "shots/a.png" is written as a.png directly in the
  // data folder.
  return WriteFrame(engine::Application::persistentDataPath() / std::filesystem::path(fileName).filename());
}

std::filesystem::path AchievementStore::CaptureTimestampedScreenshot(std::string_view prefix, std::string_view suffix) {
  // The prefix names a subfolder, not the beginning of the file name. WriteFrame creates it when
  // needed.
  const std::filesystem::path folder = engine::Application::persistentDataPath() / std::filesystem::path(prefix).relative_path();
  return WriteFrame(FreePath(folder, TimeStamp(LocalTime(std::time(nullptr))), suffix));
}

std::vector<NamedEntry*> AchievementStore::CollectUnlocked(std::u16string_view scenarioName) const {
  std::vector<NamedEntry*> found;
  for (const std::shared_ptr<NamedEntry>& entry : entries_) {
    // Entries are chosen by id alone; their unlocked state plays no part here.
    if (entry != nullptr && entry->get_Id() == scenarioName) found.push_back(entry.get());
  }
  return found;
}

/*
 * Keeps one process-wide achievement and score service, creating a local one on first use when
 * none was installed. The local service loads its JSON report file while it is constructed, then
 * changes its lists in memory and rewrites the whole file after each report it accepts. Callbacks
 * run before the reporting call returns and carry the result of that write. The service is owned
 * here, so a pointer from Active() is good only until the next SetActive or Reset.
 */
#include "engine/platform/social_platform.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/file_io.h"
#include "engine/text/text_util.h"
#include "engine/text/utf16.h"

namespace engine {
namespace {

struct SocialState {
  std::unique_ptr<ISocialPlatform> active;
  // SetActive(null) leaves no platform until Reset.
  bool explicitlyNone = false;
};

SocialState& State() {
  static SocialState state;
  return state;
}

std::filesystem::path ReportPath() { return Application::persistentDataPath() / LocalSocialPlatform::kReportFileName; }

}  // namespace

bool LocalSocialPlatform::AuthenticationAllowedBySetting() {
  const char* value = std::getenv("SHELTER_SOCIAL_AUTH");
  if (value == nullptr) return true;
  const std::u16string text = ToUtf16(value);
  // Only "0", "false" and "off" forbid signing in, the words in any letter case; another value,
  // such as "no", still allows it.
  return !(Equals(text, u"0") || Equals(text, u"false", StringComparison::OrdinalIgnoreCase) ||
           Equals(text, u"off", StringComparison::OrdinalIgnoreCase));
}

// authenticated_ copies allowed_, which works because the class declares allowed_ first; members
// are initialized in declaration order.
LocalSocialPlatform::LocalSocialPlatform() : allowed_(AuthenticationAllowedBySetting()), authenticated_(allowed_) {
  Load();
}

void LocalSocialPlatform::Authenticate(BoolCallback callback) {
  authenticated_ = allowed_;
  Debug::Log(std::string("Social: authenticate ") + (authenticated_ ? "succeeded" : "refused by setting"));
  if (callback) callback(authenticated_);
}

void LocalSocialPlatform::ReportProgress(std::u16string_view achievementId, double percent, BoolCallback callback) {
  bool ok = authenticated_;
  if (ok) {
    SocialAchievement* found = nullptr;
    for (SocialAchievement& entry : achievements_) {
      if (entry.id == achievementId) found = &entry;
    }
    if (found == nullptr) {
      achievements_.push_back(SocialAchievement{std::u16string(achievementId), 0.0, false});
      // The pointer is taken after push_back, which may move the vector's storage.
      found = &achievements_.back();
    }
    // The last report wins, even a lower one: 100 followed by 40 leaves the entry at 40 and not
    // completed.
    found->percentCompleted = percent;
    found->completed = percent >= 100.0;
    // When the write fails the entry stays changed in memory, so the next successful Save still
    // records it.
    ok = Save();
  }
  Debug::Log("Social: progress " + ToUtf8(achievementId) + " " + std::to_string(percent) + (ok ? "" : " (not sent)"));
  if (callback) callback(ok);
}

void LocalSocialPlatform::ShowAchievementsUI() {
  ++achievementViews_;
  Debug::Log("Social: show the achievements view");
}

void LocalSocialPlatform::ShowLeaderboardUI() {
  ++leaderboardViews_;
  Debug::Log("Social: show the leaderboard view");
}

void LocalSocialPlatform::ReportScore(std::u16string_view boardId, std::int64_t score, BoolCallback callback) {
  bool ok = authenticated_;
  if (ok) {
    // Scores are appended without looking for the board, so repeated reports each keep their own
    // entry.
    scores_.push_back(ScoreReport{std::u16string(boardId), score});
    ok = Save();
  }
  Debug::Log("Social: score " + ToUtf8(boardId) + " " + std::to_string(score) + (ok ? "" : " (not sent)"));
  if (callback) callback(ok);
}

void LocalSocialPlatform::LoadAchievements(AchievementsCallback callback) {
  // The callback also runs when not authenticated, with an empty list.
  if (callback) callback(authenticated_ ? achievements_ : std::vector<SocialAchievement>{});
}

void LocalSocialPlatform::Load() {
  const std::optional<std::string> bytes = ReadFile(ReportPath());
  if (!bytes) return;
  // With exceptions turned off, malformed text yields a discarded value, which the object test
  // below rejects.
  const nlohmann::json data = nlohmann::json::parse(*bytes, nullptr, false);
  if (!data.is_object()) {
    Debug::LogWarning("Social: ignoring an unreadable report file");
    return;
  }
  if (data.contains("achievements") && data["achievements"].is_array()) {
    for (const nlohmann::json& item : data["achievements"]) {
      // A malformed item is skipped alone. It also disappears from the file at the next Save,
      // which writes only what the lists hold.
      if (!item.is_object() || !item.contains("id") || !item["id"].is_string()) continue;
      SocialAchievement entry;
      entry.id = ToUtf16(item["id"].get<std::string>());
      if (item.contains("percent") && item["percent"].is_number()) entry.percentCompleted = item["percent"].get<double>();
      // Completion is not stored in the file; it is derived again with the threshold that
      // ReportProgress uses.
      entry.completed = entry.percentCompleted >= 100.0;
      achievements_.push_back(std::move(entry));
    }
  }
  if (data.contains("scores") && data["scores"].is_array()) {
    for (const nlohmann::json& item : data["scores"]) {
      if (!item.is_object() || !item.contains("board") || !item["board"].is_string()) continue;
      // A score written with a fraction, even 12.0, is a floating-point number to the parser and
      // is skipped.
      if (!item.contains("score") || !item["score"].is_number_integer()) continue;
      // Beyond the signed range a score would read back as a negative one.
      if (item["score"].is_number_unsigned() &&
          item["score"].get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        continue;
      }
      scores_.push_back(ScoreReport{ToUtf16(item["board"].get<std::string>()), item["score"].get<std::int64_t>()});
    }
  }
}

bool LocalSocialPlatform::Save() const {
  // Both arrays are created up front, so the keys are in the file even when a list is empty.
  nlohmann::json data = {{"achievements", nlohmann::json::array()}, {"scores", nlohmann::json::array()}};
  for (const SocialAchievement& entry : achievements_) {
    data["achievements"].push_back({{"id", ToUtf8(entry.id)}, {"percent", entry.percentCompleted}});
  }
  for (const ScoreReport& entry : scores_) {
    data["scores"].push_back({{"board", ToUtf8(entry.board)}, {"score", entry.score}});
  }
  const std::error_code error = WriteFileAtomic(ReportPath(), data.dump(2));
  if (error) Debug::LogError("Social: could not record the report: " + error.message());
  return !error;
}

ISocialPlatform* Social::Active() {
  SocialState& state = State();
  if (state.active == nullptr && !state.explicitlyNone) state.active = std::make_unique<LocalSocialPlatform>();
  return state.active.get();
}

void Social::SetActive(std::unique_ptr<ISocialPlatform> platform) {
  SocialState& state = State();
  // Must be set before the move below, which leaves platform null and would make this true for
  // every call.
  state.explicitlyNone = platform == nullptr;
  state.active = std::move(platform);
}

void Social::Reset() {
  // Destroys the active service and clears the "none" flag together; the next Active() then reads
  // the setting and the report file again.
  State() = SocialState{};
}

}  // namespace engine

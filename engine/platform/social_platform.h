#pragma once
// The platform's achievement and leaderboard service. There is no Game Center here: the
// local stand-in records every reported progress and score in a file of the persistent
// folder (and the log) and answers at once. Its player starts authenticated unless the
// setting SHELTER_SOCIAL_AUTH is "0", "false" or "off"; then authentication fails, so
// the game's not-authenticated paths run too.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One achievement as the platform knows it.
struct SocialAchievement {
  std::u16string id;
  double percentCompleted = 0.0;
  bool completed = false;
};

// What the game talks to; tests install their own to provoke failures.
class ISocialPlatform {
 public:
  using BoolCallback = std::function<void(bool success)>;
  using AchievementsCallback = std::function<void(const std::vector<SocialAchievement>&)>;

  virtual ~ISocialPlatform() = default;
  // False when the platform has no local player.
  virtual bool hasLocalUser() const = 0;
  virtual bool isAuthenticated() const = 0;
  virtual void Authenticate(BoolCallback callback) = 0;
  virtual void ReportProgress(std::u16string_view achievementId, double percent, BoolCallback callback) = 0;
  virtual void ReportScore(std::u16string_view boardId, std::int64_t score, BoolCallback callback) = 0;
  virtual void LoadAchievements(AchievementsCallback callback) = 0;
  // The system's own achievement and leaderboard views.
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI() = 0;
};

class LocalSocialPlatform final : public ISocialPlatform {
 public:
  // The file in the persistent folder that holds what was reported.
  static constexpr std::string_view kReportFileName = "social_reports.json";

  // Reads the authentication setting and the reports recorded by earlier runs.
  LocalSocialPlatform();

  bool hasLocalUser() const override { return true; }
  bool isAuthenticated() const override { return authenticated_; }
  // Succeeds unless the setting forbids it.
  void Authenticate(BoolCallback callback) override;
  void ReportProgress(std::u16string_view achievementId, double percent, BoolCallback callback) override;
  void ReportScore(std::u16string_view boardId, std::int64_t score, BoolCallback callback) override;
  void LoadAchievements(AchievementsCallback callback) override;
  // There are no system views here: the request is logged and counted.
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI() override;
  int achievementViewsShown() const { return achievementViews_; }
  int leaderboardViewsShown() const { return leaderboardViews_; }

  struct ScoreReport {
    std::u16string board;
    std::int64_t score = 0;
  };
  // Every progress and score reported, in order, this run and earlier ones.
  const std::vector<SocialAchievement>& achievements() const { return achievements_; }
  const std::vector<ScoreReport>& scores() const { return scores_; }

  // Whether the setting lets the player sign in (read once per platform).
  static bool AuthenticationAllowedBySetting();

 private:
  void Load();
  bool Save() const;

  bool allowed_ = true;
  bool authenticated_ = false;
  std::vector<SocialAchievement> achievements_;
  std::vector<ScoreReport> scores_;
  int achievementViews_ = 0;
  int leaderboardViews_ = 0;
};

// The engine's social interface: its active platform.
class Social {
 public:
  // The active platform; the local stand-in is made active on first use.
  static ISocialPlatform* Active();
  // Makes `platform` active (null leaves none active, as before a platform exists).
  static void SetActive(std::unique_ptr<ISocialPlatform> platform);
  // Drops the active platform so the next Active() starts a fresh stand-in.
  static void Reset();
};

}  // namespace engine

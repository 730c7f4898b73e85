#pragma once
// Guarded calls into the platform's achievement service: a failure inside the platform
// never reaches the caller; it goes to the log buffer's exception report and the log.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/platform/social_platform.h"

class GameCenterHelper {
 public:
  using Callback = std::function<void(bool success)>;

  // False without an active platform or local player, or when the platform fails.
  static bool IsAuthenticated();
  // Signs the local player in unless there is none or it is signed in already.
  static void Authenticate(Callback callback);
  // Progress is a percentage from 0 to 100.
  static void ReportProgress(std::u16string_view achievementId, double progress, Callback callback);
  static void ReportScore(std::u16string_view boardId, std::int64_t score, Callback callback);
  static void LoadAchievements(std::function<void(const std::vector<engine::SocialAchievement>&)> callback);
};

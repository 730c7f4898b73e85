/*
 * Forwards sign-in, progress, score and achievement requests to the active social platform, which
 * is looked up afresh on each call. Each method returns early when there is no platform, then
 * makes its call inside a try block. A std::exception thrown there goes to ReportFailure and the
 * method returns normally. The helper never calls a callback itself, so a caller must not count on
 * an answer after an early return.
 */
#include "framework/game_center_helper.h"

#include <exception>
#include <string>

#include "engine/debug.h"
#include "engine/text/utf16.h"
#include "framework/framework_names.h"
#include "framework/log_buffer.h"

namespace {

// Hands a platform failure to the log buffer and writes `line` to the log.
void ReportFailure(const std::exception& error, const std::string& line) {
  // Without a log buffer the exception report is skipped, but the log line is still written.
  if (LogBuffer* buffer = LogBuffer::get_Instance()) buffer->ReportException(engine::ToUtf16(error.what()), u"");
  engine::Debug::Log(line);
}

}  // namespace

bool GameCenterHelper::IsAuthenticated() {
  engine::ISocialPlatform* platform = engine::Social::Active();
  if (platform == nullptr || !platform->hasLocalUser()) return false;
  try {
    return platform->isAuthenticated();
  } catch (const std::exception& error) {
    ReportFailure(error, error.what());
    return false;
  }
}

void GameCenterHelper::Authenticate(Callback callback) {
  engine::ISocialPlatform* platform = engine::Social::Active();
  // Returning here drops the callback uncalled, and so does the already signed-in case below.
  if (platform == nullptr || !platform->hasLocalUser()) return;
  try {
    // The flag is the platform's too: a failure reading it must not reach the caller.
    if (platform->isAuthenticated()) return;
    platform->Authenticate(std::move(callback));
  } catch (const std::exception& error) {
    ReportFailure(error, error.what());
  }
}

void GameCenterHelper::ReportProgress(std::u16string_view achievementId, double progress, Callback callback) {
  engine::ISocialPlatform* platform = engine::Social::Active();
  if (platform == nullptr) return;
  try {
    platform->ReportProgress(achievementId, progress, std::move(callback));
  } catch (const std::exception& error) {
    // The id goes into the log line only; the exception report gets the bare message. The view
    // must stay valid until this call returns.
    ReportFailure(error, std::string(error.what()) + ": " + engine::ToUtf8(achievementId));
  }
}

void GameCenterHelper::ReportScore(std::u16string_view boardId, std::int64_t score, Callback callback) {
  engine::ISocialPlatform* platform = engine::Social::Active();
  if (platform == nullptr) return;
  try {
    platform->ReportScore(boardId, score, std::move(callback));
  } catch (const std::exception& error) {
    ReportFailure(error, std::string(framework_names::kScoreReportFailed) + error.what() + ": " +
                             engine::ToUtf8(boardId));
  }
}

void GameCenterHelper::LoadAchievements(std::function<void(const std::vector<engine::SocialAchievement>&)> callback) {
  engine::ISocialPlatform* platform = engine::Social::Active();
  if (platform == nullptr) return;
  try {
    platform->LoadAchievements(std::move(callback));
  } catch (const std::exception& error) {
    ReportFailure(error, error.what());
  }
}

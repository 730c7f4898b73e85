#include "app/frame_requests.h"

#include "engine/debug.h"
#include "engine/render/software_renderer.h"
#include "engine/time.h"

FrameRequests::FrameRequests(const RunOptions& options, std::optional<int> lastFrame, bool windowed)
    : shots_(options.screenshotsAt), lastFrame_(lastFrame), finalShot_(options.screenshot.has_value()), windowed_(windowed) {}

std::vector<std::string> FrameRequests::ScreenshotsAt(int frame) const {
  std::vector<std::string> files;
  for (const ScreenshotAt& shot : shots_) {
    if (shot.frame == frame) files.push_back(shot.file);
  }
  return files;
}

bool FrameRequests::WantsPixels(int frame) const {
  if (windowed_) return true;
  if (finalShot_ && lastFrame_ && frame == *lastFrame_) return true;
  for (const ScreenshotAt& shot : shots_) {
    if (shot.frame == frame) return true;
  }
  return false;
}

void FrameRequests::Attach(engine::Player& player) {
  if (shots_.empty()) return;
  player.AddFrameHook(engine::FramePhase::EndOfFrame, [this] {
    for (const std::string& file : ScreenshotsAt(engine::Time::frameCount())) {
      if (const std::error_code error = engine::WriteScreenshot(file)) {
        engine::Debug::LogError("Cannot write the picture " + file + ": " + error.message());
        failures_.push_back(file);
      }
    }
  });
}

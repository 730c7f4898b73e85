#include "app/frame_requests.h"

#include "engine/debug.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/png_writer.h"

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

void FrameRequests::Attach(engine::Player&) {
  // The engine hands over each asked-for frame as it was drawn (read back from the
  // window, or rasterized for a headless run, which draws no other frame).
  for (const ScreenshotAt& shot : shots_) {
    engine::FrameRenderer::RequestPixels(shot.frame, [this, file = shot.file](const engine::Image& image) {
      if (const std::error_code error = engine::PngWriter::Write(file, image)) {
        engine::Debug::LogError("Cannot write the picture " + file + ": " + error.message());
        failures_.push_back(file);
      }
    });
  }
}

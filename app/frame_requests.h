#pragma once
// Which frames of a run are asked for as pictures (--screenshot-at, and --screenshot's
// last frame), decided in this one place: the screenshot hook asks the engine for them,
// which draws no other frame of a headless run.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/options.h"
#include "engine/player.h"

class FrameRequests {
 public:
  // `lastFrame`: the frame a run ends after, when known; `windowed`: a window shows
  // every frame.
  FrameRequests(const RunOptions& options, std::optional<int> lastFrame, bool windowed);

  // Files to write the picture of `frame` to, in the order asked.
  std::vector<std::string> ScreenshotsAt(int frame) const;
  // True when the pixels of `frame` are needed at all.
  bool WantsPixels(int frame) const;

  // Writes the asked-for pictures of their frames as drawn (engine::FrameRenderer). A
  // picture that cannot be written is logged and remembered in failures(); the run goes on.
  void Attach(engine::Player& player);
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  std::vector<ScreenshotAt> shots_;
  std::optional<int> lastFrame_;
  bool finalShot_ = false;
  bool windowed_ = false;
  std::vector<std::string> failures_;
};

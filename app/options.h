#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A picture to write at the end of a frame (--screenshot-at FRAME:FILE).
struct ScreenshotAt {
  int frame = 1;
  std::string file;
  bool operator==(const ScreenshotAt&) const = default;
};

struct RunOptions {
  bool headless = false;
  std::optional<int> frames;
  bool help = false;
  bool version = false;
  // Where to write the last frame as a PNG picture when the run ends.
  std::optional<std::string> screenshot;
  // Pictures of given frames, in the order given (repeatable).
  std::vector<ScreenshotAt> screenshotsAt;
  // A scene loaded after the start-up scene.
  std::optional<std::string> startScene;
  // A file of timed input events (app/input_script.h).
  std::optional<std::string> inputScript;
  // The window's (or the headless screen's) size in pixels (--size WIDTHxHEIGHT).
  std::optional<std::pair<int, int>> size;
  // Seeds the run's random draws (--seed N): the same seed plays the same houses, kits
  // and days.
  std::optional<std::uint32_t> seed;
};

struct ParsedOptions {
  RunOptions options;
  // Empty when the command line was understood.
  std::string error;
  bool ok() const { return error.empty(); }
};

// A headless run without --frames stops by itself after this many frames.
inline constexpr int kDefaultHeadlessFrames = 600;

// Reads the arguments after the program name.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// The usage text --help prints (and a bad command line prints to stderr).
std::string UsageText(const std::string& program);

// Headless when asked for or when there is no display to show a window on.
bool RunsHeadless(const RunOptions& options, bool hasDisplay);

// Frames to run: --frames when given, the default for a headless run, else none
// (run until the game quits).
std::optional<int> FramesToRun(const RunOptions& options, bool headless);

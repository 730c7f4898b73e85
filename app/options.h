#pragma once
// Command-line options of the game executable.
#include <optional>
#include <string>
#include <vector>

struct RunOptions {
  bool headless = false;
  std::optional<int> frames;
  bool help = false;
  // Where to write the last frame as a PNG picture when the run ends.
  std::optional<std::string> screenshot;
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

#include "app/options.h"

#include <charconv>

namespace {

bool ParseCount(const std::string& text, int& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [next, error] = std::from_chars(begin, end, out);
  return error == std::errc() && next == end && out >= 0;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--headless") {
      parsed.options.headless = true;
    } else if (argument == "--help" || argument == "-h") {
      parsed.options.help = true;
    } else if (argument == "--frames" || argument.rfind("--frames=", 0) == 0) {
      std::string value;
      if (argument == "--frames") {
        if (i + 1 >= arguments.size()) {
          parsed.error = "--frames needs a number of frames";
          return parsed;
        }
        value = arguments[++i];
      } else {
        value = argument.substr(sizeof("--frames=") - 1);
      }
      int frames = 0;
      if (!ParseCount(value, frames)) {
        parsed.error = "--frames needs a whole number of 0 or more, not '" + value + "'";
        return parsed;
      }
      parsed.options.frames = frames;
    } else if (argument == "--screenshot" || argument.rfind("--screenshot=", 0) == 0) {
      std::string value;
      if (argument == "--screenshot") {
        // An option in the file's place is a forgotten file name, not a file called "--headless".
        if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0) {
          parsed.error = "--screenshot needs a file name";
          return parsed;
        }
        value = arguments[++i];
      } else {
        value = argument.substr(sizeof("--screenshot=") - 1);
      }
      if (value.empty()) {
        parsed.error = "--screenshot needs a file name";
        return parsed;
      }
      parsed.options.screenshot = value;
    } else {
      parsed.error = "unknown option '" + argument + "'";
      return parsed;
    }
  }
  return parsed;
}

std::string UsageText(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "Options:\n"
         "  --headless    run without a window (also the case when there is no display)\n"
         "  --frames N    run N frames, then exit (a headless run stops after " +
         std::to_string(kDefaultHeadlessFrames) +
         " frames by default)\n"
         "  --screenshot FILE  write the last frame to FILE as a PNG picture\n"
         "  --help, -h    show this text\n";
}

bool RunsHeadless(const RunOptions& options, bool hasDisplay) { return options.headless || !hasDisplay; }

std::optional<int> FramesToRun(const RunOptions& options, bool headless) {
  if (options.frames) return options.frames;
  if (headless) return kDefaultHeadlessFrames;
  return std::nullopt;
}

/*
 * Turns the command line into a ParsedOptions and answers how long a run lasts and whether it has
 * a window. ParseOptions tries each argument against the known names; TakeValue fetches the value
 * in either spelling, and the small parsers check it. They share one error string: once it is set
 * the loop stops, so the first mistake is the one reported. The options may be partly filled by
 * then, so a caller must check ok() before using them.
 */
#include "app/options.h"

#include <charconv>

namespace {

// The whole text as a number of T, digits only (a sign only where T has one).
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [next, error] = std::from_chars(begin, end, out);
  // Text left over after the number, an empty text and a value too large for T all fail. "12a"
  // stops at the "a", so `next` is not `end`.
  return error == std::errc() && next == end;
}

// A minus sign parses, as T is int here, so the check for 0 or more is what refuses "-3".
bool ParseCount(const std::string& text, int& out) { return ParseWhole(text, out) && out >= 0; }

// The value of an option given as "--name VALUE" or "--name=VALUE". False when the
// argument is not this option; `error` is set when it is but has no usable value. An
// option in the value's place is a forgotten value, not a file called "--headless".
bool TakeValue(const std::vector<std::string>& arguments, std::size_t& i, const std::string& name,
               const std::string& needs, std::string& value, std::string& error) {
  const std::string& argument = arguments[i];
  if (argument == name) {
    // Only the two-argument form refuses a value that begins with "--"; after "=" such a value is
    // accepted.
    if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0) {
      error = name + " needs " + needs;
      return true;
    }
    // Moves the caller's index onto the value, so its loop does not read the value as an option of
    // its own.
    value = arguments[++i];
  } else if (argument.rfind(name + "=", 0) == 0) {
    // The "=" is part of the comparison, so "--screenshot-at=5:a.png" is not taken for
    // "--screenshot".
    value = argument.substr(name.size() + 1);
  } else {
    return false;
  }
  if (value.empty()) error = name + " needs " + needs;
  return true;
}

// "FRAME:FILE", FRAME 1 or more.
bool ParseScreenshotAt(const std::string& value, ScreenshotAt& out) {
  // Splits at the first colon, so the file name may contain more: "12:a:b.png" gives frame 12 and
  // file "a:b.png".
  const std::size_t colon = value.find(':');
  if (colon == std::string::npos || colon + 1 >= value.size()) return false;
  if (!ParseCount(value.substr(0, colon), out.frame) || out.frame < 1) return false;
  out.file = value.substr(colon + 1);
  return true;
}

// WIDTHxHEIGHT, each side from 16 to 8192 pixels.
bool ParseSize(const std::string& value, std::pair<int, int>& out) {
  const std::size_t x = value.find('x');
  if (x == std::string::npos) return false;
  // The second part must be a number to its end, so "640x480x2" is refused.
  if (!ParseCount(value.substr(0, x), out.first) || !ParseCount(value.substr(x + 1), out.second)) return false;
  return out.first >= 16 && out.second >= 16 && out.first <= 8192 && out.second <= 8192;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  RunOptions& options = parsed.options;
  std::string& error = parsed.error;
  // `i` can also advance inside TakeValue, when a value is a separate argument.
  for (std::size_t i = 0; i < arguments.size() && error.empty(); ++i) {
    const std::string& argument = arguments[i];
    std::string value;
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      // The tests below run in order, and TakeValue changes nothing when the argument is another
      // option, so trying one name after another is harmless.
      options.version = true;
    } else if (TakeValue(arguments, i, "--frames", "a number of frames", value, error)) {
      int frames = 0;
      if (error.empty() && !ParseCount(value, frames)) error = "--frames needs a whole number of 0 or more, not '" + value + "'";
      // Assigned even when the value was bad; the error set above marks the result as unusable. A
      // repeated option replaces the earlier value.
      options.frames = frames;
    } else if (TakeValue(arguments, i, "--screenshot", "a file name", value, error)) {
      options.screenshot = value;
    } else if (TakeValue(arguments, i, "--screenshot-at", "FRAME:FILE", value, error)) {
      ScreenshotAt shot;
      if (error.empty() && !ParseScreenshotAt(value, shot)) {
        error = "--screenshot-at needs FRAME:FILE with a frame of 1 or more, not '" + value + "'";
      }
      // Appends where the other options replace, so each use of --screenshot-at asks for one more
      // picture, in the order given.
      options.screenshotsAt.push_back(shot);
    } else if (TakeValue(arguments, i, "--start-scene", "a scene name", value, error)) {
      options.startScene = value;
    } else if (TakeValue(arguments, i, "--input-script", "a file name", value, error)) {
      options.inputScript = value;
    } else if (TakeValue(arguments, i, "--size", "WIDTHxHEIGHT", value, error)) {
      std::pair<int, int> size;
      if (error.empty() && !ParseSize(value, size)) {
        error = "--size needs WIDTHxHEIGHT with sides of 16 to 8192 pixels, not '" + value + "'";
      }
      options.size = size;
    } else if (TakeValue(arguments, i, "--seed", "a number", value, error)) {
      std::uint32_t seed = 0;
      // The unsigned 32-bit type sets the range: "-1" fails on its sign and 4294967296 fails as
      // too large.
      if (error.empty() && !ParseWhole(value, seed)) {
        error = "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
      }
      options.seed = seed;
    } else {
      error = "unknown option '" + argument + "'";
    }
  }
  return parsed;
}

// The default frame count comes from the constant, so the help text follows when it changes.
std::string UsageText(const std::string& program) {
  return "Usage: " + program +
         " [options]\n"
         "Options:\n"
         "  --headless             run without a window (also the case when there is no display)\n"
         "  --frames N             run N frames, then exit (a headless run stops after " +
         std::to_string(kDefaultHeadlessFrames) +
         " frames by default)\n"
         "  --screenshot FILE      write the last frame to FILE as a PNG picture\n"
         "  --screenshot-at N:FILE write frame N to FILE as a PNG picture (repeatable)\n"
         "  --start-scene NAME     load the scene NAME after the start-up scene\n"
         "  --input-script FILE    play the timed input events of FILE (see the README)\n"
         "  --size WxH             the window's (or headless screen's) size in pixels\n"
         "  --seed N               seed the run's random draws (houses, kits, days): one seed, one game\n"
         "  --version              print the version\n"
         "  --help, -h             show this text\n";
}

bool RunsHeadless(const RunOptions& options, bool hasDisplay) { return options.headless || !hasDisplay; }

std::optional<int> FramesToRun(const RunOptions& options, bool headless) {
  // Tests whether a value was given, not whether it is nonzero: "--frames 0" returns 0 and does
  // not fall through to the headless default.
  if (options.frames) return options.frames;
  if (headless) return kDefaultHeadlessFrames;
  return std::nullopt;
}

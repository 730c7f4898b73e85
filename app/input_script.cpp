/*
 * Turns the text of an input script into a sorted list of events and feeds them to a scripted
 * input backend as the run reaches their frames. ParseInputScript cuts the text into lines, passes
 * what follows a frame number to ParseEvent and gives up at the first bad line. Its order, by
 * section and then frame, is what lets InputScriptPlayer::Feed walk the list once with a single
 * cursor. OnLog adds to bases_ the frame in which an awaited log line appeared, and Feed reads
 * bases_ to tell which events are due.
 */
#include "app/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/debug.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/text/utf16.h"
#include "engine/time.h"

namespace {

using Kind = InputScriptEvent::Kind;

// Splits off the next word (spaces and tabs between words).
std::string_view NextWord(std::string_view& rest) {
  const std::size_t start = rest.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  const std::size_t end = rest.find_first_of(" \t", start);
  const std::string_view word = rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  // The separator after the word stays at the front of `rest`. The `text` and `when` lines depend
  // on this: they remove exactly one character and keep any further spaces as part of the text.
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
  return word;
}

// The whole word must be the number, so "12x" fails, and so does an empty word from a line that
// ended early. `out` may already hold an out-of-range value when this returns false.
bool ParseInt(std::string_view word, int low, int high, int& out) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
  return error == std::errc() && end == word.data() + word.size() && out >= low && out <= high;
}

bool ParseFloat(std::string_view word, float& out) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
  // from_chars also reads "inf" and "nan", so the finite check is needed besides the bound.
  return error == std::errc() && end == word.data() + word.size() && std::isfinite(out) &&
         std::fabs(out) <= InputScript::kMaxCoordinate;
}

bool ParsePoint(std::string_view& rest, engine::Vector2& out) {
  return ParseFloat(NextWord(rest), out.x) && ParseFloat(NextWord(rest), out.y);
}

// The text after "text ": escapes turned into their characters.
bool Unescape(std::string_view raw, std::string& out, std::string& error) {
  // Going byte by byte is fine for UTF-8, because no byte of a multi-byte character equals a
  // backslash.
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out.push_back(raw[i]);
      continue;
    }
    // Steps onto the character after the backslash, so the loop's own increment then moves past
    // the pair.
    if (++i == raw.size()) {
      error = "a text ends in a lone backslash";
      return false;
    }
    switch (raw[i]) {
      case 'n': out.push_back('\n'); break;
      case 'b': out.push_back('\b'); break;
      case '\\': out.push_back('\\'); break;
      default:
        error = std::string("unknown escape \\") + raw[i];
        return false;
    }
  }
  return true;
}

bool ParseKind(std::string_view device, std::string_view action, Kind& kind) {
  struct Name {
    std::string_view device;
    std::string_view action;
    Kind kind;
  };
  static constexpr Name kNames[] = {
      {"key", "down", Kind::KeyDown},         {"key", "up", Kind::KeyUp},         {"key", "tap", Kind::KeyTap},
      {"mouse", "move", Kind::MouseMove},     {"mouse", "down", Kind::MouseDown}, {"mouse", "up", Kind::MouseUp},
      {"touch", "begin", Kind::TouchBegin},   {"touch", "move", Kind::TouchMove}, {"touch", "end", Kind::TouchEnd},
      {"touch", "cancel", Kind::TouchCancel},
  };
  for (const Name& name : kNames) {
    // Both words must match, so a device with a missing action finds no entry and is reported as
    // unknown.
    if (name.device == device && name.action == action) {
      kind = name.kind;
      return true;
    }
  }
  return false;
}

// One line without its frame number; false with `error` set when it does not read.
bool ParseEvent(std::string_view rest, InputScriptEvent& event, std::string& error) {
  const std::string_view device = NextWord(rest);
  if (device == "text") {
    // One separating space; the rest of the line is the text, spaces and all.
    if (!rest.empty()) rest.remove_prefix(1);
    std::string text;
    if (!Unescape(rest, text, error)) return false;
    event.kind = Kind::Text;
    // Converted after unescaping, so the escapes are handled as single bytes and the event holds
    // UTF-16 ready for TypeText.
    event.text = engine::ToUtf16(text);
    return true;
  }
  if (device == "wheel") {
    event.kind = Kind::Wheel;
    // The wheel has no action word: its two numbers follow directly and are stored in `position`
    // as the delta.
    if (!ParsePoint(rest, event.position)) {
      error = "wheel needs two numbers";
      return false;
    }
  } else {
    const std::string_view action = NextWord(rest);
    if (!ParseKind(device, action, event.kind)) {
      error = "unknown event '" + std::string(device) + (action.empty() ? "" : " ") + std::string(action) + "'";
      return false;
    }
    if (device == "key") {
      const std::string_view name = NextWord(rest);
      const std::optional<engine::KeyCode> key = engine::ParseKeyCode(name);
      // A name that parses to None is refused like an unknown one, since None would press nothing.
      if (!key || *key == engine::KeyCode::None) {
        error = "unknown key '" + std::string(name) + "'";
        return false;
      }
      event.key = *key;
    } else if (device == "mouse" && event.kind != Kind::MouseMove) {
      if (!ParseInt(NextWord(rest), 0, 2, event.index) || !ParsePoint(rest, event.position)) {
        error = "mouse down and up need a button (0 to 2) and a position";
        return false;
      }
    } else if (device == "mouse") {
      if (!ParsePoint(rest, event.position)) {
        error = "mouse move needs a position";
        return false;
      }
    } else if (!ParseInt(NextWord(rest), 0, InputScript::kMaxFinger, event.index) || !ParsePoint(rest, event.position)) {
      error = "touch needs a finger (0 to " + std::to_string(InputScript::kMaxFinger) + ") and a position";
      return false;
    }
  }
  // Text events returned earlier, so this applies to the kinds with a fixed number of words. "5
  // key tap A B" fails here because of the B.
  if (!NextWord(rest).empty()) {
    error = "unexpected words at the end";
    return false;
  }
  return true;
}

}  // namespace

// Reads line by line and returns null at the first problem, so a caller gets either the full
// script or none of it.
std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error) {
  if (text.size() > InputScript::kMaxBytes) {
    error = "the script is larger than " + std::to_string(InputScript::kMaxBytes) + " bytes";
    return std::nullopt;
  }
  InputScript script;
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline is still read; emptying `text` then ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank lines and comments are skipped, so the number in an error matches the
    // line in the file.
    ++lineNumber;
    // Drops the carriage return of a CRLF file, which would otherwise end up in a typed text or an
    // awaited log text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view rest = line;
    const std::string_view first = NextWord(rest);
    if (first.empty() || first.front() == '#') continue;
    InputScriptEvent event;
    std::string problem;
    if (first == "when") {
      // One separating space; the rest of the line is the text to wait for.
      if (!rest.empty()) rest.remove_prefix(1);
      if (rest.empty()) {
        error = "line " + std::to_string(lineNumber) + ": when needs a text to wait for";
        return std::nullopt;
      }
      if (script.anchors.size() >= InputScript::kMaxEvents) {
        error = "line " + std::to_string(lineNumber) + ": more than " + std::to_string(InputScript::kMaxEvents) +
                " sections";
        return std::nullopt;
      }
      // Kept as written, without unescaping; trailing spaces count towards the match.
      script.anchors.emplace_back(rest);
      continue;
    }
    // The number of `when` lines read so far: 0 before the first one, 2 after the second.
    event.section = static_cast<int>(script.anchors.size());
    if (!ParseInt(first, 1, InputScript::kMaxFrame, event.frame)) {
      problem = "a line starts with its frame number (1 to " + std::to_string(InputScript::kMaxFrame) + "), not '" +
                std::string(first) + "'";
    } else if (script.events.size() >= InputScript::kMaxEvents) {
      problem = "more than " + std::to_string(InputScript::kMaxEvents) + " events";
    } else {
      // The result can be ignored because ParseEvent fills `problem` whenever it returns false,
      // and that is checked next.
      ParseEvent(rest, event, problem);
    }
    if (!problem.empty()) {
      error = "line " + std::to_string(lineNumber) + ": " + problem;
      return std::nullopt;
    }
    script.events.push_back(std::move(event));
  }
  // The sort must be stable so that events of one frame keep their written order. Lines for frames
  // 5, 3, 5 become 3, then the two 5s as they stood.
  std::stable_sort(script.events.begin(), script.events.end(), [](const InputScriptEvent& a, const InputScriptEvent& b) {
    return a.section != b.section ? a.section < b.section : a.frame < b.frame;
  });
  return script;
}

InputScriptPlayer::InputScriptPlayer(InputScript script, engine::ScriptedInputBackend& backend)
    : script_(std::move(script)), backend_(backend) {
  if (!script_.anchors.empty()) {
    // Listens only when there is something to wait for. The callback captures `this`, so the
    // destructor has to remove it.
    logToken_ = engine::Debug::AddListener([this](engine::LogType, const std::string& message) { OnLog(message); });
  }
}

InputScriptPlayer::~InputScriptPlayer() {
  if (logToken_ != 0) engine::Debug::RemoveListener(logToken_);
}

void InputScriptPlayer::OnLog(const std::string& message) {
  // Only the next section's line counts; one log line reaches at most one section.
  const std::size_t waiting = bases_.size() - 1;
  if (waiting < script_.anchors.size() && message.find(script_.anchors[waiting]) != std::string::npos) {
    // With the line logged in frame 40, the base is 40 and an event with FRAME 1 is due in frame
    // 41.
    bases_.push_back(engine::Time::frameCount());
  }
}

void InputScriptPlayer::Attach(engine::Player& player) {
  // The hook first runs at the end of a frame, too late for the first input poll, so that frame's
  // events are fed here. The hook captures `this`, so this object must outlive the frames the
  // player runs.
  Feed(engine::Time::frameCount() + 1);
  player.AddFrameHook(engine::FramePhase::EndOfFrame, [this] { Feed(engine::Time::frameCount() + 1); });
}

void InputScriptPlayer::Feed(int frame) {
  // `next_` persists between calls, so an event is fed once. Overdue events go out together: if
  // section 0 ends with an event at frame 500 and section 1 was reached at 100, an event of
  // section 1 with FRAME 10 waits behind it and is fed in the same call.
  for (; next_ < script_.events.size(); ++next_) {
    const InputScriptEvent& event = script_.events[next_];
    const auto section = static_cast<std::size_t>(event.section);
    // Frames are bounded, so the sum stays within an int.
    if (section >= bases_.size() || bases_[section] + event.frame > frame) break;
    switch (event.kind) {
      case Kind::KeyDown: backend_.PressKey(event.key); break;
      case Kind::KeyUp: backend_.ReleaseKey(event.key); break;
      case Kind::KeyTap: backend_.TapKey(event.key); break;
      case Kind::Text: backend_.TypeText(event.text); break;
      case Kind::MouseMove: backend_.SetMousePosition(event.position); break;
      case Kind::MouseDown:
        // The position is set before the button changes, so the press happens at the event's point
        // and not where the pointer was last.
        backend_.SetMousePosition(event.position);
        backend_.PressMouseButton(event.index);
        break;
      case Kind::MouseUp:
        backend_.SetMousePosition(event.position);
        backend_.ReleaseMouseButton(event.index);
        break;
      case Kind::Wheel: backend_.Scroll(event.position); break;
      case Kind::TouchBegin: backend_.BeginTouch(event.index, event.position); break;
      case Kind::TouchMove: backend_.MoveTouch(event.index, event.position); break;
      case Kind::TouchEnd: backend_.EndTouch(event.index, event.position); break;
      case Kind::TouchCancel: backend_.CancelTouch(event.index); break;
    }
  }
}

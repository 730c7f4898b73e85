/*
 * Turns key codes into names and names back into codes through one table of strings indexed by
 * code. The table is filled on first use from the single names, the letters, the numbered runs and
 * the per-joystick buttons. Both directions read it, so a name that KeyCodeName gives is one that
 * ParseKeyCode accepts, and a code with an empty entry counts as no key in either.
 */
#include "engine/input/key_code.h"

#include <array>
#include <charconv>
#include <string>

namespace engine {

namespace {

struct NamedKey {
  KeyCode code;
  std::string_view name;
};

// Keys whose names follow no numbered pattern.
constexpr NamedKey kSingleKeys[] = {
    {KeyCode::None, "None"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Clear, "Clear"},
    {KeyCode::Return, "Return"},
    {KeyCode::Pause, "Pause"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Exclaim, "Exclaim"},
    {KeyCode::Quote, "Quote"},
    {KeyCode::Comma, "Comma"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},
    {KeyCode::Colon, "Colon"},
    {KeyCode::Semicolon, "Semicolon"},
    {KeyCode::Equals, "Equals"},
    {KeyCode::LeftBracket, "LeftBracket"},
    {KeyCode::Backslash, "Backslash"},
    {KeyCode::RightBracket, "RightBracket"},
    {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::RightCommand, "RightCommand"},
    {KeyCode::LeftCommand, "LeftCommand"},
};

// Runs of consecutive codes named by a prefix and a counter.
struct NumberedKeys {
  KeyCode first;
  int count;
  std::string_view prefix;
  int firstNumber;
};

// Each run relies on its enumerators being consecutive: entry i has the code first + i and the
// number firstNumber + i. In the F1 run, i = 4 gives code 282 + 4 = 286 and the name "F5".
constexpr NumberedKeys kNumberedKeys[] = {
    {KeyCode::Alpha0, 10, "Alpha", 0},
    {KeyCode::Keypad0, 10, "Keypad", 0},
    {KeyCode::F1, 12, "F", 1},
    {KeyCode::Mouse0, 7, "Mouse", 0},
    {KeyCode::JoystickButton0, 20, "JoystickButton", 0},
};

// The joystick blocks must follow one another without a gap from Joystick1Button0. They end before
// 350 + 8 * 20 = 510, which still fits in the table.
constexpr int kNumberedJoysticks = 8;
constexpr int kButtonsPerJoystick = 20;

// Indexed by code; an empty entry is a number that names no key. Built once, on first
// use, so the views handed out stay valid for the life of the process.
const std::array<std::string, kKeyCodeCount>& NameTable() {
  // The language runs this initializer once even if several threads arrive together, and the
  // strings are const afterwards, so readers need no lock.
  static const std::array<std::string, kKeyCodeCount> table = [] {
    std::array<std::string, kKeyCodeCount> names;
    for (const NamedKey& key : kSingleKeys) names[static_cast<std::size_t>(key.code)] = key.name;
    for (int i = 0; i < 26; ++i) {
      const std::size_t code = static_cast<std::size_t>(KeyCode::A) + static_cast<std::size_t>(i);
      names[code] = std::string(1, static_cast<char>('A' + i));
    }
    for (const NumberedKeys& run : kNumberedKeys) {
      for (int i = 0; i < run.count; ++i) {
        names[static_cast<std::size_t>(run.first) + static_cast<std::size_t>(i)] =
            std::string(run.prefix) + std::to_string(run.firstNumber + i);
      }
    }
    for (int joystick = 1; joystick <= kNumberedJoysticks; ++joystick) {
      // Joystick 2, button 7 lands at 350 + 1 * 20 + 7 = 377 and is named "Joystick2Button7".
      const std::size_t first = static_cast<std::size_t>(KeyCode::Joystick1Button0) +
                                static_cast<std::size_t>((joystick - 1) * kButtonsPerJoystick);
      for (int button = 0; button < kButtonsPerJoystick; ++button) {
        names[first + static_cast<std::size_t>(button)] =
            "Joystick" + std::to_string(joystick) + "Button" + std::to_string(button);
      }
    }
    return names;
  }();
  return table;
}

}  // namespace

std::string_view KeyCodeName(KeyCode code) {
  const auto index = static_cast<std::int32_t>(code);
  // ParseKeyCode casts arbitrary numbers to KeyCode, so the range must be checked before the table
  // is indexed.
  if (index < 0 || index >= kKeyCodeCount) return {};
  return NameTable()[static_cast<std::size_t>(index)];
}

std::optional<KeyCode> ParseKeyCode(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // No key name begins with a digit, so the first character decides between a number and a name.
  if (text.front() >= '0' && text.front() <= '9') {
    // Digits only: no sign, no spaces, nothing after the number.
    int number = 0;
    // A number too large for int comes back as an error, while "12a" stops early and leaves end
    // short of the text's end; both are refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const auto code = static_cast<KeyCode>(number);
    // This refuses numbers beyond the table as well as gaps within it: "32" gives Space, but "5"
    // and "600" give nothing.
    if (KeyCodeName(code).empty()) return std::nullopt;
    return code;
  }
  const std::array<std::string, kKeyCodeCount>& names = NameTable();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!names[i].empty() && names[i] == text) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

}  // namespace engine

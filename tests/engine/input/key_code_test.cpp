/*
 * Compares the key code table of the engine with a second list built here, in both directions:
 * number to name, and name or decimal text back to number. The first test walks that list and then
 * counts the named codes in the whole range, so a missing, extra or shifted entry fails. The other
 * tests cover numbers in the gaps and text that must be refused.
 */
#include "engine/input/key_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::KeyCode;

struct NamedCode {
  int code;
  std::string name;
};

// Every enumerator with its number and name, written out independently of the engine's
// own table so that a shifted run or a misspelt name shows.
// g++ 12 warns falsely (-Wrestrict) about libstdc++'s own copy inside std::string
// concatenation once it is inlined here (GCC bug 105329); the code is correct.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::vector<NamedCode> AllEnumerators() {
  std::vector<NamedCode> rows = {
      {0, "None"},          {8, "Backspace"},     {9, "Tab"},           {12, "Clear"},
      {13, "Return"},       {19, "Pause"},        {27, "Escape"},       {32, "Space"},
      {33, "Exclaim"},      {39, "Quote"},        {44, "Comma"},        {45, "Minus"},
      {46, "Period"},       {47, "Slash"},        {58, "Colon"},        {59, "Semicolon"},
      {61, "Equals"},       {91, "LeftBracket"},  {92, "Backslash"},    {93, "RightBracket"},
      {96, "BackQuote"},    {127, "Delete"},      {271, "KeypadEnter"}, {273, "UpArrow"},
      {274, "DownArrow"},   {275, "RightArrow"},  {276, "LeftArrow"},   {277, "Insert"},
      {278, "Home"},        {279, "End"},         {280, "PageUp"},      {281, "PageDown"},
      {303, "RightShift"},  {304, "LeftShift"},   {305, "RightControl"}, {306, "LeftControl"},
      {307, "RightAlt"},    {308, "LeftAlt"},     {309, "RightCommand"}, {310, "LeftCommand"},
  };
  // The regular runs are computed from their first code, so Alpha0 is 48 and Alpha9 is 57.
  for (int i = 0; i < 10; ++i) rows.push_back({48 + i, "Alpha" + std::to_string(i)});
  // The names are upper case although the codes run from 97 to 122, the lower-case ASCII letters.
  for (int i = 0; i < 26; ++i) rows.push_back({97 + i, std::string(1, static_cast<char>('A' + i))});
  for (int i = 0; i < 10; ++i) rows.push_back({256 + i, "Keypad" + std::to_string(i)});
  // Names start at 1 here and not at 0: code 282 is F1 and code 293 is F12.
  for (int i = 0; i < 12; ++i) rows.push_back({282 + i, "F" + std::to_string(i + 1)});
  for (int i = 0; i < 7; ++i) rows.push_back({323 + i, "Mouse" + std::to_string(i)});
  for (int i = 0; i < 20; ++i) rows.push_back({330 + i, "JoystickButton" + std::to_string(i)});
  // Each joystick takes a block of 20 codes after the shared buttons. Joystick 8, button 19 is 350
  // + 7 * 20 + 19 = 509, which matches the value pinned in the test below.
  for (int joystick = 1; joystick <= 8; ++joystick) {
    for (int i = 0; i < 20; ++i) {
      rows.push_back({350 + (joystick - 1) * 20 + i,
                      "Joystick" + std::to_string(joystick) + "Button" + std::to_string(i)});
    }
  }
  return rows;
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

TEST(KeyCode, EveryEnumeratorRoundTripsByNameAndByNumber) {
  const std::vector<NamedCode> rows = AllEnumerators();
  // The pinned enumerators the rest of the code names directly.
  EXPECT_EQ(static_cast<int>(KeyCode::Joystick1Button19), 369);
  EXPECT_EQ(static_cast<int>(KeyCode::Joystick8Button19), 509);
  EXPECT_EQ(static_cast<int>(KeyCode::Z), 122);
  for (const NamedCode& row : rows) {
    SCOPED_TRACE(row.name);
    const auto code = static_cast<KeyCode>(row.code);
    EXPECT_EQ(engine::KeyCodeName(code), row.name);
    EXPECT_EQ(engine::ParseKeyCode(row.name), code);
    // Decimal text is accepted as well as the name, so "32" and "Space" give the same key.
    EXPECT_EQ(engine::ParseKeyCode(std::to_string(row.code)), code);
  }
  // Nothing else has a name: the table above is the whole enumeration.
  int named = 0;
  // Every row has already been found by name, so equal counts mean that no code outside the list
  // has one. A key added to the engine must be added to the list too, or this count fails.
  for (int code = 0; code < engine::kKeyCodeCount; ++code) {
    if (!engine::KeyCodeName(static_cast<KeyCode>(code)).empty()) ++named;
  }
  EXPECT_EQ(named, static_cast<int>(rows.size()));
}

TEST(KeyCode, NumbersThatNameNoKeyHaveNoName) {
  // Several of these sit right beside a named code: 272 lies between KeypadEnter and UpArrow, 311
  // follows LeftCommand and 510 follows the last joystick button.
  for (int code : {1, 7, 34, 128, 255, 272, 311, 510, 511, 512, -1, 100000}) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(engine::KeyCodeName(static_cast<KeyCode>(code)).empty());
  }
}

TEST(KeyCode, ParseRefusesWhatNamesNoKey) {
  // Names must match exactly, including case and spaces, and a run ends where its last name does,
  // so F13 and Mouse7 fail. Numbers must be bare decimal digits that name a key: "+32" and " 32"
  // are refused although 32 is Space, and "1" is refused because no key has that code. The longest
  // row does not fit an integer and must be refused rather than wrapped to some valid code.
  const std::vector<std::string> rows = {
      "",           "space",   "SPACE",  " Space", "Space ", "Alpha10", "F13", "Mouse7",
      "Joystick9Button0", "JoystickButton20", "a", "Left Shift", "1",  "7",  "512",
      "-32",        "+32",     "32x",    " 32",    "0x20",   "99999999999999999999",
  };
  for (const std::string& text : rows) {
    SCOPED_TRACE("'" + text + "'");
    EXPECT_EQ(engine::ParseKeyCode(text), std::nullopt);
  }
}

}  // namespace

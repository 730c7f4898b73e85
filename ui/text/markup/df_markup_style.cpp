/*
 * Turns attribute texts into style values and works out the line height a style uses. The numeric
 * parsers share one path: white space is trimmed, the text is narrowed to plain chars, and
 * from_chars must consume it to the end. Keyword parsers compare exact lower-case words, while
 * colour names are matched in any case. No state is kept between calls.
 */
#include "ui/text/markup/df_markup_style.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/text/char_class.h"

namespace {

// The byte value 128 on the 0 to 1 scale, about 0.502, so it differs slightly from the 0.5 of
// gray.
constexpr float k128 = 128.0f / 255.0f;

// The named colours, keyed by their lower-case names.
constexpr std::array<std::pair<std::u16string_view, engine::Color>, 19> kNamedColors = {{
    {u"aqua", {0, 1, 1, 1}},
    {u"black", {0, 0, 0, 1}},
    {u"blue", {0, 0, 1, 1}},
    {u"cyan", {0, 1, 1, 1}},
    {u"fuchsia", {1, 0, 1, 1}},
    {u"gray", {0.5f, 0.5f, 0.5f, 1}},
    {u"green", {0, 1, 0, 1}},
    {u"lime", {0, 1, 0, 1}},
    {u"magenta", {1, 0, 1, 1}},
    {u"maroon", {k128, 0, 0, 1}},
    {u"navy", {0, 0, k128, 1}},
    {u"olive", {k128, k128, 0, 1}},
    {u"orange", {1, 165.0f / 255.0f, 0, 1}},
    {u"purple", {k128, 0, k128, 1}},
    {u"red", {1, 0, 0, 1}},
    {u"silver", {192.0f / 255.0f, 192.0f / 255.0f, 192.0f / 255.0f, 1}},
    {u"teal", {0, k128, k128, 1}},
    {u"white", {1, 1, 1, 1}},
    {u"yellow", {1, 0.92156863f, 0.015686275f, 1}},
}};

std::u16string_view TrimWhite(std::u16string_view text) {
  while (!text.empty() && engine::IsWhiteSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && engine::IsWhiteSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The ASCII digits of `text` (with an optional sign when `allowSign`), or nothing when
// another character is there.
std::optional<std::string> Narrow(std::u16string_view text, bool allowSign) {
  std::string narrow;
  narrow.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Hex letters pass because ParseColor shares this helper. For ParseInt they are rejected
    // later, when from_chars stops at them in base 10.
    const bool hex = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    const bool sign = allowSign && i == 0 && (c == u'+' || c == u'-');
    if (!(c >= u'0' && c <= u'9') && !hex && !sign) return std::nullopt;
    narrow.push_back(static_cast<char>(c));
  }
  return narrow;
}

// A 32-bit signed integer with an optional sign and surrounding white space.
std::optional<int> ParseInt(std::u16string_view text) {
  const std::optional<std::string> narrow = Narrow(TrimWhite(text), true);
  if (!narrow || narrow->empty()) return std::nullopt;
  const char* first = narrow->data();
  // from_chars reads a minus but not a plus, so the plus is skipped. A lone sign leaves no digits
  // and gives nothing.
  if (*first == '+') ++first;
  int value = 0;
  const auto [end, error] = std::from_chars(first, narrow->data() + narrow->size(), value, 10);
  // Both checks are needed: "12a" stops early without an error, while "3000000000" is read to the
  // end but reports overflow.
  if (error != std::errc() || end != narrow->data() + narrow->size()) return std::nullopt;
  return value;
}

// Truncation toward zero that keeps out-of-range results inside int.
int Truncate(float value) {
  // Only NaN differs from itself. It and the two ranges below must be caught first, because
  // casting a float that int cannot hold is undefined.
  if (!(value == value)) return 0;
  // This is the largest float below 2 to the power 31; the next one up would no longer fit an int.
  if (value >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

dfMarkupStyle::dfMarkupStyle(dfDynamicFont* font, int fontSize, engine::FontStyle fontStyle)
    : Font(font), FontSize(fontSize), FontStyle(fontStyle), Color(engine::Color::white), Opacity(1.0f) {}

int dfMarkupStyle::get_LineHeight() const { return lineHeight != 0 && lineHeight > FontSize ? lineHeight : FontSize; }

// No current value is passed in, so an unknown word resets the decoration instead of keeping the
// inherited one. The two alignment parsers below do the same: "Center" with a capital gives Left.
dfMarkupTextDecoration dfMarkupStyle::ParseTextDecoration(std::u16string_view text) {
  if (text == u"underline") return dfMarkupTextDecoration::Underline;
  if (text == u"overline") return dfMarkupTextDecoration::Overline;
  if (text == u"line-through") return dfMarkupTextDecoration::LineThrough;
  return dfMarkupTextDecoration::None;
}

dfMarkupTextAlign dfMarkupStyle::ParseTextAlignment(std::u16string_view text) {
  if (text == u"right") return dfMarkupTextAlign::Right;
  if (text == u"center") return dfMarkupTextAlign::Center;
  if (text == u"justify") return dfMarkupTextAlign::Justify;
  return dfMarkupTextAlign::Left;
}

dfMarkupVerticalAlign dfMarkupStyle::ParseVerticalAlignment(std::u16string_view text) {
  if (text == u"top") return dfMarkupVerticalAlign::Top;
  if (text == u"center" || text == u"middle") return dfMarkupVerticalAlign::Middle;
  if (text == u"bottom") return dfMarkupVerticalAlign::Bottom;
  return dfMarkupVerticalAlign::Baseline;
}

engine::FontStyle dfMarkupStyle::ParseFontStyle(std::u16string_view text, engine::FontStyle current) {
  using S = engine::FontStyle;
  if (text == u"normal") return S::Normal;
  if (text == u"bold") {
    if (current == S::Normal) return S::Bold;
    if (current == S::Italic) return S::BoldAndItalic;
    // The current style already contains bold here, so it stays as it is.
    return current;
  }
  if (text == u"italic") {
    if (current == S::Normal) return S::Italic;
    if (current == S::Bold) return S::BoldAndItalic;
    return current;
  }
  return current;
}

int dfMarkupStyle::ParseSize(std::u16string_view text, int baseValue) {
  // A lone "%" is too short for this branch and ends up as the base value. Trailing percent signs
  // are all removed, so "50%%" reads as 50.
  if (text.size() > 1 && text.back() == u'%') {
    std::u16string_view number = text;
    while (!number.empty() && number.back() == u'%') number.remove_suffix(1);
    if (const std::optional<int> percent = ParseInt(number)) {
      // "150%" of a base of 16 is 1.5 * 16 = 24; fractions are cut off, so "50%" of 15 gives 7.
      return Truncate(static_cast<float>(*percent) / 100.0f * static_cast<float>(baseValue));
    }
  }
  // "12px" becomes "12", and "12 px" works too because ParseInt trims. A bare "px" leaves an empty
  // text, which gives the base.
  if (text.size() >= 2 && text.substr(text.size() - 2) == u"px") text.remove_suffix(2);
  if (const std::optional<int> value = ParseInt(text)) return *value;
  return baseValue;
}

engine::Color dfMarkupStyle::ParseColor(std::u16string_view text, engine::Color defaultColor) {
  if (!text.empty() && text.front() == u'#') {
    const std::optional<std::string> digits = Narrow(TrimWhite(text.substr(1)), false);
    std::uint32_t value = 0;
    // Eight hex digits are the most that fit the 32-bit value.
    bool ok = digits && !digits->empty() && digits->size() <= 8;
    if (ok) {
      const auto [end, error] = std::from_chars(digits->data(), digits->data() + digits->size(), value, 16);
      ok = error == std::errc() && end == digits->data() + digits->size();
    }
    if (!ok) return engine::Color::red;
    // "#ff8000" is read as 0xFF8000, which gives red 255, green 128 and blue 0, each divided by
    // 255. Alpha is 1 here; callers that want another set it themselves.
    return engine::Color(static_cast<float>((value >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((value >> 8) & 0xFF) / 255.0f, static_cast<float>(value & 0xFF) / 255.0f,
                         1.0f);
  }
  // Compared letter by letter, so colour tags in label text parse without allocating.
  for (const auto& [name, color] : kNamedColors) {
    // Equal lengths are checked first, which keeps name[i] in range below and stops a prefix such
    // as "blu" from matching.
    if (name.size() != text.size()) continue;
    std::size_t i = 0;
    while (i < text.size() && engine::ToLower(text[i]) == name[i]) ++i;
    if (i == text.size()) return color;
  }
  return defaultColor;
}

/*
 * Converts integers, floats and bools to text and back, with std::to_chars and std::from_chars
 * doing the digits. Printing builds ASCII text first, and the 16-bit number versions widen that
 * result. Parsing runs in two steps: Narrow trims the input and turns it into plain ASCII, then
 * ParseIntCore or ParseFloatCore checks the grammar and the range. UTF-8 input is converted to
 * UTF-16 first, so both text forms obey the same rules. A parse that fails gives std::nullopt, and
 * no state is kept between calls.
 */
#include "engine/text/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/text/char_class.h"
#include "engine/text/utf16.h"

namespace engine {

namespace {

// Copies one byte to one unit, which is right only for ASCII; multi-byte UTF-8 would come out as
// separate wrong characters.
std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Kept as a template so that to_chars sees the real type: 0.1f prints as "0.1", but widened to
// double first it would print as "0.10000000149011612".
template <class F>
std::string FloatText(F value) {
    // NaN and the infinities are handled before to_chars, which would spell them "nan" and "inf".
    // A NaN prints without a sign.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Trims white space and narrows to ASCII; false when a non-ASCII unit remains
// (no number text contains one).
bool Narrow(std::u16string_view text, std::string& out) {
    // Trims by moving two indexes inward. Text that is all white space leaves an empty result and
    // still returns true; the parsers then reject the empty string.
    std::size_t b = 0, e = text.size();
    while (b < e && IsWhiteSpace(text[b])) ++b;
    while (e > b && IsWhiteSpace(text[e - 1])) --e;
    out.clear();
    out.reserve(e - b);
    for (std::size_t i = b; i < e; ++i) {
        // The test must come before the cast. U+0130 cut to its low byte would be 0x30, the digit
        // '0', and would pass as a number. On failure out holds the part copied so far, so callers
        // must not use it.
        if (text[i] >= 0x80) return false;
        out.push_back(static_cast<char>(text[i]));
    }
    return true;
}

bool NarrowUtf8(std::string_view text, std::string& out) { return Narrow(ToUtf16(text), out); }

// Reads an optional sign, then digits up to the end of the text. White space must already be gone,
// as nothing here skips it.
template <class I>
std::optional<I> ParseIntCore(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // from_chars would accept a second sign; only digits may follow ours.
    if (s.empty() || s[0] < '0' || s[0] > '9') return std::nullopt;
    // Parse the magnitude unsigned so that the most negative value fits.
    using Unsigned = std::make_unsigned_t<I>;
    Unsigned magnitude = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    // Both checks are needed: ec reports a magnitude too large for the type, while ptr short of
    // the end reports leftovers, as in "12a" or "1.5".
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    const Unsigned maxPositive = static_cast<Unsigned>(std::numeric_limits<I>::max());
    if (negative) {
        // The negative range reaches one further than the positive. For int, "-2147483648" passes
        // because the limit is 2147483647 + 1, while "2147483648" without the sign fails below.
        if (magnitude > maxPositive + 1) return std::nullopt;
        // Negates while still unsigned, where wrapping is defined; negating the most negative
        // value as a signed number would overflow.
        return static_cast<I>(0 - magnitude);
    }
    if (magnitude > maxPositive) return std::nullopt;
    return static_cast<I>(magnitude);
}

// Folds only A to Z, which is enough for the fixed ASCII words it is compared with.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Takes the sign off first, matches the special words, then lets from_chars read the magnitude.
// The sign is put back at the end.
template <class F>
std::optional<F> ParseFloatCore(std::string_view s) {
    bool negative = false;
    std::string_view body = s;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "NaN")) return std::numeric_limits<F>::quiet_NaN();
    if (EqualsIgnoreCase(body, "Infinity"))
        return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
    // Only digits, one point and an exponent: from_chars alone would also take
    // "inf", "nan(...)" and a second sign.
    if (body.empty() || !((body[0] >= '0' && body[0] <= '9') || body[0] == '.')) return std::nullopt;
    // This filter looks at characters, not their order; "1.2.3" gets through it and fails below,
    // because from_chars stops at the second point.
    for (char c : body) {
        const bool ok = (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
        if (!ok) return std::nullopt;
    }
    F value{};
    const char* first = body.data();
    const char* last = body.data() + body.size();
    auto r = std::from_chars(first, last, value, std::chars_format::general);
    if (r.ptr != last) return std::nullopt;
    if (r.ec == std::errc::result_out_of_range) {
        // Tell underflow (reads as zero) from overflow (fails) by the magnitude.
        long double wide = 0;
        // Reads the same text again in a wider type to learn its size. As a float, "1e-50" gives
        // 1e-50 here, below 1, and becomes 0; "1e39" gives a value above 1 and fails.
        auto w = std::from_chars(first, last, wide, std::chars_format::general);
        if (w.ptr != last) return std::nullopt;
        if (w.ec == std::errc() && std::fabs(wide) < 1.0L) value = 0;
        else if (w.ec == std::errc::result_out_of_range) {
            // Even long double could not hold it: decide by the exponent's sign.
            const auto e = body.find_first_of("eE");
            if (e == std::string_view::npos || e + 1 >= body.size() || body[e + 1] != '-') return std::nullopt;
            value = 0;
        } else {
            return std::nullopt;
        }
    } else if (r.ec != std::errc()) {
        return std::nullopt;
    }
    // The sign also applies to zero, so "-0" gives negative zero.
    return negative ? -value : value;
}

}  // namespace

std::string ToText(int value) { return ToText(static_cast<std::int64_t>(value)); }
std::string ToText(std::int64_t value) {
    // The longest value, "-9223372036854775808", takes 20 characters, so to_chars cannot run out
    // of room. No terminator is written; the length comes from r.ptr.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}
std::string ToText(float value) { return FloatText(value); }
std::string ToText(double value) { return FloatText(value); }
std::string ToText(bool value) { return value ? "True" : "False"; }

std::u16string ToText16(int value) { return Widen(ToText(value)); }
std::u16string ToText16(std::int64_t value) { return Widen(ToText(value)); }
std::u16string ToText16(float value) { return Widen(ToText(value)); }
std::u16string ToText16(double value) { return Widen(ToText(value)); }
std::u16string ToText16(bool value) { return value ? u"True" : u"False"; }

std::optional<int> TryParseInt(std::u16string_view text) {
    std::string s;
    if (!Narrow(text, s)) return std::nullopt;
    return ParseIntCore<int>(s);
}
std::optional<int> TryParseInt(std::string_view text) {
    std::string s;
    if (!NarrowUtf8(text, s)) return std::nullopt;
    return ParseIntCore<int>(s);
}
std::optional<std::int64_t> TryParseInt64(std::u16string_view text) {
    std::string s;
    if (!Narrow(text, s)) return std::nullopt;
    return ParseIntCore<std::int64_t>(s);
}
std::optional<std::int64_t> TryParseInt64(std::string_view text) {
    std::string s;
    if (!NarrowUtf8(text, s)) return std::nullopt;
    return ParseIntCore<std::int64_t>(s);
}

std::optional<float> TryParseFloat(std::u16string_view text) {
    std::string s;
    if (!Narrow(text, s)) return std::nullopt;
    return ParseFloatCore<float>(s);
}
std::optional<float> TryParseFloat(std::string_view text) {
    std::string s;
    if (!NarrowUtf8(text, s)) return std::nullopt;
    return ParseFloatCore<float>(s);
}
// Goes through the double instance of the parser, so the range differs from the float version:
// "1e39" succeeds here and fails there.
std::optional<double> TryParseDouble(std::u16string_view text) {
    std::string s;
    if (!Narrow(text, s)) return std::nullopt;
    return ParseFloatCore<double>(s);
}
std::optional<double> TryParseDouble(std::string_view text) {
    std::string s;
    if (!NarrowUtf8(text, s)) return std::nullopt;
    return ParseFloatCore<double>(s);
}

std::optional<float> TryParseFloatLenient(std::u16string_view text) {
    std::string s;
    if (!Narrow(text, s)) return std::nullopt;
    const auto comma = s.find(',');
    // The comma is changed only when it can be the sole decimal mark. "1,234.5" and "1,2,3" keep
    // their commas and are then rejected, while "1,234" reads as 1.234, not as 1234.
    if (comma != std::string::npos && s.find('.') == std::string::npos && s.find(',', comma + 1) == std::string::npos)
        s[comma] = '.';
    return ParseFloatCore<float>(s);
}
std::optional<float> TryParseFloatLenient(std::string_view text) { return TryParseFloatLenient(ToUtf16(text)); }

std::optional<bool> TryParseBool(std::u16string_view text) {
    std::string s;
    if (!Narrow(text, s)) return std::nullopt;
    // Only the two words count; "1", "0" and empty text give std::nullopt.
    if (EqualsIgnoreCase(s, "True")) return true;
    if (EqualsIgnoreCase(s, "False")) return false;
    return std::nullopt;
}
std::optional<bool> TryParseBool(std::string_view text) { return TryParseBool(ToUtf16(text)); }

}  // namespace engine

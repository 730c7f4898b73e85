/*
 * Builds text from a composite format such as "{0,8:F2}" and a list of values. FormatValues copies
 * literal text and hands each braced item to FormatValue, which chooses by value type; numbers go
 * on to FormatNumber, which tries a standard specifier first and a custom pattern otherwise. Most
 * numeric forms go through Decimal, a string of decimal digits with a point position, so rounding
 * and scaling work on digits rather than on binary fractions. The inner formatters only report
 * false; FormatValues turns that into an error with an offset, and FormatValuesOrRaw into a
 * warning and the unformatted text.
 */
#include "engine/text/format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/debug.h"
#include "engine/text/number_text.h"
#include "engine/text/utf16.h"

// Sections: [decimal digits] [standard specifiers] [custom patterns] [composite]

namespace engine {

namespace {

// Widest alignment and precision we honour: an authored "{0,99999999}" must
// not allocate gigabytes.
constexpr int kMaxAlignment = 10000;
constexpr int kMaxPrecision = 99;
// Checked after each digit, so the index cannot overflow while it is being read.
constexpr std::size_t kMaxIndex = 1000000;

// [decimal digits] --------------------------------------------------------------

// A number as decimal digits: value = 0.d1d2d3... * 10^point, digits without
// leading or trailing zeros; empty digits is zero.
struct Decimal {
    // May stay set when the digits are empty (-0.0, or a small negative rounded away), so code
    // that writes a minus tests IsZero as well.
    bool negative = false;
    std::string digits;
    // May be negative or larger than the digit count: 12.5 is "125" with point 2, 0.05 is "5" with
    // point -1, and 1200 is "12" with point 4.
    int point = 0;
};

void StripZeros(Decimal& d) {
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    // Each leading zero dropped moves the point by one, which keeps the value: "0012" with point 3
    // becomes "12" with point 1, both 1.2. Trailing zeros carry no value, so the point ignores
    // them.
    d.point -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

Decimal FromInt(std::int64_t v) {
    Decimal d;
    d.negative = v < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in the
    // signed type.
    const std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size());
    StripZeros(d);
    return d;
}

// The class library formatted a float from its 7 significant digits and a
// double from its 15, then rounded those; we keep that so texts read as before.
Decimal FromFloating(double v, int significant) {
    Decimal d;
    d.negative = std::signbit(v);
    char buf[64];
    // One digit stands before the point, so `significant - 1` after it gives `significant` in all.
    // The value must be finite, since "inf" and "nan" have no exponent to find below; callers deal
    // with those first.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, significant - 1);
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = s.find('e');
    for (char c : s.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    int exp10 = 0;
    // from_chars accepts a minus but not a plus, so a plus is stepped over.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exp10);
    // Scientific text has one digit before the point and Decimal has none, hence the 1: 1.25e+01
    // becomes "125" with point 2.
    d.point = exp10 + 1;
    StripZeros(d);
    return d;
}

bool IsZero(const Decimal& d) { return d.digits.empty(); }

// Keeps `keep` digits, rounding half away from zero on the next one.
void RoundDigits(Decimal& d, int keep) {
    // The first digit lies too far below the last kept place to round up into it: 0.004 to one
    // decimal is "4" with point -2, so `keep` is -1 and the result is zero.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // The carry runs left through nines. 9.99 kept to two digits turns "99" into "00", gains a
        // leading 1 and a higher point, and is stripped to "1" with point 2, which is 10. With
        // `keep` 0 the loop is skipped and the 1 stands alone, so 0.05 to one decimal becomes 0.1.
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    StripZeros(d);
}

// The point counts the digits before the decimal point, so 12.345 to one decimal keeps 2 + 1
// digits.
void RoundToDecimals(Decimal& d, int decimals) { RoundDigits(d, d.point + decimals); }

char DigitAt(const Decimal& d, int position) {
    // Digit `position` of the digit string (0 = most significant, the digit of
    // 10^(point - 1)); zeros outside it.
    if (position < 0 || static_cast<std::size_t>(position) >= d.digits.size()) return '0';
    return d.digits[static_cast<std::size_t>(position)];
}

// Integer part digits (at least minDigits), optionally grouped by three.
std::string IntegerPart(const Decimal& d, int minDigits, bool group) {
    std::string s;
    // Adds nothing when the value is below 1, so minDigits decides whether 0.5 starts with "0" or
    // with nothing. DigitAt supplies the zeros stripped from numbers such as 1200.
    for (int i = 0; i < d.point; ++i) s.push_back(DigitAt(d, i));
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, static_cast<std::size_t>(minDigits) - s.size(), '0');
    if (group && s.size() > 3) {
        std::string g;
        // The first group takes one to three digits, so no comma leads: "1234567" starts with one
        // digit and gives 1,234,567, while "123456" starts with three.
        const std::size_t lead = s.size() % 3 == 0 ? 3 : s.size() % 3;
        g.append(s, 0, lead);
        for (std::size_t i = lead; i < s.size(); i += 3) {
            g.push_back(',');
            g.append(s, i, 3);
        }
        s = std::move(g);
    }
    return s;
}

std::string FractionPart(const Decimal& d, int decimals) {
    std::string s;
    // The position can be negative, where DigitAt gives zeros: 0.05 has point -1, so two decimals
    // read positions -1 and 0 and give "05".
    for (int i = 0; i < decimals; ++i) s.push_back(DigitAt(d, d.point + i));
    return s;
}

std::string FixedText(Decimal d, int decimals, bool group) {
    // Rounding comes before the sign is chosen, so -0.004 to two decimals reads "0.00" without a
    // minus.
    RoundToDecimals(d, decimals);
    std::string s = (d.negative && !IsZero(d)) ? "-" : "";
    s += IntegerPart(d, 1, group);
    if (decimals > 0) s += "." + FractionPart(d, decimals);
    return s;
}

std::string ExponentText(int exp10, int minDigits) {
    std::string digits = std::to_string(exp10 < 0 ? -exp10 : exp10);
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    return (exp10 < 0 ? "-" : "+") + digits;
}

// d.ddd...E+ddd with `decimals` digits after the point.
std::string ScientificText(Decimal d, int decimals, char e, int minExponentDigits, bool trimZeros) {
    RoundDigits(d, decimals + 1);
    std::string s = (d.negative && !IsZero(d)) ? "-" : "";
    // Read after rounding, which can raise it: 9.99 with one decimal becomes 10 and prints as
    // 1.0E+001.
    const int exp10 = IsZero(d) ? 0 : d.point - 1;
    s.push_back(DigitAt(d, 0));
    std::string frac;
    for (int i = 1; i <= decimals; ++i) frac.push_back(DigitAt(d, i));
    if (trimZeros)
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) s += "." + frac;
    s.push_back(e);
    s += ExponentText(exp10, minExponentDigits);
    return s;
}

// General form with `significant` digits: fixed while the exponent is above
// -5 and below the precision.
std::string GeneralText(Decimal d, int significant, char e) {
    RoundDigits(d, significant);
    if (IsZero(d)) return "0";
    // Also taken after rounding: 99.6 to two digits becomes 100, whose exponent 2 reaches the
    // precision, so it prints as 1E+02.
    const int exp10 = d.point - 1;
    if (exp10 >= significant || exp10 < -4)
        return ScientificText(d, static_cast<int>(d.digits.size()) - 1, e, 2, true);
    // Just enough decimals to show every digit left: 12.5 has three digits and point 2, so one.
    // For 1200 the difference is negative and becomes 0.
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
    return FixedText(d, decimals, false);
}

// [standard specifiers] ----------------------------------------------------------

struct Number {
    // Chooses the field that holds the value: `integer` when set, otherwise `floating`.
    bool isInteger = false;
    std::int64_t integer = 0;
    double floating = 0;
    bool isFloat = false;  // float (7 digits) rather than double (15)
};

Decimal ToDecimal(const Number& n) {
    if (n.isInteger) return FromInt(n.integer);
    return FromFloating(n.floating, n.isFloat ? 7 : 15);
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

// False means "not a standard specifier" and sends FormatNumber on to custom patterns; the outputs
// may already be written by then. The precision is -1 when none is given, and nine digits at most
// always fit an int.
bool ParseStandard(std::u16string_view specifier, char& letter, int& precision) {
    // A letter and up to 9 digits; a precision above kMaxPrecision is refused later.
    if (specifier.empty() || specifier.size() > 10) return false;
    const char16_t c = specifier[0];
    if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
    letter = static_cast<char>(c);
    precision = -1;
    if (specifier.size() > 1) {
        precision = 0;
        for (char16_t p : specifier.substr(1)) {
            if (p < u'0' || p > u'9') return false;
            precision = precision * 10 + (p - u'0');
        }
    }
    return true;
}

bool FormatStandard(const Number& n, char letter, int precision, std::string& out) {
    // Only the choice of format ignores case; X, E and G still look at `letter` for the case they
    // write.
    const char upper = static_cast<char>(letter >= 'a' ? letter - 'a' + 'A' : letter);
    if (!n.isInteger && !std::isfinite(n.floating)) {
        if (upper == 'D' || upper == 'X') return false;
        out = NonFinite(n.floating);
        return true;
    }
    switch (upper) {
        case 'D': {
            if (!n.isInteger) return false;
            Decimal d = FromInt(n.integer);
            // The precision is the least number of digits, not counting the sign: -5 with D3 gives
            // "-005".
            out = (d.negative ? "-" : "") + IntegerPart(d, std::max(precision, 1), false);
            return true;
        }
        case 'X': {
            if (!n.isInteger) return false;
            // Negative ints print as their 32-bit two's complement.
            const std::uint64_t bits = n.integer < 0 ? static_cast<std::uint32_t>(static_cast<std::int32_t>(n.integer))
                                                     : static_cast<std::uint64_t>(n.integer);
            char buf[24];
            const auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
            std::string s(buf, r.ptr);
            // to_chars writes lower case digits, so only 'X' needs a change: 255 gives "00FF" with
            // X4 and "00ff" with x4.
            if (letter == 'X')
                for (char& ch : s) ch = static_cast<char>(ch >= 'a' && ch <= 'f' ? ch - 'a' + 'A' : ch);
            if (static_cast<int>(s.size()) < precision) s.insert(0, static_cast<std::size_t>(precision) - s.size(), '0');
            out = s;
            return true;
        }
        case 'F': out = FixedText(ToDecimal(n), precision < 0 ? 2 : precision, false); return true;
        case 'N': out = FixedText(ToDecimal(n), precision < 0 ? 2 : precision, true); return true;
        case 'P': {
            Decimal d = ToDecimal(n);
            // Scales by 100 by moving the point, which leaves the digits exact: 0.125 is "125"
            // with point 0, then point 2, and prints as "12.50 %". Zero keeps point 0, as
            // StripZeros leaves it.
            if (!IsZero(d)) d.point += 2;
            out = FixedText(d, precision < 0 ? 2 : precision, true) + " %";
            return true;
        }
        case 'E':
            out = ScientificText(ToDecimal(n), precision < 0 ? 6 : precision, letter, 3, false);
            return true;
        case 'G':
            // A missing or zero precision uses the plain ToText form instead of rounding to a
            // digit count.
            if (n.isInteger && precision <= 0) {
                out = ToText(n.integer);
                return true;
            }
            if (precision <= 0) {
                out = n.isFloat ? ToText(static_cast<float>(n.floating)) : ToText(n.floating);
                return true;
            }
            out = GeneralText(ToDecimal(n), precision, letter == 'g' ? 'e' : 'E');
            return true;
        case 'R':
            if (n.isInteger) return false;
            out = n.isFloat ? ToText(static_cast<float>(n.floating)) : ToText(n.floating);
            return true;
        default: return false;
    }
}

// [custom patterns] ---------------------------------------------------------------

// The common subset of custom numeric patterns: "0" and "#" placeholders, one
// ".", "," between integer placeholders for grouping, "%" to scale by 100, and
// literal text (quoted or not) before and after the placeholders.
bool FormatCustom(const Number& n, std::u16string_view pattern, std::u16string& out) {
    // The scan turns the pattern into digit counts, flags and the literal text on either side; the
    // number is built from those afterwards. "#,##0.00" gives one required integer digit, grouping
    // and exactly two decimals, so 1234.5 prints as 1,234.50.
    std::u16string prefix, suffix;
    int minInt = 0, minFrac = 0, maxFrac = 0;
    bool group = false, percent = false, seenPoint = false, seenPlaceholder = false, afterPlaceholders = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern[i];
        std::u16string& literal = seenPlaceholder ? suffix : prefix;
        if (c == u'\'' || c == u'"') {
            const std::size_t close = pattern.find(c, i + 1);
            if (close == std::u16string_view::npos) return false;
            literal.append(pattern.substr(i + 1, close - i - 1));
            // Literal text ends the number, and later placeholders are copied as text: "0 0" has
            // the suffix " 0".
            if (seenPlaceholder) afterPlaceholders = true;
            i = close;
        } else if (c == u'\\') {
            if (i + 1 >= pattern.size()) return false;
            literal.push_back(pattern[++i]);
            if (seenPlaceholder) afterPlaceholders = true;
        } else if ((c == u'0' || c == u'#') && !afterPlaceholders) {
            seenPlaceholder = true;
            if (seenPoint) {
                ++maxFrac;
                // A zero also requires the places before it: "0.0##" needs one decimal and allows
                // three, while "0.0#0" needs all three.
                if (c == u'0') minFrac = maxFrac;
            } else if (c == u'0' || minInt > 0) {
                // A '#' after a '0' counts as a required digit too, so "0#" prints 5 as "05".
                ++minInt;
            }
        } else if (c == u'.' && seenPlaceholder && !seenPoint && !afterPlaceholders) {
            seenPoint = true;
        } else if (c == u',' && seenPlaceholder && !seenPoint && !afterPlaceholders) {
            // Only the presence of a comma counts, not its place; IntegerPart always groups by
            // three.
            group = true;
        } else {
            // The sign both scales the value and stays in the text where it was written.
            if (c == u'%') percent = true;
            if (seenPlaceholder) afterPlaceholders = true;
            literal.push_back(c);
        }
    }
    if (!seenPlaceholder) {
        // With no placeholder the number itself is not shown, only the literal text.
        out = prefix;
        return true;
    }
    if (!n.isInteger && !std::isfinite(n.floating)) {
        out = ToUtf16(NonFinite(n.floating));
        return true;
    }
    Decimal d = ToDecimal(n);
    if (percent && !IsZero(d)) d.point += 2;
    RoundToDecimals(d, maxFrac);
    // Made at full length first, then trailing zeros are cut back to the required count: 1.5 with
    // "0.0##" goes from "500" to "5".
    std::string frac = FractionPart(d, maxFrac);
    while (static_cast<int>(frac.size()) > minFrac && frac.back() == '0') frac.pop_back();
    // With no required digit the integer part may be empty, so 0.5 with "#.0" prints as ".5".
    std::string intPart = IntegerPart(d, minInt, group);
    std::string s = (d.negative && !IsZero(d)) ? "-" : "";
    s += intPart;
    if (!frac.empty()) s += "." + frac;
    if (s.empty() || s == "-") s = "0";
    out = prefix + ToUtf16(s) + suffix;
    return true;
}

bool FormatNumber(const Number& n, std::u16string_view specifier, std::u16string& out) {
    char letter = 0;
    int precision = -1;
    if (ParseStandard(specifier, letter, precision)) {
        // A specifier shaped like a standard one is not tried again as a pattern, so "F100" fails
        // here instead of printing as literal text.
        if (precision > kMaxPrecision) return false;
        std::string s;
        if (!FormatStandard(n, letter, precision, s)) return false;
        out = ToUtf16(s);
        return true;
    }
    return FormatCustom(n, specifier, out);
}

}  // namespace

// [composite] ------------------------------------------------------------------------

std::string_view FormatErrorName(FormatError error) {
    switch (error) {
        case FormatError::None: return "None";
        case FormatError::UnbalancedBrace: return "UnbalancedBrace";
        case FormatError::BadIndex: return "BadIndex";
        case FormatError::IndexOutOfRange: return "IndexOutOfRange";
        case FormatError::BadAlignment: return "BadAlignment";
        case FormatError::BadSpecifier: return "BadSpecifier";
    }
    return "?";
}

bool FormatValue(const Value& value, std::u16string_view specifier, std::u16string& out) {
    Number n;
    switch (value.type()) {
        case ValueType::Int:
            n.isInteger = true;
            n.integer = value.AsInt();
            break;
        case ValueType::Float:
            n.floating = value.AsFloat();
            n.isFloat = true;
            break;
        case ValueType::Double: n.floating = value.AsDouble(); break;
        case ValueType::Vector2:
        case ValueType::Vector3:
        case ValueType::Vector4:
        case ValueType::Quaternion:
        case ValueType::Color: {
            if (specifier.empty()) {
                out = value.ToText();
                return true;
            }
            // Vectors and colours apply the specifier to each component.
            float parts[4] = {};
            // Stays 4 for the types that fill all four parts; the two smaller vectors lower it.
            int count = 4;
            std::u16string_view prefix;
            if (const auto* v2 = value.TryGet<Vector2>()) { parts[0] = v2->x; parts[1] = v2->y; count = 2; }
            else if (const auto* v3 = value.TryGet<Vector3>()) { parts[0] = v3->x; parts[1] = v3->y; parts[2] = v3->z; count = 3; }
            else if (const auto* v4 = value.TryGet<Vector4>()) { parts[0] = v4->x; parts[1] = v4->y; parts[2] = v4->z; parts[3] = v4->w; }
            else if (const auto* q = value.TryGet<Quaternion>()) { parts[0] = q->x; parts[1] = q->y; parts[2] = q->z; parts[3] = q->w; }
            else if (const auto* c = value.TryGet<Color>()) { parts[0] = c->r; parts[1] = c->g; parts[2] = c->b; parts[3] = c->a; prefix = u"RGBA"; }
            std::u16string s(prefix);
            s.push_back(u'(');
            // Each component is formatted as a float of its own, and one failure fails the whole
            // value. A Vector2 of 1 and 2.5 with "F1" gives "(1.0, 2.5)".
            for (int i = 0; i < count; ++i) {
                std::u16string part;
                Number p;
                p.floating = parts[i];
                p.isFloat = true;
                if (!FormatNumber(p, specifier, part)) return false;
                if (i > 0) s.append(u", ");
                s.append(part);
            }
            s.push_back(u')');
            out = std::move(s);
            return true;
        }
        default:
            // Bools, texts and objects have no format of their own; the
            // specifier is ignored, as the original class library did.
            out = value.ToText();
            return true;
    }
    // Must come before FormatNumber, where an empty specifier would count as a pattern without
    // placeholders and give empty text.
    if (specifier.empty()) {
        out = value.ToText();
        return true;
    }
    return FormatNumber(n, specifier, out);
}

FormatResult FormatValues(std::u16string_view format, std::span<const Value> args) {
    FormatResult result;
    std::u16string& out = result.text;
    out.reserve(format.size() + 16 * args.size());
    // Starts a fresh result, so a failed call returns the error and offset without the text built
    // so far.
    const auto fail = [&](FormatError e, std::size_t at) {
        FormatResult r;
        r.error = e;
        r.offset = at;
        return r;
    };
    const std::size_t n = format.size();
    std::size_t i = 0;
    while (i < n) {
        const char16_t c = format[i];
        if (c == u'}') {
            if (i + 1 < n && format[i + 1] == u'}') {
                out.push_back(u'}');
                i += 2;
                continue;
            }
            return fail(FormatError::UnbalancedBrace, i);
        }
        if (c != u'{') {
            out.push_back(c);
            ++i;
            continue;
        }
        // Doubled braces are checked before an item is read, so "{{0}}" comes out as "{0}".
        if (i + 1 < n && format[i + 1] == u'{') {
            out.push_back(u'{');
            i += 2;
            continue;
        }
        const std::size_t itemStart = i;
        // The first closing brace ends the item and bounds the scans below, so a specifier cannot
        // contain one, not even doubled or quoted.
        const std::size_t close = format.find(u'}', i + 1);
        if (close == std::u16string_view::npos) return fail(FormatError::UnbalancedBrace, itemStart);
        ++i;
        // Index: digits, then optional spaces.
        std::size_t index = 0;
        const std::size_t digitsStart = i;
        while (i < close && format[i] >= u'0' && format[i] <= u'9') {
            index = index * 10 + static_cast<std::size_t>(format[i] - u'0');
            if (index > kMaxIndex) return fail(FormatError::BadIndex, digitsStart);
            ++i;
        }
        if (i == digitsStart) return fail(FormatError::BadIndex, digitsStart);
        while (i < close && format[i] == u' ') ++i;
        // Alignment: ',' [spaces] ['-'] digits [spaces].
        int alignment = 0;
        if (i < close && format[i] == u',') {
            ++i;
            while (i < close && format[i] == u' ') ++i;
            bool left = false;
            if (i < close && format[i] == u'-') {
                left = true;
                ++i;
            }
            const std::size_t alignStart = i;
            while (i < close && format[i] >= u'0' && format[i] <= u'9') {
                alignment = alignment * 10 + (format[i] - u'0');
                // Checked per digit, like the index, so the sum cannot overflow an int before it
                // is refused.
                if (alignment > kMaxAlignment) return fail(FormatError::BadAlignment, alignStart);
                ++i;
            }
            if (i == alignStart) return fail(FormatError::BadAlignment, alignStart);
            while (i < close && format[i] == u' ') ++i;
            if (left) alignment = -alignment;
        }
        std::u16string_view specifier;
        if (i < close && format[i] == u':') {
            specifier = format.substr(i + 1, close - i - 1);
            // A '{' inside the specifier means a brace went missing.
            if (specifier.find(u'{') != std::u16string_view::npos) return fail(FormatError::UnbalancedBrace, itemStart);
            i = close;
        }
        // Anything left between the parsed parts and the closing brace is an error at that
        // character, such as the x in "{0 x}".
        if (i != close) return fail(FormatError::BadIndex, i);
        if (index >= args.size()) return fail(FormatError::IndexOutOfRange, digitsStart);
        std::u16string piece;
        if (!FormatValue(args[index], specifier, piece)) return fail(FormatError::BadSpecifier, itemStart);
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        // A positive alignment pads in front and a negative one behind: 42 in "{0,5}" gets three
        // spaces before it, in "{0,-5}" three after. A longer piece is not cut.
        if (piece.size() < width && alignment > 0) out.append(width - piece.size(), u' ');
        out.append(piece);
        if (piece.size() < width && alignment < 0) out.append(width - piece.size(), u' ');
        i = close + 1;
    }
    return result;
}

std::u16string FormatValuesOrRaw(std::u16string_view format, std::span<const Value> args) {
    FormatResult r = FormatValues(format, args);
    if (r.ok()) return std::move(r.text);
    Debug::LogWarning("Bad format text (" + std::string(FormatErrorName(r.error)) + " at " + ToText(static_cast<int>(r.offset)) +
                      "): " + ToUtf8(format));
    // Returns the text with its braces still in place, so a bad format shows up on screen as well
    // as in the log.
    return std::u16string(format);
}

}  // namespace engine

#pragma once

// Composite formatting of the game's format texts: "{0}", "{1:F2}", "{0:D3}",
// "{0:N0}", "{0,5}", "{0,-8:F1}", "{{" and "}}". Format texts are authored data
// (localization tables, assets), so a bad one never throws or crashes: Format
// returns a FormatResult that holds either the text or the reason and offset.
//
// Numeric rounding: the value is first taken to the digits the original class
// library kept (7 significant digits for a float, 15 for a double), then F, N,
// P, E and G round those half away from zero. So 2.345 and 2.355 give "2.35"
// and "2.36" with F2 as a float or as a double, 0.125 gives "0.13", 2.5 with
// F0 gives "3". Texts are invariant: '.' decimal point, ',' group separator,
// groups of three, percent as "50.00 %". Beyond the standard specifiers
// (F N D P X E G R, precision 0-99), custom patterns of "0", "#", ".", ",",
// "%" and literal text ("00", "0.0#", "#,##0") are understood. An alignment
// wider than 10000 is a bad format text.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/value.h"

namespace engine {

enum class FormatError : std::uint8_t {
    None,
    // A '{' without its '}', or a '}' that is neither "}}" nor closes an item.
    UnbalancedBrace,
    // The item's index is missing or not a number.
    BadIndex,
    // The index is not below the number of arguments.
    IndexOutOfRange,
    // The ",alignment" part is not a number.
    BadAlignment,
    // The ":format" part is not understood for the argument's type.
    BadSpecifier,
};

std::string_view FormatErrorName(FormatError error);

struct FormatResult {
    std::u16string text;
    FormatError error = FormatError::None;
    // Position in the format text where the fault was found.
    std::size_t offset = 0;

    bool ok() const { return error == FormatError::None; }
    explicit operator bool() const { return ok(); }
};

// Formats with the arguments in order as {0}, {1}, ...
FormatResult FormatValues(std::u16string_view format, std::span<const Value> args);

template <class... Args>
FormatResult Format(std::u16string_view format, const Args&... args) {
    const Value values[sizeof...(Args) + 1] = {Value(args)...};
    return FormatValues(format, std::span<const Value>(values, sizeof...(Args)));
}

// Formats one value with a standard specifier such as "F2", "D3", "N0", "P1",
// "X4", "G", "E3" or empty (the value's default text). False when the
// specifier is not understood for the value's type.
bool FormatValue(const Value& value, std::u16string_view specifier, std::u16string& out);

// For callers that want text whatever happens (labels, log lines): on a bad
// format text it logs a warning and returns the format text unchanged.
std::u16string FormatValuesOrRaw(std::u16string_view format, std::span<const Value> args);

template <class... Args>
std::u16string FormatOrRaw(std::u16string_view format, const Args&... args) {
    const Value values[sizeof...(Args) + 1] = {Value(args)...};
    return FormatValuesOrRaw(format, std::span<const Value>(values, sizeof...(Args)));
}

}  // namespace engine

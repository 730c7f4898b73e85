#pragma once

// Locale-independent number text. Whatever the process locale, numbers print
// with '.' and parse with '.', so saves, settings and assets read the same
// everywhere. Floats print in their shortest round-trip form ("0.1", not
// "0.100000001"); bools print as "True" / "False".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string ToText(int value);
std::string ToText(std::int64_t value);
// Shortest text that reads back to the same float; non-finite values print
// as "NaN", "Infinity" and "-Infinity".
std::string ToText(float value);
std::string ToText(double value);
std::string ToText(bool value);

std::u16string ToText16(int value);
std::u16string ToText16(std::int64_t value);
std::u16string ToText16(float value);
std::u16string ToText16(double value);
std::u16string ToText16(bool value);

// Integer parse: optional surrounding white space, optional leading '+' or '-',
// decimal digits only. Out-of-range values fail rather than wrap.
std::optional<int> TryParseInt(std::string_view text);
std::optional<int> TryParseInt(std::u16string_view text);
std::optional<std::int64_t> TryParseInt64(std::string_view text);
std::optional<std::int64_t> TryParseInt64(std::u16string_view text);

// Invariant float parse: surrounding white space, optional sign, decimal point,
// optional exponent; also "NaN", "Infinity", "-Infinity" (as ToText prints them).
// Values beyond the float range fail; values too small for it read as zero.
std::optional<float> TryParseFloat(std::string_view text);
std::optional<float> TryParseFloat(std::u16string_view text);
std::optional<double> TryParseDouble(std::string_view text);
std::optional<double> TryParseDouble(std::u16string_view text);

// As TryParseFloat, but a text with a single decimal comma and no point
// ("0,75") is read as a decimal point: settings written on a device whose
// locale used a comma must still load.
std::optional<float> TryParseFloatLenient(std::string_view text);
std::optional<float> TryParseFloatLenient(std::u16string_view text);

// "True" / "False" in any letter case, surrounding white space allowed.
std::optional<bool> TryParseBool(std::string_view text);
std::optional<bool> TryParseBool(std::u16string_view text);

}  // namespace engine

/*
 * Reads integers and floats from parsed JSON, refusing a value of the wrong kind or range and
 * leaving the output untouched when it does.
 */
#include "engine/json_read.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// An integer value within [low, high]; unsigned values above the signed range are out of
// range, not negatives.
bool IntegerIn(const nlohmann::json& value, int low, int high, int& out) {
  if (!value.is_number_integer()) return false;
  // This comes before the signed read, where 18446744073709551615 would turn into -1 and could
  // pass as in range. The max keeps a negative high from becoming a huge unsigned bound.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::max(high, 0))) return false;
  const std::int64_t number = value.get<std::int64_t>();
  if (number < low || number > high) return false;
  out = static_cast<int>(number);
  return true;
}

}  // namespace

bool ReadBoundedInt(const nlohmann::json& data, const char* key, int low, int high, int& out, std::string& error) {
  const auto it = data.find(key);
  if (it == data.end() || !it->is_number_integer()) {
    error = std::string("\"") + key + "\" must be an integer";
    return false;
  }
  if (!IntegerIn(*it, low, high, out)) {
    error = std::string("\"") + key + "\" is out of range";
    return false;
  }
  return true;
}

bool ReadInt(const nlohmann::json& value, int& out) {
  return IntegerIn(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), out);
}

bool ReadFloat(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  // The comparison is made in double, before narrowing: 1e39 is refused, as float ends near
  // 3.4e38.
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(number);
  return true;
}

}  // namespace engine

#include "engine/json_read.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {

bool ReadBoundedInt(const nlohmann::json& data, const char* key, int low, int high, int& out, std::string& error) {
  const auto it = data.find(key);
  if (it == data.end() || !it->is_number_integer()) {
    error = std::string("\"") + key + "\" must be an integer";
    return false;
  }
  // Unsigned values above the signed range read as out of range, not as negatives.
  if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
    error = std::string("\"") + key + "\" is out of range";
    return false;
  }
  const std::int64_t value = it->get<std::int64_t>();
  if (value < low || value > high) {
    error = std::string("\"") + key + "\" is out of range";
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

bool ReadFloat(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(number);
  return true;
}

}  // namespace engine

#pragma once
// Strict reads of JSON members for files that come from outside the program.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// The integer member `key` of an object, within [low, high]. False, with `error` naming
// the key, when it is missing, not an integer or out of range.
bool ReadBoundedInt(const nlohmann::json& data, const char* key, int low, int high, int& out, std::string& error);

// A JSON integer that an int holds: false for any other value (never wrapped round).
bool ReadInt(const nlohmann::json& value, int& out);

// A JSON number that a float holds: false for any other value and for numbers beyond
// float's range, which a plain conversion would turn into undefined behaviour.
bool ReadFloat(const nlohmann::json& value, float& out);

}  // namespace engine

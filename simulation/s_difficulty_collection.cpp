/*
 * Selects a copy of one of three difficulty records by number and fills the records from a JSON
 * object, where a missing key leaves its record as it was.
 */
#include "simulation/s_difficulty_collection.h"

#include <nlohmann/json.hpp>

SDifficultyData SDifficultyCollection::ForDifficulty(int difficulty) const {
  switch (difficulty) {
    case 1: return _easy;
    case 2: return _normal;
    case 3: return _hard;
    default: return SDifficultyData();
  }
}

void SDifficultyCollection::ReadJson(const nlohmann::json& json) {
  if (!json.is_object()) return;
  if (auto it = json.find("easy"); it != json.end()) _easy.ReadJson(*it);
  if (auto it = json.find("normal"); it != json.end()) _normal.ReadJson(*it);
  if (auto it = json.find("hard"); it != json.end()) _hard.ReadJson(*it);
}

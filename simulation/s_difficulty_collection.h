#pragma once
// The three difficulty records of a game definition, easy first. Held by value.

#include <nlohmann/json_fwd.hpp>

#include "simulation/s_difficulty_data.h"

struct SDifficultyCollection {
  SDifficultyData get_Easy() const { return _easy; }
  SDifficultyData get_Normal() const { return _normal; }
  SDifficultyData get_Hard() const { return _hard; }
  // 1 easy, 2 normal, 3 hard; any other value gives the record of zeros.
  SDifficultyData ForDifficulty(int difficulty) const;

  void ReadJson(const nlohmann::json& json);

  SDifficultyData _easy;
  SDifficultyData _normal;
  SDifficultyData _hard;
};

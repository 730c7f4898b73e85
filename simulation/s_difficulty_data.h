#pragma once
// One difficulty: collection-phase time values, the ranges new games draw their start
// from, the ranges the event manager draws its tuning from, the start day and the lists
// that set up a game starting directly in the shelter. Held by value.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/int_range.h"
#include "simulation/character_stats.h"

struct SDifficultyData {
  // Bounds of the day a shelter game starts on.
  static constexpr int kMinStartDay = 1;
  static constexpr int kMaxStartDay = 99999;

  int get_TimeOffset() const { return _timeOffset; }
  void set_TimeOffset(int v) { _timeOffset = v; }
  int get_TimeLimit() const { return _timeLimit; }
  void set_TimeLimit(int v) { _timeLimit = v; }
  IntRange get_RandomItemCount() const { return _randomItemCount; }
  void set_RandomItemCount(IntRange v) { _randomItemCount = v; }
  IntRange get_ExtraCharacterCount() const { return _extraCharacterCount; }
  void set_ExtraCharacterCount(IntRange v) { _extraCharacterCount = v; }
  IntRange get_SupplyAUnits() const { return _supplyAUnits; }
  void set_SupplyAUnits(IntRange v) { _supplyAUnits = v; }
  IntRange get_SupplyBUnits() const { return _supplyBUnits; }
  void set_SupplyBUnits(IntRange v) { _supplyBUnits = v; }
  IntRange get_BonusItemCount() const { return _bonusItemCount; }
  void set_BonusItemCount(IntRange v) { _bonusItemCount = v; }
  IntRange get_RecentChance() const { return _recentChance; }
  void set_RecentChance(IntRange v) { _recentChance = v; }
  IntRange get_LaterChance() const { return _laterChance; }
  void set_LaterChance(IntRange v) { _laterChance = v; }
  IntRange get_ChanceStep() const { return _chanceStep; }
  void set_ChanceStep(IntRange v) { _chanceStep = v; }
  IntRange get_ItemChance() const { return _itemChance; }
  void set_ItemChance(IntRange v) { _itemChance = v; }
  int get_StartDay() const { return _startDay; }
  void set_StartDay(int v) { _startDay = v; }
  // Item ids of the starting kit of a game that starts in the shelter.
  const std::vector<std::u16string>& get_StartKit() const { return _exactItemsCollected; }
  const std::vector<CharacterStats>& get_CharacterRecords() const { return _characterRecords; }
  const std::vector<std::u16string>& get_ShownObjects() const { return _shownObjects; }
  const std::vector<std::u16string>& get_ReservedList() const { return _reservedList; }
  bool get_DisableSwitchA() const { return _disableSwitchA; }
  bool get_DisableSwitchB() const { return _disableSwitchB; }

  // The record's text form: one localized line per value worth showing.
  std::u16string GetDescription() const;
  // Reads the authored record; missing keys keep their zero values.
  void ReadJson(const nlohmann::json& json);

  int _timeOffset = 0;
  int _timeLimit = 0;
  IntRange _randomItemCount;
  IntRange _extraCharacterCount;
  IntRange _supplyAUnits;
  IntRange _supplyBUnits;
  IntRange _bonusItemCount;
  IntRange _recentChance;
  IntRange _laterChance;
  IntRange _chanceStep;
  IntRange _itemChance;
  int _startDay = 0;
  std::vector<std::u16string> _exactItemsCollected;
  std::vector<CharacterStats> _characterRecords;
  std::vector<std::u16string> _shownObjects;
  std::vector<std::u16string> _reservedList;
  bool _disableSwitchA = false;
  bool _disableSwitchB = false;
};

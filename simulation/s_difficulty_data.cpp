/*
 * Reads one difficulty record from JSON and builds the localized text that describes it. Reading
 * is tolerant: a missing or malformed range becomes the default range, and list entries of the
 * wrong type are skipped while the rest still load. The description covers the two time values and
 * four of the ranges, leaving out those without a positive value.
 */
#include "simulation/s_difficulty_data.h"

#include <nlohmann/json.hpp>

#include "engine/json_read.h"
#include "engine/text/format.h"
#include "engine/text/utf16.h"
#include "framework/localization_table.h"
#include "framework/settings_manager.h"

namespace {

// Label keys of the description lines, in the order they are shown.
constexpr std::u16string_view kTimeOffsetLabel = u"difficulty_time_offset";
constexpr std::u16string_view kTimeLimitLabel = u"difficulty_time_limit";
constexpr std::u16string_view kSupplyALabel = u"difficulty_supply_a";
constexpr std::u16string_view kSupplyBLabel = u"difficulty_supply_b";
constexpr std::u16string_view kItemsLabel = u"difficulty_items";
constexpr std::u16string_view kCharactersLabel = u"difficulty_characters";
constexpr std::u16string_view kLineSeparator = u"\n";

// Without a settings manager the key itself stands in for the text, so a description can still be
// built.
std::u16string Label(std::u16string_view key) {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->get_Localization().GetText(key) : std::u16string(key);
}

void AddRangeLine(std::u16string& out, std::u16string_view label, const IntRange& range) {
  // One positive bound is enough for a line: 0 to 2 is shown, 0 to 0 is not.
  if (range.get_Min() <= 0 && range.get_Max() <= 0) return;
  std::u16string minText, separator, maxText;
  range.GetTexts(minText, separator, maxText);
  out += engine::FormatOrRaw(Label(label), minText, separator, maxText);
  out += kLineSeparator;
}

IntRange ReadRange(const nlohmann::json& json, const char* key) {
  auto it = json.find(key);
  int min = 0, max = 0;
  // The checks run from left to right, so the elements are touched only once the value is known to
  // be an array of two. [2, 5] gives the range 2 to 5; [2] or [2, "x"] gives the default range,
  // never a half-read one. The order of the bounds is not checked here.
  if (it == json.end() || !it->is_array() || it->size() != 2 || !engine::ReadInt((*it)[0], min) ||
      !engine::ReadInt((*it)[1], max))
    return IntRange();
  return IntRange(min, max);
}

std::vector<std::u16string> ReadTexts(const nlohmann::json& json, const char* key) {
  std::vector<std::u16string> out;
  if (auto it = json.find(key); it != json.end() && it->is_array())
    for (const auto& t : *it)
      if (t.is_string()) out.push_back(engine::ToUtf16(t.get<std::string>()));
  return out;
}

}  // namespace

// Every line ends with the separator, the last one included. A record with just a time limit of 60
// gives one line and a trailing line break; a record of zeros gives an empty text.
std::u16string SDifficultyData::GetDescription() const {
  std::u16string out;
  if (_timeOffset >= 1) out += engine::FormatOrRaw(Label(kTimeOffsetLabel), _timeOffset) + std::u16string(kLineSeparator);
  if (_timeLimit >= 1) out += engine::FormatOrRaw(Label(kTimeLimitLabel), _timeLimit) + std::u16string(kLineSeparator);
  AddRangeLine(out, kSupplyALabel, _supplyAUnits);
  AddRangeLine(out, kSupplyBLabel, _supplyBUnits);
  AddRangeLine(out, kItemsLabel, _randomItemCount);
  AddRangeLine(out, kCharactersLabel, _extraCharacterCount);
  return out;
}

// Meant for a fresh record. On a second read, integers and switches without a key keep their
// earlier values, ranges and text lists are replaced, and character records are added to those
// already there.
void SDifficultyData::ReadJson(const nlohmann::json& json) {
  if (!json.is_object()) return;
  auto integer = [&](const char* key, int& out) {
    if (auto it = json.find(key); it != json.end()) engine::ReadInt(*it, out);
  };
  auto boolean = [&](const char* key, bool& out) {
    if (auto it = json.find(key); it != json.end() && it->is_boolean()) out = it->get<bool>();
  };
  integer("timeOffset", _timeOffset);
  integer("timeLimit", _timeLimit);
  _randomItemCount = ReadRange(json, "randomItemCount");
  _extraCharacterCount = ReadRange(json, "extraCharacterCount");
  _supplyAUnits = ReadRange(json, "supplyAUnits");
  _supplyBUnits = ReadRange(json, "supplyBUnits");
  _bonusItemCount = ReadRange(json, "bonusItemCount");
  _recentChance = ReadRange(json, "recentChance");
  _laterChance = ReadRange(json, "laterChance");
  _chanceStep = ReadRange(json, "chanceStep");
  _itemChance = ReadRange(json, "itemChance");
  integer("startDay", _startDay);
  _exactItemsCollected = ReadTexts(json, "exactItemsCollected");
  _shownObjects = ReadTexts(json, "shownObjects");
  _reservedList = ReadTexts(json, "reservedList");
  boolean("disableSwitchA", _disableSwitchA);
  boolean("disableSwitchB", _disableSwitchB);
  if (auto it = json.find("characterRecords"); it != json.end() && it->is_array()) {
    for (const auto& r : *it) {
      // The key must be tested before it is indexed: on a constant JSON object, operator[] with a
      // missing key is undefined behaviour. The stats below keep the same order.
      if (!r.is_object() || !r.contains("name") || !r["name"].is_string()) continue;
      CharacterStats record(engine::ToUtf16(r["name"].get<std::string>()), false, true, true);
      // A stat that is absent or does not read as an integer leaves the value the constructor
      // gave.
      if (int v = 0; r.contains("statA") && engine::ReadInt(r["statA"], v)) record.set_StatA(v);
      if (int v = 0; r.contains("statB") && engine::ReadInt(r["statB"], v)) record.set_StatB(v);
      if (int v = 0; r.contains("statC") && engine::ReadInt(r["statC"], v)) record.set_StatC(v);
      if (int v = 0; r.contains("statD") && engine::ReadInt(r["statD"], v)) record.set_StatD(v);
      _characterRecords.push_back(std::move(record));
    }
  }
}

/*
 * Fills a definition from JSON, filters its item lists, draws a random numbered text and saves
 * three of its fields. ReadJson fills the full lists and FilterByCharacter derives the filtered
 * ones from them. WriteSave and ReadSave must keep the same order (title key, description key,
 * mode type), since no field names are written.
 */
#include "framework/game_definition.h"

#include <nlohmann/json.hpp>

#include "engine/json_read.h"
#include "engine/random.h"
#include "engine/text/format.h"
#include "engine/text/utf16.h"
#include "simulation/simulation_names.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

namespace {
constexpr std::size_t kMaxSavedKey = 256;
}

// An unset filter stays unset in the copy, so the copy's getters return its own full lists, not
// those of the source.
GameDefinition::GameDefinition(const GameDefinition& other) = default;

std::string GameDefinition::FolderForMode(int mode) { return "definitions/mode" + std::to_string(mode); }

std::optional<std::vector<std::shared_ptr<GameDefinition>>> GameDefinition::LoadAllForMode(int mode) {
  // No value means the mode is out of range, which callers can tell apart from a valid mode whose
  // list comes back empty.
  if (mode < kFirstMode || mode > kLastMode) return std::nullopt;
  return engine::Resources::LoadAll<GameDefinition>(FolderForMode(mode));
}

void GameDefinition::FilterByCharacter(int characterNumber) {
  auto filter = [&](const Items& from) {
    Items out;
    // Plain items (character 0) always stay, whatever number is asked for.
    for (const auto& item : from)
      if (item != nullptr && (item->get_CharacterNumber() == 0 || item->get_CharacterNumber() != characterNumber))
        out.push_back(item);
    return out;
  };
  // Both start from the full lists, so a second call with another number replaces the earlier
  // result instead of narrowing it. Null entries are dropped.
  filteredA_ = filter(itemsA_);
  filteredB_ = filter(itemsB_);
}

std::optional<std::u16string> GameDefinition::GetRandomNumberText() const {
  if (numberFormat_.empty() || numberMin_ >= numberMax_) return std::nullopt;
  // The upper bound is exclusive, hence the + 1: a range of 1 to 3 calls Range(1, 4) and can give
  // 1, 2 or 3. The default range of 1 to 1 never gets here.
  const int n = engine::Random::Range(numberMin_, numberMax_ + 1);
  engine::FormatResult result = engine::Format(numberFormat_, n);
  if (!result.ok()) return std::nullopt;
  return result.text;
}

void GameDefinition::WriteSave(engine::BinaryWriter& writer) const {
  writer.WriteText(titleKey_);
  writer.WriteText(descriptionKey_);
  writer.WriteInt32(modeType_);
}

bool GameDefinition::ReadSave(engine::BinaryReader& reader) {
  auto title = reader.ReadText(kMaxSavedKey);
  auto description = reader.ReadText(kMaxSavedKey);
  auto mode = reader.ReadInt32();
  // Nothing is assigned until all three reads have succeeded, so a failed read leaves the
  // definition as it was.
  if (!title || !description || !mode) return false;
  titleKey_ = *title;
  descriptionKey_ = *description;
  modeType_ = *mode;
  return true;
}

bool GameDefinition::ReadJson(const nlohmann::json& data, std::string& error) {
  if (!data.is_object()) {
    error = "a game definition is a JSON object";
    return false;
  }
  // Absent keys and values that are not strings leave the field at its current value.
  auto text = [&](const char* key, std::u16string& out) {
    if (auto it = data.find(key); it != data.end() && it->is_string()) out = engine::ToUtf16(it->get<std::string>());
  };
  auto integer = [&](const char* key, int& out) {
    if (auto it = data.find(key); it != data.end()) engine::ReadInt(*it, out);
  };
  auto texts = [&](const char* key, std::vector<std::u16string>& out) {
    // Appends to the list without clearing it, and skips elements that are not strings.
    if (auto it = data.find(key); it != data.end() && it->is_array())
      for (const auto& t : *it)
        if (t.is_string()) out.push_back(engine::ToUtf16(t.get<std::string>()));
  };
  const ItemCatalogue::Items* known = nullptr;
  auto items = [&](const char* key, Items& out) {
    if (auto it = data.find(key); it != data.end() && it->is_array()) {
      // Items are named by id; the file names need not match.
      if (known == nullptr) known = &ItemCatalogue::LoadTemplates();
      for (const auto& id : *it) {
        if (!id.is_string()) continue;
        const std::u16string wanted = engine::ToUtf16(id.get<std::string>());
        engine::Ref<ItemData> item;
        // The loop runs to the end, so if two templates share an id the later one is taken.
        for (const auto& k : *known)
          if (k.get() != nullptr && k->get_Id() == wanted) item = k;
        if (item.get() == nullptr) {
          error = "unknown item " + id.get<std::string>();
          return false;
        }
        out.push_back(std::move(item));
      }
    }
    return true;
  };
  if (auto it = data.find("listed"); it != data.end() && it->is_boolean()) listed_ = it->get<bool>();
  integer("minVersion", minVersion_);
  text("titleKey", titleKey_);
  text("descriptionKey", descriptionKey_);
  text("thirdKey", thirdKey_);
  text("unlockId", unlockId_);
  text("achievementId", achievementId_);
  text("recordName", recordName_);
  integer("modeType", modeType_);
  integer("clockOffset", clockOffset_);
  integer("clockDuration", clockDuration_);
  integer("clockMarkA", clockMarkA_);
  integer("clockMarkB", clockMarkB_);
  text("numberFormat", numberFormat_);
  integer("numberMin", numberMin_);
  integer("numberMax", numberMax_);
  texts("objectsA", objectsA_);
  texts("objectsB", objectsB_);
  texts("infoKeys", infoKeys_);
  // An unknown id stops the read here, with the fields above already set and the difficulties not
  // yet read.
  if (!items("itemsA", itemsA_) || !items("itemsB", itemsB_)) return false;
  if (auto it = data.find("difficulties"); it != data.end()) difficulties_.ReadJson(*it);
  return true;
}

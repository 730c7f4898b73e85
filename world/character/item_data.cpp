#include "world/character/item_data.h"

#include <nlohmann/json.hpp>

#include "engine/text/utf16.h"

ItemData::ItemData(std::u16string_view id, std::u16string_view displayName, bool pickable, int characterNumber,
                   std::u16string_view usedObjectName)
    : id_(id), displayName_(displayName), usedObjectName_(usedObjectName), pickable_(pickable),
      characterNumber_(characterNumber) {
  set_name(engine::ToUtf8(id_));
}

bool ItemData::ReadJson(const nlohmann::json& data, std::string& error) {
  if (!data.is_object() || !data.contains("id") || !data["id"].is_string()) {
    error = "an item needs a text id";
    return false;
  }
  id_ = engine::ToUtf16(data["id"].get<std::string>());
  displayName_ = id_;
  if (auto it = data.find("name"); it != data.end() && it->is_string()) displayName_ = engine::ToUtf16(it->get<std::string>());
  if (auto it = data.find("usedObject"); it != data.end() && it->is_string())
    usedObjectName_ = engine::ToUtf16(it->get<std::string>());
  if (auto it = data.find("pickable"); it != data.end() && it->is_boolean()) pickable_ = it->get<bool>();
  if (auto it = data.find("character"); it != data.end() && it->is_number_integer()) characterNumber_ = it->get<int>();
  return true;
}

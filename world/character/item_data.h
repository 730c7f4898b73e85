#pragma once
// One item definition of the shelter: its id (the text under which the progress store
// lists the item, characters carry it and the save names it), its display name, the
// name of its used-state scene object, whether it can be drawn into a random kit, and
// the family character it stands for (0 for a plain item).

#include <string>
#include <string_view>

#include "engine/resources.h"

class ItemData : public engine::ScriptableObject {
 public:
  ItemData() = default;
  ItemData(std::u16string_view id, std::u16string_view displayName, bool pickable = true, int characterNumber = 0,
           std::u16string_view usedObjectName = {});

  const std::u16string& get_Id() const { return id_; }
  const std::u16string& get_Name() const { return displayName_; }
  const std::u16string& get_UsedObjectName() const { return usedObjectName_; }
  bool get_IsPickable() const { return pickable_; }
  int get_CharacterNumber() const { return characterNumber_; }

  // {"id", "name", "usedObject", "pickable", "character"}; an item without an id is rejected.
  bool ReadJson(const nlohmann::json& data, std::string& error) override;

 private:
  std::u16string id_;
  std::u16string displayName_;
  std::u16string usedObjectName_;
  bool pickable_ = false;
  int characterNumber_ = 0;
};

#pragma once
// An item of the game. Each definition lives on a template object that the catalogue
// makes from the item files and keeps for the whole run (the progress store, the
// characters and the save name items by its id); the collectable objects of the house
// carry a copy of the component with their own highlight and animation trigger state.
//
// Names: get_Id is the identifier (the design's ItemDefinition.get_Name), get_Name the
// item's name, which is also the sprite its hand slots show.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/behaviour.h"
#include "engine/ref.h"

class Highlighter;
class PlayerController;

class ItemData : public engine::Behaviour {
 public:
  ItemData() = default;
  ItemData(std::u16string_view id, std::u16string_view displayName, bool pickable = true, int characterNumber = 0,
           std::u16string_view usedObjectName = {});
  ItemData(const ItemData&) = default;

  // The item files' reader: {"id", "name", "usedObject", "pickable", "character",
  // "displayNameKey", "messageKey", "size", "flag", "placement", "triggerCooldown"}; an
  // item without an id is rejected.
  bool ReadJson(const nlohmann::json& data, std::string& error);

  const std::u16string& get_Id() const { return id_; }
  const std::u16string& get_Name() const { return displayName_; }
  // The item's icon in the atlases (the HUD's hand slots, the journal, the menu's
  // records): "item_" and the id in lower case, spaces as underscores.
  static constexpr std::u16string_view kIconPrefix = u"item_";
  static std::u16string IconName(std::u16string_view id);
  std::u16string get_IconName() const { return IconName(id_); }
  // The item's mesh among the shipped meshes (its look in the house) goes by the icon's
  // name, so the art of both follows the item files alike.
  std::string get_MeshName() const;
  const std::u16string& get_UsedObjectName() const { return usedObjectName_; }
  int get_CharacterNumber() const { return characterNumber_; }
  const std::u16string& get_DisplayNameKey() const { return displayNameKey_; }
  const std::u16string& get_MessageKey() const { return messageKey_; }
  int get_Size() const { return size_; }
  bool get_Flag() const { return flag_; }
  int get_Placement() const { return placement_; }
  bool get_HasPlacement() const { return placement_ != 0; }
  bool get_IsPickable() const { return pickable_; }
  void set_IsPickable(bool value) { pickable_ = value; }
  float get_TriggerCooldown() const { return triggerCooldown_; }

  // The shown name: the display-name key looked up in the current language (the key
  // itself when there is no text).
  std::u16string GetLocalizedName() const;

  // Scene side: the highlight, built at start from the item's highlighters.
  void Start() override;
  void SetIdleHighlight(bool on, bool remember);
  void SetTargetHighlight(bool on);
  void ReapplyIdleHighlight() { SetIdleHighlight(idleHighlightOn_, true); }
  void ShowHighlight();
  void HideHighlight();
  bool get_IdleHighlightOn() const { return idleHighlightOn_; }
  bool get_HighlightShown() const { return highlightShown_; }
  std::vector<Highlighter*> get_Highlighters() const;

  // The item's own animation trigger, at most once per cooldown.
  void PlayTrigger();
  void DelayTrigger();
  float get_NextTriggerTime() const { return nextTriggerTime_; }
  // Animation events of the item's clips.
  void PlaySound(std::u16string_view soundName);

  // Scene data.
  void set_Size(int value) { size_ = value; }
  void set_Placement(int value) { placement_ = value; }
  void set_DisplayNameKey(std::u16string value) { displayNameKey_ = std::move(value); }
  void set_MessageKey(std::u16string value) { messageKey_ = std::move(value); }
  void set_TriggerCooldown(float value) { triggerCooldown_ = value; }
  void set_Highlighters(std::vector<Highlighter*> highlighters);

  // The animator parameter PlayTrigger fires.
  static constexpr const char* kTriggerParameter = "Use";

 private:
  static PlayerController* FindController();

  std::u16string displayNameKey_;
  std::u16string displayName_;
  std::u16string id_;
  std::u16string messageKey_;
  std::u16string usedObjectName_;
  int size_ = 1;
  bool flag_ = false;
  int placement_ = 0;
  bool pickable_ = true;
  float triggerCooldown_ = 0.0f;
  int characterNumber_ = 0;
  std::vector<engine::Ref<Highlighter>> highlighters_;
  float nextTriggerTime_ = 0.0f;
  bool idleHighlightOn_ = false;
  bool highlightShown_ = false;
};

#pragma once
// A button of the journal's event card offering one requested item (or a supply) of
// the group: a tap offers it, reserving a supply in today's rations, and a second tap
// takes the offer back.
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "simulation/character_bound_behaviour.h"

class ItemData;
class dfSprite;

class EventItemChoice : public CharacterBoundBehaviour {
 public:
  // Offers the item, or takes the offer back; the new selected state. A blocked item
  // ignores the tap and answers false.
  bool Toggle();
  // Whether the item can not be offered now.
  bool IsBlocked() const;
  void Reset();
  // The icon sprite on the same object.
  dfSprite* FindSprite();
  // Also how the journal's card clears a choice: deselected, inactive look, no sound.
  void Invalidate() override { CharacterBoundBehaviour::Invalidate(); }

  const std::u16string& get_ItemName() const { return itemName_; }
  void set_ItemName(std::u16string_view name) { itemName_.assign(name.begin(), name.end()); }
  ItemData* get_Item() const { return item_; }
  void set_Item(ItemData* item) { item_ = item; }

  void Start() override;

 private:
  engine::Ref<dfSprite> sprite_;
  std::u16string itemName_;
  // Lent by the progress store for the length of the scene.
  ItemData* item_ = nullptr;
};

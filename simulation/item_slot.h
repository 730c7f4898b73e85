#pragma once
// One item a character takes along when it leaves the shelter, picked from what the
// player holds. The journal keeps the slots in order; the first one is the main slot,
// and only the slot-unlocking item in it opens the others.
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "simulation/character_bound_behaviour.h"

class ItemData;

class ItemSlot : public CharacterBoundBehaviour {
 public:
  static constexpr std::u16string_view kEmptyText = u"-";
  static constexpr std::u16string_view kChangeSound = u"slot_change";

  void Start() override;
  // Locks and empties the slot, then shows it as the base does.
  void Invalidate() override;
  void ExtraHook() override {}

  void Clear();
  // The character toggles' name for Clear.
  void Reset() { Clear(); }
  // Moves to the next held item no other slot shows, after the last one to empty;
  // false while locked, else the cached state.
  bool SelectNext();
  std::u16string get_DisplayText() const;

  const std::u16string& get_ItemName() const { return itemName_; }
  void set_ItemName(std::u16string_view name) { itemName_.assign(name.begin(), name.end()); }
  ItemData* get_Item() const;
  void set_Item(ItemData* item);
  bool get_Locked() const { return locked_; }
  void set_Locked(bool value) { locked_ = value; }
  // Stored for the character toggles (0 the main slot's look, 1 the others').
  int get_Mode() const { return mode_; }
  void set_Mode(int mode) { mode_ = mode; }

 private:
  std::u16string itemName_;
  engine::Ref<ItemData> item_;
  bool locked_ = true;
  int mode_ = 0;
};

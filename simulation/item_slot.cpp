/*
 * Lets the player step one item slot through the held items in catalogue order, with an empty
 * state between the last item and the first. The slot keeps both the item and its name: the name
 * marks the place in the catalogue and is what other slots compare against to avoid showing an
 * item twice. A change in the first slot also locks or opens the slots after it.
 */
#include "simulation/item_slot.h"

#include "framework/profile_store.h"
#include "framework/scene_utils.h"
#include "screens/journal/journal_view.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"
#include "simulation/supplies_manager.h"
#include "world/character/item_catalogue.h"
#include "world/character/item_data.h"

void ItemSlot::Start() {
  // A slot exists without a character too.
  set_RemoveWhenUnbound(false);
  CharacterBoundBehaviour::Start();
}

void ItemSlot::Invalidate() {
  locked_ = true;
  Clear();
  CharacterBoundBehaviour::Invalidate();
}

ItemData* ItemSlot::get_Item() const { return item_.get(); }
// Leaves the name alone. SelectNext finds its place by name, so a caller that sets an item must
// set the matching name too.
void ItemSlot::set_Item(ItemData* item) { item_ = item; }

void ItemSlot::Clear() {
  item_.reset();
  itemName_.clear();
}

std::u16string ItemSlot::get_DisplayText() const {
  if (const ItemData* item = item_.get()) return item->get_Name();
  return std::u16string(kEmptyText);
}

bool ItemSlot::SelectNext() {
  if (locked_) return false;
  SessionManager* session = get_Session();
  if (session == nullptr) return state_;
  ItemCatalogue* catalogue = session->get_ObjectRegistry();
  ProfileStore* profile = session->get_Profile();
  const auto& slots = session->get_Presenter()->get_CharacterSlots();
  SuppliesManager& supplies = session->get_Supplies();
  ItemData* before = item_.get();
  // An empty slot takes the first item that fits; a filled one must first pass its current entry.
  bool searching = before == nullptr;
  const auto shownElsewhere = [&](std::u16string_view name) {
    for (const auto& ref : slots) {
      const ItemSlot* other = ref.get();
      if (other != nullptr && other != this && other->itemName_ == name) return true;
    }
    return false;
  };
  if (catalogue != nullptr && profile != nullptr) {
    const auto& items = catalogue->get_Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const ItemData* entry = items[i].get();
      const std::u16string id = entry != nullptr ? entry->get_Id() : std::u16string();
      if (!searching) {
        searching = id == itemName_;
      } else if (!id.empty() && profile->HasItem(id, false) && !shownElsewhere(id)) {
        itemName_ = id;
        item_ = profile->GetItemDefinition(id);
        supplies.set_SpecialItemClaimed(id == sim_names::kSpecialSupplyItemName);
        break;
      }
      // Reached on the last entry when no item was picked, also when that entry is the current one
      // or the current name is not in the catalogue.
      if (i + 1 == items.size()) {
        Clear();
        supplies.set_SpecialItemClaimed(false);
      }
    }
  }
  if (!slots.empty() && slots.front().get() == this) {
    const bool unlocked = itemName_ == sim_names::kSlotUnlockItemName;
    for (std::size_t i = 1; i < slots.size(); ++i) {
      ItemSlot* other = slots[i].get();
      if (other == nullptr) continue;
      other->locked_ = !unlocked;
      // A locked slot must not keep an item, or its name would still block that item in the other
      // slots.
      if (!unlocked) other->Clear();
    }
  }
  if (item_.get() != before) SceneUtils::PlaySoundByName(kChangeSound, false, nullptr, 0.0f);
  return state_;
}

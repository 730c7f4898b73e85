#include "world/character/item_catalogue.h"

#include "engine/game_object.h"
#include "engine/random.h"
#include "framework/profile_store.h"
#include "simulation/session_manager.h"
#include "simulation/simulation_names.h"

void ItemCatalogue::LoadItems() { items_ = engine::Resources::LoadAll<ItemData>(sim_names::kItemsFolder); }

ItemData* ItemCatalogue::FindByName(std::u16string_view id) const {
  for (const auto& item : items_)
    if (item != nullptr && item->get_Id() == id) return item.get();
  return nullptr;
}

ItemData* ItemCatalogue::GrantRandomMissingItem(bool recordGained, bool includeCarried) {
  ProfileStore* profile = ProfileStore::Instance();
  const int count = static_cast<int>(items_.size());
  if (profile == nullptr || count == 0) return nullptr;
  int index = engine::Random::Range(0, count);
  for (int tried = 0; tried < count; ++tried, index = (index + 1) % count) {
    ItemData* item = items_[static_cast<std::size_t>(index)].get();
    if (item == nullptr || profile->HasItem(item->get_Id(), includeCarried)) continue;
    profile->AddItem(item->get_Id(), 1, false);
    if (recordGained)
      if (SessionManager* session = profile->get_Session()) session->get_Events().AddPendingItem(item);
    return item;
  }
  return nullptr;
}

engine::GameObject* ItemCatalogue::PickRandom(const std::vector<engine::Ref<engine::GameObject>>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))].get();
}

/*
 * Keeps item references in arrival order and skips no duplicates; lookups compare ids and pass
 * over destroyed items.
 */
#include "world/character/name_registry.h"

#include "engine/object.h"
#include "world/character/item_data.h"

void NameRegistry::AddRange(const std::vector<ItemData*>& list) {
  for (ItemData* item : list) items_.emplace_back(item);
}

void NameRegistry::AddByName(std::u16string_view name) {
  // Returns at the first match, so one call adds at most one entry.
  for (ItemData* item : engine::Object::FindObjectsOfType<ItemData>()) {
    if (item->get_Id() == name) {
      items_.emplace_back(item);
      return;
    }
  }
}

bool NameRegistry::Contains(std::u16string_view name) const {
  for (const auto& item : items_)
    if (item.get() != nullptr && item->get_Id() == name) return true;
  return false;
}

std::vector<ItemData*> NameRegistry::ToArray() const {
  std::vector<ItemData*> copy;
  copy.reserve(items_.size());
  for (const auto& item : items_) copy.push_back(item.get());
  return copy;
}

void NameRegistry::TrimTo(int count) {
  // A negative count empties the list too. With 5 entries, 3 keeps the first three and 7 changes
  // nothing.
  if (count <= 0) {
    items_.clear();
  } else if (static_cast<int>(items_.size()) > count) {
    items_.resize(static_cast<std::size_t>(count));
  }
}

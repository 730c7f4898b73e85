#pragma once
// The shelter's item catalogue: every item definition in a fixed order, found by id,
// and the random grant of an item the group does not have yet.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "world/character/item_data.h"

namespace engine {
class GameObject;
}
class SessionManager;

class ItemCatalogue : public engine::Behaviour {
 public:
  // Entries are shared assets; pointers handed out stay valid while the catalogue lives.
  const std::vector<std::shared_ptr<ItemData>>& get_Items() const { return items_; }
  void set_Items(std::vector<std::shared_ptr<ItemData>> items) { items_ = std::move(items); }
  // Loads every item definition of the items folder, in path order.
  void LoadItems();

  ItemData* FindByName(std::u16string_view id) const;
  // Adds an item the group neither holds (nor, with includeCarried, carries) to the
  // progress store, starting the search at a random entry; null when all are held.
  ItemData* GrantRandomMissingItem(bool recordGained, bool includeCarried);

  // Scene objects the supplies' day-end events may show.
  void set_FirstList(std::vector<engine::Ref<engine::GameObject>> v) { firstList_ = std::move(v); }
  void set_SecondList(std::vector<engine::Ref<engine::GameObject>> v) { secondList_ = std::move(v); }
  engine::GameObject* PickRandomFromFirst() const { return PickRandom(firstList_); }
  engine::GameObject* PickRandomFromSecond() const { return PickRandom(secondList_); }

 private:
  static engine::GameObject* PickRandom(const std::vector<engine::Ref<engine::GameObject>>& list);

  std::vector<std::shared_ptr<ItemData>> items_;
  std::vector<engine::Ref<engine::GameObject>> firstList_;
  std::vector<engine::Ref<engine::GameObject>> secondList_;
};

#pragma once
// The items delivered in the level, in order of arrival (an item may come twice),
// compared by their id.
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"

class ItemData;

class NameRegistry : public engine::Behaviour {
 public:
  void AddRange(const std::vector<ItemData*>& list);
  // The first item of an active object whose id is `name`; nothing when none.
  void AddByName(std::u16string_view name);
  bool Contains(std::u16string_view name) const;
  int get_Count() const { return static_cast<int>(items_.size()); }
  // The entries in order; a destroyed item reads as null.
  std::vector<ItemData*> ToArray() const;
  // 0 empties it; otherwise keeps the first `count` entries.
  void TrimTo(int count);

 private:
  std::vector<engine::Ref<ItemData>> items_;
};

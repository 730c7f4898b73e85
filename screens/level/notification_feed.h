#pragma once
// A strip of item icons: rows are added as items become relevant, removed when they stop
// mattering, and laid out centred on the strip (squeezed past fifteen rows).
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "screens/level/notification_row.h"

class NotificationFeed : public engine::Behaviour {
 public:
  void SetVisible(bool visible);
  void Add(ItemData* item, bool playIntro, bool relayout);
  // Removes the first row showing the item (at once, or through its outro).
  void Remove(ItemData* item, bool animated, bool relayout);
  void Relayout(bool animated);

  const std::vector<engine::Ref<NotificationRow>>& rows() const { return rows_; }
  // Scene data: a row on a prefab object, copied for every added item.
  void set_RowPrefab(NotificationRow* value) { rowPrefab_ = value; }

 private:
  std::vector<engine::Ref<NotificationRow>> rows_;
  engine::Ref<NotificationRow> rowPrefab_;
};

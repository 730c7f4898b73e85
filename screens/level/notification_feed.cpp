/*
 * Keeps the list of item rows in step with their objects: adding copies the prefab's object and
 * sets its row up, removing takes the row out of the list before it disappears. Callers changing
 * several items can pass relayout as false and lay out once at the end.
 */
#include "screens/level/notification_feed.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/transform.h"

void NotificationFeed::SetVisible(bool visible) { gameObject()->SetActive(visible); }

void NotificationFeed::Add(ItemData* item, bool playIntro, bool relayout) {
  engine::GameObject* copy = engine::Object::Instantiate(*rowPrefab_->gameObject());
  auto* row = copy->GetComponent<NotificationRow>();
  row->Setup(item, transform(), playIntro);
  rows_.emplace_back(row);
  if (relayout) Relayout(true);
}

void NotificationFeed::Remove(ItemData* item, bool animated, bool relayout) {
  const auto found =
      std::find_if(rows_.begin(), rows_.end(), [item](const engine::Ref<NotificationRow>& row) {
        return row && row->get_Item() == item;
      });
  if (found != rows_.end()) {
    // Copied because erasing invalidates the iterator. The row leaves the list even when its outro
    // still has to play, so the remaining rows close up meanwhile.
    const engine::Ref<NotificationRow> row = *found;
    rows_.erase(found);
    if (animated) {
      row->PlayOutro();
    } else {
      engine::Object::DestroyImmediate(row->gameObject());
    }
  }
  if (relayout) Relayout(true);
}

void NotificationFeed::Relayout(bool animated) {
  // Rows destroyed from outside leave the layout.
  std::erase_if(rows_, [](const engine::Ref<NotificationRow>& row) { return !row; });
  const int count = static_cast<int>(rows_.size());
  // Counted after the pruning, so the slots run from 0 without gaps.
  for (int i = 0; i < count; ++i) rows_[static_cast<std::size_t>(i)]->MoveToSlot(count, i, animated);
}

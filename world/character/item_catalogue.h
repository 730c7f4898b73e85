#pragma once
// The game's item catalogue, a plain record held by the survival session: every item
// definition in a fixed order (the template components), found by id, the random grant
// of an item the group does not have yet, two pools of scene objects drawn at random,
// and two count thresholds the session chooses its texts with.
//
// Item definitions are ItemData components on template objects: the item files are read
// once per run into inactive objects kept across scenes (LoadTemplates), so every part
// of the game that names an item holds the same component.

#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"
#include "world/character/item_data.h"

namespace engine {
class GameObject;
}
class SessionManager;

class ItemCatalogue {
 public:
  ItemCatalogue() = default;
  // A copy looks its session up again.
  ItemCatalogue(const ItemCatalogue& other);
  ItemCatalogue& operator=(const ItemCatalogue& other);
  ~ItemCatalogue();

  using Items = std::vector<engine::Ref<ItemData>>;

  // The items of the items folder, in path order, read into template objects on first
  // use; read again when a template has gone (a new player) or when none could be read
  // (an error in the log each time).
  static const Items& LoadTemplates();
  // A template item of the given fields under the templates' holder (also for items
  // that come from no file).
  static ItemData* CreateTemplate(std::u16string_view id, std::u16string_view displayName, bool pickable = true,
                                  int characterNumber = 0, std::u16string_view usedObjectName = {});

  const Items& get_Items() const { return items_; }
  void set_Items(Items items) { items_ = std::move(items); }
  // Takes the templates of the items folder.
  void LoadItems();

  ItemData* FindByName(std::u16string_view id) const;
  // Adds an item the group neither holds (nor, with includeCarried, carries) to the
  // progress store, starting the search at a random entry; null when all are held or
  // the catalogue is empty.
  ItemData* GrantRandomMissingItem(bool recordGained, bool includeCarried);

  // Scene objects the supplies' day-end events may show.
  void set_FirstList(std::vector<engine::Ref<engine::GameObject>> v) { firstList_ = std::move(v); }
  void set_SecondList(std::vector<engine::Ref<engine::GameObject>> v) { secondList_ = std::move(v); }
  engine::GameObject* PickRandomFromFirst() const { return PickRandom(firstList_); }
  engine::GameObject* PickRandomFromSecond() const { return PickRandom(secondList_); }

  // The session's text thresholds: a count above the upper one, at most the lower one,
  // or in between.
  int get_Int40() const { return upperThreshold_; }
  int get_Int44() const { return lowerThreshold_; }

  // The session, looked up once; the first lookup subscribes OnSessionReleased to the
  // session's release (its 36th event), which clears the cache.
  SessionManager* get_SessionManager();
  void OnSessionReleased();

 private:
  static engine::GameObject* PickRandom(const std::vector<engine::Ref<engine::GameObject>>& list);

  Items items_;
  std::vector<engine::Ref<engine::GameObject>> firstList_;
  std::vector<engine::Ref<engine::GameObject>> secondList_;
  int upperThreshold_ = 15;
  int lowerThreshold_ = 8;
  engine::Ref<SessionManager> session_;
  engine::Event<>::Token releasedToken_ = 0;
};

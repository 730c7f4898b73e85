#pragma once
// The level's central manager. This first share holds what the collection phase calls:
// the drop-zone and release events, the wanted-item list, and the cached lookups of the
// drop-off marker, the delivered-item registry and the scene links.
#include <functional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "framework/service_locator.h"

class ItemData;
class NameRegistry;
class SceneLinks;
class TintedMarker;

class GameManager : public engine::Behaviour, public ILocatable {
 public:
  using Callback = engine::Event<>;

  ~GameManager() override;
  void OnLocated(std::function<void()> unregister) override { unregister_ = std::move(unregister); }
  void OnDestroy() override;

  // [SECTION] Collection phase
  // The drop-zone-entered event (its subscribers are the manager's callbacks).
  void add_Event11(std::function<void()> callback, engine::Object* owner = nullptr);
  Callback& get_DropZoneEntered() { return dropZoneEntered_; }
  Callback& get_DropZoneLeft() { return dropZoneLeft_; }
  // The release event, raised when the manager goes away.
  void add_Event17(std::function<void()> handler, engine::Object* owner = nullptr);
  Callback& get_Released() { return released_; }
  void RaiseEvent15Or16(bool entered);

  // Crosses the first wanted item with the item's id off the list and remembers it.
  void RemoveNamedObject(const ItemData* item);
  void set_WantedItems(std::vector<ItemData*> items);
  std::vector<ItemData*> get_WantedItems() const;
  ItemData* get_LastItemFound() const;

  // True while the linked panel holds input; false without one.
  bool IsLinkedPanelFlagSet() const;
  void set_LinkedPanel(engine::Behaviour* panel) { linkedPanel_ = panel; }

  // The drop-off marker of the controller-tagged object, cached.
  TintedMarker* get_TaggedController();
  // The level's delivered-item registry, cached.
  NameRegistry* get_NameRegistry();
  // The scene links on the character, cached; a fresh find subscribes ClearSceneLinks
  // to their triggered event.
  SceneLinks* get_SceneLinks();
  void ClearSceneLinks() { sceneLinks_ = nullptr; }

 private:
  std::function<void()> unregister_;
  Callback dropZoneEntered_;
  Callback dropZoneLeft_;
  Callback released_;
  std::vector<engine::Ref<ItemData>> wantedItems_;
  engine::Ref<ItemData> lastItemFound_;
  engine::Ref<engine::Behaviour> linkedPanel_;
  engine::Ref<TintedMarker> taggedController_;
  engine::Ref<NameRegistry> nameRegistry_;
  engine::Ref<SceneLinks> sceneLinks_;
  bool releasedRaised_ = false;
};

#pragma once
// The central manager of a level. What exists so far: its lookup through ServiceLocator,
// the plain event the pause menu and the character components listen to (Event17), the
// two methods a leave fade ends in, and what the collection phase calls (the drop-zone
// events, the wanted-item list, the cached lookups of the drop-off marker, the
// delivered-item registry and the scene links).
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

  GameManager();
  ~GameManager() override;

  // [SECTION] events
  // Starts with a shared handler that does nothing, so a raise never finds it empty.
  // Raised by name from the scene, and once when the manager goes away, so holders of
  // the manager let it go.
  engine::Event<>::Token add_Event17(std::function<void()> handler, engine::Object* owner = nullptr);
  template <class T>
  engine::Event<>::Token add_Event17(T* object, void (T::*method)()) {
    return event17_.AddListener(object, method);
  }
  void remove_Event17(engine::Event<>::Token token) { event17_.RemoveListener(token); }
  engine::Event<>& get_Event17() { return event17_; }
  Callback& get_Released() { return event17_; }
  void RaiseEvent17() { event17_.Invoke(); }

  // [SECTION] leaving the level
  // Stops every sound; quits the application when quit is set, else loads the menu
  // through the scene-loading manager.
  static void LeaveLevel(bool quit);
  void QuitGame() { LeaveLevel(true); }
  // Where the pause menu's leave fade ends: back to the menu.
  void LeaveToMenu() { LeaveLevel(false); }

  void OnLocated(std::function<void()> unregister) override { unregister_ = std::move(unregister); }
  void OnDestroy() override;

  // [SECTION] Collection phase
  // The drop-zone-entered event (its subscribers are the manager's callbacks).
  void add_Event11(std::function<void()> callback, engine::Object* owner = nullptr);
  Callback& get_DropZoneEntered() { return dropZoneEntered_; }
  Callback& get_DropZoneLeft() { return dropZoneLeft_; }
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
  static void DoNothing() {}

  engine::Event<> event17_;
  std::function<void()> unregister_;
  Callback dropZoneEntered_;
  Callback dropZoneLeft_;
  std::vector<engine::Ref<ItemData>> wantedItems_;
  engine::Ref<ItemData> lastItemFound_;
  engine::Ref<engine::Behaviour> linkedPanel_;
  engine::Ref<TintedMarker> taggedController_;
  engine::Ref<NameRegistry> nameRegistry_;
  engine::Ref<SceneLinks> sceneLinks_;
  bool releasedRaised_ = false;
};

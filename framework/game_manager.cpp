#include "framework/game_manager.h"

#include "engine/object.h"
#include "framework/scene_utils.h"
#include "world/character/item_data.h"
#include "world/character/name_registry.h"
#include "world/character/scene_links.h"
#include "world/character/tinted_marker.h"

GameManager::~GameManager() {
  if (unregister_) unregister_();
}

void GameManager::OnDestroy() {
  if (releasedRaised_) return;
  releasedRaised_ = true;
  released_.Invoke();
}

void GameManager::add_Event11(std::function<void()> callback, engine::Object* owner) {
  dropZoneEntered_.AddListener(owner, std::move(callback));
}

void GameManager::add_Event17(std::function<void()> handler, engine::Object* owner) {
  released_.AddListener(owner, std::move(handler));
}

void GameManager::RaiseEvent15Or16(bool entered) {
  if (entered) {
    dropZoneEntered_.Invoke();
  } else {
    dropZoneLeft_.Invoke();
  }
}

void GameManager::set_WantedItems(std::vector<ItemData*> items) {
  wantedItems_.clear();
  for (ItemData* item : items) wantedItems_.emplace_back(item);
}

std::vector<ItemData*> GameManager::get_WantedItems() const {
  std::vector<ItemData*> list;
  for (const auto& item : wantedItems_) list.push_back(item.get());
  return list;
}

void GameManager::RemoveNamedObject(const ItemData* item) {
  if (item == nullptr) return;
  for (auto it = wantedItems_.begin(); it != wantedItems_.end(); ++it) {
    if (it->get() != nullptr && (*it)->get_Id() == item->get_Id()) {
      lastItemFound_ = *it;
      wantedItems_.erase(it);
      return;
    }
  }
}

ItemData* GameManager::get_LastItemFound() const { return lastItemFound_.get(); }

bool GameManager::IsLinkedPanelFlagSet() const {
  const engine::Behaviour* panel = linkedPanel_.get();
  return panel != nullptr && panel->isActiveAndEnabled();
}

TintedMarker* GameManager::get_TaggedController() {
  if (taggedController_.get() == nullptr) taggedController_ = SceneUtils::FindTaggedController();
  return taggedController_.get();
}

NameRegistry* GameManager::get_NameRegistry() {
  if (nameRegistry_.get() == nullptr) nameRegistry_ = SceneUtils::FindDeliveredItemRegistry();
  return nameRegistry_.get();
}

SceneLinks* GameManager::get_SceneLinks() {
  if (SceneLinks* cached = sceneLinks_.get()) return cached;
  SceneLinks* found = SceneUtils::FindSceneLinks();
  if (found == nullptr) return nullptr;
  sceneLinks_ = found;
  found->add_Triggered([this] { ClearSceneLinks(); }, this);
  return found;
}

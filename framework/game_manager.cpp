#include "framework/game_manager.h"

#include <string>

#include "engine/application.h"
#include "engine/object.h"
#include "framework/audio_manager.h"
#include "framework/framework_names.h"
#include "framework/scene_loading_manager.h"
#include "framework/scene_utils.h"
#include "world/character/item_data.h"
#include "world/character/name_registry.h"
#include "world/character/scene_links.h"
#include "world/character/tinted_marker.h"

GameManager::GameManager() { event17_.AddListener(&GameManager::DoNothing); }

GameManager::~GameManager() {
  if (unregister_) unregister_();
}

void GameManager::OnDestroy() {
  if (unregister_) {
    unregister_();
    unregister_ = nullptr;
  }
  if (releasedRaised_) return;
  releasedRaised_ = true;
  event17_.Invoke();
}

engine::Event<>::Token GameManager::add_Event17(std::function<void()> handler, engine::Object* owner) {
  if (owner != nullptr) return event17_.AddListener(owner, std::move(handler));
  return event17_.AddListener(std::move(handler));
}

void GameManager::LeaveLevel(bool quit) {
  if (AudioManager* audio = AudioManager::Instance()) audio->StopAll();
  if (quit) {
    engine::Application::Quit();
    return;
  }
  if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) {
    loader->set_SceneName(std::string(framework_names::kMenuSceneName));
    loader->BeginLoad(false);
  }
}

void GameManager::add_Event11(std::function<void()> callback, engine::Object* owner) {
  dropZoneEntered_.AddListener(owner, std::move(callback));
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

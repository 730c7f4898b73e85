#include "screens/level/interactive_object.h"

#include "engine/random.h"
#include "engine/render/camera.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/resolution_manager.h"
#include "framework/scene_utils.h"
#include "framework/service_locator.h"
#include "screens/level/effect_player.h"
#include "screens/level/level_screen_names.h"
#include "ui/controls/binding/df_data_object_proxy.h"
#include "ui/core/df_control.h"
#include "world/character/item_data.h"

namespace {

ItemData* UsableItem(const engine::GameObject* element) {
  if (element == nullptr) return nullptr;
  ItemData* item = element->GetComponent<ItemData>();
  return item != nullptr && element->activeSelf() ? item : nullptr;
}

struct Anchoring {
  dfPivotPoint pivot = dfPivotPoint::MiddleCenter;
  bool setsOffset = false;
  engine::Vector3 offset;
};

// By the aspect class of the current resolution.
Anchoring AnchoringForAspect() {
  auto* resolution = engine::Object::FindObjectOfType<ResolutionManager>();
  if (resolution == nullptr) return {};
  const float aspect = resolution->get_CurrentResolution().get_Aspect();
  if (ResolutionManager::IsAspect16x9(aspect)) return {dfPivotPoint::TopLeft, true, {0.5f, 0.5f, 0.5f}};
  if (ResolutionManager::IsAspect16x10(aspect)) return {dfPivotPoint::TopLeft, true, {0.5f, 1.0f, 1.0f}};
  if (ResolutionManager::IsAspect4x3(aspect) || ResolutionManager::IsAspect5x4(aspect))
    return {dfPivotPoint::TopRight, true, {0.0f, 1.0f, 0.0f}};
  return {};
}

}  // namespace

void InteractiveObject::Start() {
  if (auto* effects = GetComponent<EffectPlayer>()) effects->add_Played(this, &InteractiveObject::OnTriggered);
  if (GameManager* manager = get_GameManager()) manager->RegisterInteractive(this);
}

GameManager* InteractiveObject::get_GameManager() {
  GameManager* cached = gameManager_.get();
  if (cached == nullptr) {
    cached = ServiceLocator::Get<GameManager>();
    gameManager_ = cached;
  }
  return cached;
}

ItemData* InteractiveObject::get_SelectedEntry() const { return selectedEntry_.get(); }

std::u16string InteractiveObject::get_SelectedEntryName() const {
  const ItemData* item = selectedEntry_.get();
  return item != nullptr ? item->get_Name() : std::u16string();
}

void InteractiveObject::SetActivated(bool on, const std::optional<std::u16string>& entryName) {
  if (on) {
    Activate(entryName);
  } else {
    Deactivate();
  }
}

void InteractiveObject::SelectEntry(const std::optional<std::u16string>& entryName) {
  GameManager* manager = get_GameManager();
  if (manager == nullptr) return;
  const auto& table = manager->get_PromptItems();
  if (entryName.has_value()) {
    for (const auto& element : table) {
      engine::GameObject* object = element.get();
      ItemData* item = object != nullptr ? object->GetComponent<ItemData>() : nullptr;
      if (item == nullptr || item->get_Id() != *entryName) continue;
      selectedEntry_ = item;
      manager->AddUnique(item);
      return;
    }
    return;
  }
  if (selectedEntry_.get() != nullptr) return;
  // The draws below end only on an active item not yet prompted: without one there is
  // no selection rather than an endless loop.
  bool anyLeft = false;
  for (const auto& element : table) {
    const ItemData* item = UsableItem(element.get());
    if (item != nullptr && !manager->IsPrompted(item)) {
      anyLeft = true;
      break;
    }
  }
  if (!anyLeft) return;
  const int count = static_cast<int>(table.size());
  for (;;) {
    ItemData* item = nullptr;
    while (item == nullptr) item = UsableItem(table[static_cast<std::size_t>(engine::Random::Range(0, count))].get());
    if (manager->AddUnique(item)) {
      selectedEntry_ = item;
      return;
    }
  }
}

void InteractiveObject::BuildPrompt() {
  engine::GameObject* containerObject = engine::GameObject::Find(kPromptContainerName);
  dfControl* container = containerObject != nullptr ? containerObject->GetComponent<dfControl>() : nullptr;
  engine::GameObject* prefab = promptPrefab_.get();
  if (container == nullptr || prefab == nullptr || prefab->GetComponent<dfControl>() == nullptr) return;
  dfControl* control = container->AddPrefab(*prefab);
  if (control == nullptr) return;
  engine::GameObject* root = control->gameObject();
  dfFollowObject* follow = root->GetComponent<dfFollowObject>();
  prompt_ = follow;

  tweens_.clear();
  hideTween_ = nullptr;
  for (dfPlayableBase* tween : root->GetComponents<dfPlayableBase>()) tweens_.emplace_back(tween);
  for (const auto& tween : tweens_) {
    if (tween->get_TweenName() == kPromptHideTweenName) {
      hideTween_ = tween;
      break;
    }
  }
  if (auto* proxy = root->GetComponent<dfDataObjectProxy>()) proxy->set_Data(this);

  const Anchoring anchoring = AnchoringForAspect();
  container->set_Pivot(anchoring.pivot);
  if (follow != nullptr) {
    follow->anchor = anchoring.pivot;
    if (anchoring.setsOffset) follow->offset = anchoring.offset;
  }
  root->SetActive(true);
  if (follow != nullptr) {
    engine::GameObject* cameraObject = engine::GameObject::FindGameObjectWithTag(kPromptCameraTag);
    follow->mainCamera = cameraObject != nullptr ? cameraObject->GetComponent<engine::Camera>() : nullptr;
    follow->attach = gameObject();
    follow->set_enabled(true);
  }
}

void InteractiveObject::Activate(const std::optional<std::u16string>& entryName) {
  SelectEntry(entryName);
  dfFollowObject* prompt = prompt_.get();
  if (prompt == nullptr || prompt->gameObject() == nullptr) BuildPrompt();
  if (!soundName_.empty()) {
    AudioManager* audio = AudioManager::Instance();
    const SoundEntry* entry = audio != nullptr ? audio->GetSound(soundName_) : nullptr;
    soundSource_ = SceneUtils::PlaySound(entry, true, this, 0.0f);
  }
  StartCoroutine(ShowRoutine());
}

engine::Routine InteractiveObject::ShowRoutine() {
  showing_ = true;
  co_await engine::WaitForSeconds(displayTime_);
  if (!done_) StartCoroutine(HideRoutine());
}

void InteractiveObject::OnTriggered() { StartCoroutine(HideRoutine()); }

engine::Routine InteractiveObject::HideRoutine() {
  done_ = true;
  if (!showing_) co_return;
  showing_ = false;
  if (dfPlayableBase* tween = hideTween_.get()) tween->Play();
  co_await engine::WaitForSeconds(kHideSeconds);
  Deactivate();
}

void InteractiveObject::Deactivate() {
  if (dfFollowObject* prompt = prompt_.get()) {
    prompt->gameObject()->SetActive(false);
    if (auto* control = prompt->GetComponent<dfControl>()) control->set_IsVisible(false);
    prompt->set_enabled(false);
  }
  if (engine::AudioSource* source = soundSource_.get()) {
    if (AudioManager* audio = AudioManager::Instance()) audio->StopSource(source);
  }
}

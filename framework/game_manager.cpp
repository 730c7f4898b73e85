#include "framework/game_manager.h"

#include <ctime>
#include <string>

#include "engine/application.h"
#include "engine/object.h"
#include "engine/player_prefs.h"
#include "engine/text/utf16.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/scene_fade_controller.h"
#include "framework/settings_manager.h"
#include "framework/timestamped_name.h"
#include "screens/level/hud_panel.h"
#include "screens/level/interactive_object.h"
#include "screens/level/pause_menu.h"
#include "world/character/carrier.h"
#include "world/character/player_controller.h"
#include "world/character/player_motor.h"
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

// [SECTION] Scripted first level
namespace {
// The local date and time as text: only the hint key's presence is read.
std::string LocalDateTimeText() { return TimeStamp(LocalTime(std::time(nullptr))); }
}  // namespace

void GameManager::RaiseEvent6Or7(bool on) { (on ? Event6 : Event7).Invoke(); }

void GameManager::RaiseEvent8To11(bool first, bool second, std::u16string text) {
  if (first) {
    if (second) Event8.Invoke();
    Event10.Invoke();
    // After the raise: a handler still reads the page before.
    messageA_ = std::move(text);
    return;
  }
  if (second) Event9.Invoke();
  Event11.Invoke();
}

void GameManager::RaiseEvent13Or14(bool flag, std::u16string text) {
  if (!flag) {
    Event14.Invoke();
    return;
  }
  Event13.Invoke();
  messageB_ = std::move(text);
}

void GameManager::ShowLinkedPanel(bool show) {
  if (!show) {
    if (engine::Behaviour* panel = linkedPanel_.get()) panel->gameObject()->SetActive(false);
    return;
  }
  SceneLinks* links = get_SceneLinks();
  Carrier* carrier = links != nullptr ? links->get_SecondLink() : nullptr;
  if (carrier == nullptr || carrier->get_Int24() || Event12.empty()) return;
  Event12.Invoke();
  carrier->set_Int24(true);
}

std::u16string GameManager::HintKey(int mode) {
  return std::u16string(framework_names::kHintKeyPrefix) + engine::ToUtf16(std::to_string(mode)) +
         std::u16string(SettingsManager::DisplayText);
}

engine::Routine GameManager::HintRoutine(bool force) {
  const ProfileStore* profile = ProfileStore::Instance();
  const GameDefinition* definition = profile != nullptr ? profile->get_GameDefinition() : nullptr;
  const std::u16string key = HintKey(definition != nullptr ? definition->get_ModeType() : 0);
  if (!force && engine::PlayerPrefs::HasKey(key)) co_return;
  // The hint itself (stopping the character while it shows) comes with the HUD.
  engine::PlayerPrefs::SetString(key, engine::ToUtf16(LocalDateTimeText()));
}

void GameManager::StartCollection() {
  SceneUtils::Log("GameManager: collection starts");
  if (AudioManager* audio = AudioManager::Instance()) audio->ResumeMusic();
  collecting_ = true;
  introRunning_ = false;
  if (PlayerController* player = FindPlayer()) {
    if (PlayerMotor* motor = player->get_Motor()) motor->SetMovementFlags(false, true);
    player->SetActionFlags(true, true, true);
  }
  ShowLinkedPanel(true);
  SceneUtils::PlaySoundByName(framework_names::kCollectionStartSound, false, nullptr, 0.0f);
  const ProfileStore* profile = ProfileStore::Instance();
  const GameDefinition* definition = profile != nullptr ? profile->get_GameDefinition() : nullptr;
  if (definition != nullptr && definition->get_ModeType() == 1) return;
  if (TintedMarker* marker = get_TaggedController()) {
    marker->StartPulse();
    marker->Slide(true, 3.0f);
  }
  Event2.Invoke();
}

void GameManager::StartPhaseSequence() {
  SceneUtils::Log("GameManager: the end sequence starts");
  if (PauseMenu* pause = engine::Object::FindObjectOfType<PauseMenu>()) pause->set_CanPause(false);
  collecting_ = false;
}

void GameManager::FadeOut() {
  StartCoroutine(SceneFadeController::FadeRoutine(false, false, false, nullptr, false, nullptr, kScriptedFadeSeconds, 0.0f));
  Event4.Invoke();
}

void GameManager::FadeIn() {
  StartCoroutine(SceneFadeController::FadeRoutine(true, false, false, nullptr, false, nullptr, kScriptedFadeSeconds, 0.0f));
  Event5.Invoke();
}

HudPanel* GameManager::get_Hud() {
  if (hud_.get() == nullptr) hud_ = engine::Object::FindObjectOfType<HudPanel>();
  return hud_.get();
}

void GameManager::RegisterInteractive(InteractiveObject* object) {
  if (object == nullptr) return;
  for (const auto& known : interactiveObjects_)
    if (known.get() == object) return;
  interactiveObjects_.emplace_back(object);
}

ItemData* GameManager::ActivateInteractive(int index, bool on, const std::optional<std::u16string>& target,
                                           float delay) {
  if (index < 0 || index >= static_cast<int>(interactiveObjects_.size())) return nullptr;
  InteractiveObject* object = interactiveObjects_[static_cast<std::size_t>(index)].get();
  if (object == nullptr) return nullptr;
  if (delay >= 0.0f) object->set_Delay(delay);
  object->SetActivated(on, target);
  return object->get_SelectedEntry();
}

PlayerController* GameManager::FindPlayer() {
  SceneLinks* links = get_SceneLinks();
  if (links != nullptr && links->get_FirstLink() != nullptr) return links->get_FirstLink();
  return SceneUtils::FindSequenceManager();
}

// [SECTION] Collection HUD and interactive prompts

bool GameManager::IsPrompted(const ItemData* entry) const {
  for (const auto& prompted : promptedEntries_)
    if (prompted.get() == entry) return true;
  return false;
}

bool GameManager::AddUnique(ItemData* entry) {
  if (IsPrompted(entry)) return false;
  promptedEntries_.emplace_back(entry);
  return true;
}

/*
 * Runs the shared services of a level: it raises the numbered events, tracks wanted items and
 * interactive objects, pauses on focus loss and starts scene changes. The game definition is read
 * through the profile store at each use, while scene objects are found on first use and kept in
 * refs that are checked again on every access. Scene changes go through SceneLoadingManager, which
 * is given the scene name before BeginLoad. The reflection block at the end binds events, methods
 * and properties to string names.
 */
#include "framework/game_manager.h"

#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/reflection.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "framework/audio_manager.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/scene_fade_controller.h"
#include "framework/scene_loading_manager.h"
#include "framework/scene_utils.h"
#include "screens/level/fade_image_holder.h"
#include "screens/level/hud_panel.h"
#include "screens/level/linked_object_group.h"
#include "screens/level/notification_feed.h"
#include "screens/level/one_time_hint.h"
#include "screens/level/interactive_object.h"
#include "screens/level/pause_menu.h"
#include "world/character/item_data.h"
#include "world/character/level_setup.h"
#include "world/character/name_registry.h"
#include "world/character/player_controller.h"
#include "world/character/scene_links.h"
#include "world/character/tinted_marker.h"

namespace names = framework_names;

// Subscribed at construction, so event17_ starts out with one listener.
GameManager::GameManager() { event17_.AddListener(&GameManager::DoNothing); }

GameManager::~GameManager() {
  // Covers a manager destroyed without OnDestroy; after OnDestroy the function is null and is not
  // called twice.
  if (unregister_) unregister_();
}

void GameManager::OnDestroy() {
  if (unregister_) {
    unregister_();
    unregister_ = nullptr;
  }
  if (releasedRaised_) return;
  // Set before the raise, so a handler that leads back into OnDestroy cannot raise the event a
  // second time.
  releasedRaised_ = true;
  event17_.Invoke();
}

GameDefinition* GameManager::Definition() {
  ProfileStore* profile = ProfileStore::Instance();
  return profile != nullptr ? profile->get_GameDefinition() : nullptr;
}

int GameManager::ModeType() {
  GameDefinition* definition = Definition();
  // 0 lies outside the modes 1 to 7, so the static mode predicates of GameDefinition all answer
  // false for it.
  return definition != nullptr ? definition->get_ModeType() : 0;
}

// [SECTION] events

engine::Event<>::Token GameManager::add_Event17(std::function<void()> handler, engine::Object* owner) {
  // A null owner selects the overload without one. The token returned is what ends the
  // subscription.
  if (owner != nullptr) return event17_.AddListener(owner, std::move(handler));
  return event17_.AddListener(std::move(handler));
}

engine::Event<>::Token GameManager::add_Event15(std::function<void()> callback, engine::Object* owner) {
  if (owner != nullptr) return Event15.AddListener(owner, std::move(callback));
  return Event15.AddListener(std::move(callback));
}

namespace {
// Events are raised only when somebody listens.
void RaiseHeard(engine::Event<>& event) {
  if (!event.empty()) event.Invoke();
}
}  // namespace

void GameManager::RaiseEvent6Or7(bool flag) { RaiseHeard(flag ? Event6 : Event7); }

void GameManager::RaiseEvent8To11(bool first, bool second, std::u16string text) {
  // The specific event comes before the general one: with both flags true Event8 is raised, then
  // Event10; with both false only Event11. The text is kept only when the first flag is true and
  // is otherwise dropped.
  if (first) {
    if (second) RaiseHeard(Event8);
    RaiseHeard(Event10);
    // Stored after the raise: a handler reading the message sees the previous one.
    messageA_ = std::move(text);
  } else {
    if (second) RaiseHeard(Event9);
    RaiseHeard(Event11);
  }
}

void GameManager::RaiseEvent13Or14(bool flag, std::u16string text) {
  if (flag) {
    RaiseHeard(Event13);
    // As with messageA_, an Event13 handler still reads the previous message; the Event14 branch
    // drops the text.
    messageB_ = std::move(text);
  } else {
    RaiseHeard(Event14);
  }
}

void GameManager::RaiseEvent15Or16(bool entered) { RaiseHeard(entered ? Event15 : Event16); }

// [SECTION] small services

void GameManager::set_WantedItems(std::vector<ItemData*> items) {
  // Replaces the whole list, but leaves the last found item and the picked queue alone.
  wantedItems_.clear();
  for (ItemData* item : items) wantedItems_.emplace_back(item);
}

std::vector<ItemData*> GameManager::get_WantedItems() const {
  std::vector<ItemData*> list;
  // Refs are copied out unchecked, so the result keeps their order and count and may hold null
  // pointers.
  for (const auto& item : wantedItems_) list.push_back(item.get());
  return list;
}

void GameManager::RemoveNamedObject(const ItemData* item) {
  if (item == nullptr) return;
  for (auto it = wantedItems_.begin(); it != wantedItems_.end(); ++it) {
    // Matches by id, not by pointer, and takes only the first hit: removing A from A, A, B leaves
    // A, B.
    if (it->get() != nullptr && (*it)->get_Id() == item->get_Id()) {
      // Both copies are made before the erase, which destroys the element and invalidates the
      // iterator; that is also why the loop returns at once.
      lastItemFound_ = *it;
      pickedQueue_.push_back(*it);
      wantedItems_.erase(it);
      return;
    }
  }
}

ItemData* GameManager::get_LastItemFound() const { return lastItemFound_.get(); }

void GameManager::RegisterInteractive(InteractiveObject* object) {
  // The list is created at the first registration. An object already in it is ignored, and new
  // ones go to the end, so the indices passed to ActivateInteractive keep their meaning.
  if (!interactiveObjects_) interactiveObjects_.emplace();
  for (const auto& known : *interactiveObjects_) {
    if (known.get() == object) return;
  }
  interactiveObjects_->emplace_back(object);
}

ItemData* GameManager::ActivateInteractive(int index, bool on, const std::optional<std::u16string>& target,
                                           float delay) {
  // Returns null when nothing is registered, the index is out of range or the object is gone.
  if (!interactiveObjects_ || index < 0 || index >= static_cast<int>(interactiveObjects_->size())) return nullptr;
  InteractiveObject* object = (*interactiveObjects_)[static_cast<std::size_t>(index)].get();
  if (object == nullptr) return nullptr;
  // A negative delay keeps the object's current one. The delay is set before activation, and the
  // entry is read after it.
  if (delay >= 0.0f) object->set_Delay(delay);
  object->SetActivated(on, target);
  return object->get_SelectedEntry();
}

bool GameManager::AddUnique(ItemData* entry) {
  // Compares pointers, unlike RemoveNamedObject, so two entries with equal ids both fit. True
  // means the entry was added by this call.
  for (const auto& known : promptedEntries_) {
    if (known.get() == entry) return false;
  }
  promptedEntries_.emplace_back(entry);
  return true;
}

engine::Routine GameManager::InteractiveActivationRoutine() {
  bool keepRunning = true;
  while (keepRunning) {
    // Tested before the wait, so if both flags drop during the wait, one more pass still runs
    // before the routine ends.
    if (!collecting_ && !introRunning_) co_return;
    co_await engine::WaitForSeconds(interactiveInterval_);
    bool anyLeft = false;
    if (interactiveObjects_) {
      for (const auto& ref : *interactiveObjects_) {
        InteractiveObject* object = ref.get();
        if (object == nullptr) continue;
        // Counted before the candidate test below, so an object activated in this pass already
        // keeps the loop alive when the break skips the rest.
        if (!object->get_WasActivated() || !object->get_IsShowing()) anyLeft = true;
        if (object->get_WasActivated() || object->get_IsShowing()) continue;
        // The draw is 0 to 99, so a chance of 30 succeeds for 0 to 29. Each candidate gets its own
        // draw in registration order, and the first success ends the pass: at most one activation
        // per interval.
        if (engine::Random::Range(0, 100) < interactiveChance_) {
          object->SetActivated(true, std::nullopt);
          break;
        }
      }
    }
    keepRunning = anyLeft;
  }
}

bool GameManager::IsLinkedPanelFlagSet() const {
  const engine::Behaviour* panel = linkedPanel_.get();
  // Reads the panel's live state, so a missing panel counts as not set.
  return panel != nullptr && panel->isActiveAndEnabled();
}

void GameManager::LeaveLevel(bool quit) {
  // Audio stops on both paths, even when there is no loader to take the player to the menu.
  if (AudioManager* audio = AudioManager::Instance()) audio->StopAll();
  if (quit) {
    engine::Application::Quit();
    return;
  }
  if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) {
    loader->set_SceneName(std::string(names::kMenuSceneName));
    loader->BeginLoad(false);
  }
}

void GameManager::LoadRandomScene() {
  GameDefinition* definition = Definition();
  if (definition == nullptr || !definition->IsModeTwoThreeOrFive()) return;
  const std::optional<std::u16string> scene = definition->GetRandomNumberText();
  // Without a number text the name is empty, yet the routine still starts, so the fade runs before
  // the load is refused.
  StartCoroutine(LoadSceneRoutine(scene ? engine::ToUtf8(*scene) : std::string()));
}

void GameManager::ApplyStoredLevelState() { LevelSetup::ApplyStoredState(); }

engine::Routine GameManager::LoadSceneRoutine(std::string sceneName) {
  // The fade is started, not awaited, so it runs alongside the wait below. The scene name is a
  // by-value parameter because the caller's temporary is gone before the routine resumes.
  StartCoroutine(
      SceneFadeController::FadeRoutine(false, false, false, nullptr, false, nullptr, kScreenFadeSeconds, 0.0f));
  co_await engine::WaitForSeconds(kLoadSceneWaitSeconds);
  if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) {
    // Without a scene name the manager refuses the load (and says so).
    loader->set_SceneName(std::move(sceneName));
    loader->BeginLoad(false);
  }
}

void GameManager::Interact() {
  SceneLinks* links = get_SceneLinks();
  if (links == nullptr) return;
  if (PlayerController* controller = links->get_FirstLink()) controller->CheckInteraction();
}

void GameManager::HideChild(std::string_view name, engine::Transform* parent) {
  if (parent == nullptr) return;
  if (engine::Transform* child = parent->Find(name)) child->gameObject()->SetActive(false);
}

void GameManager::LogFlag(std::string_view name, bool flag) {
  std::string line(names::kLevelFlagLog);
  // Both placeholders must be present in the template: otherwise find gives npos and replace
  // throws std::out_of_range. The 3 is the length of each placeholder.
  line.replace(line.find("{0}"), 3, name);
  line.replace(line.find("{1}"), 3, flag ? "True" : "False");
  engine::Debug::Log(line);
}

bool GameManager::get_IsPaused() {
  PauseMenu* menu = get_PauseMenu();
  return menu != nullptr && menu->get_IsPaused();
}

// Leaving the application pauses the game; coming back leaves it paused, so the player
// resumes when ready (a toggle would resume a game the player had paused).
void GameManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) {
    autoPauseArmed_ = true;
    return;
  }
  // Pausing and losing focus can both report one departure. The first call disarms this and the
  // second returns here, until focus comes back.
  if (!autoPauseArmed_) return;
  autoPauseArmed_ = false;
  PauseMenu* menu = get_PauseMenu();
  if (menu != nullptr && !menu->get_IsPaused()) menu->TogglePause();
}

// Inverted on purpose: being paused is handled as losing focus, being resumed as regaining it.
void GameManager::OnApplicationPause(bool paused) { OnApplicationFocus(!paused); }

// [SECTION] cached lookups

HudPanel* GameManager::get_Hud() {
  // A failed search is not remembered, so each call searches the scene again until a HUD turns up.
  if (hud_.get() == nullptr) hud_ = engine::Object::FindObjectOfType<HudPanel>();
  return hud_.get();
}

PauseMenu* GameManager::get_PauseMenu() {
  // Looked up on the manager's own object, not across the scene.
  if (pauseMenu_.get() == nullptr) pauseMenu_ = GetComponent<PauseMenu>();
  return pauseMenu_.get();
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
  // Reached only when the cache was empty. Subscribing on every access would stack up handlers on
  // the same object.
  found->add_Triggered([this] { ClearSceneLinks(); }, this);
  return found;
}

engine::GameObject* GameManager::get_ScriptedPanelObject() const {
  engine::Component* panel = scriptedPanel_.get();
  return panel != nullptr ? panel->gameObject() : nullptr;
}

void GameManager::set_LinkedObjectGroup(LinkedObjectGroup* group) { linkedObjectGroup_ = group; }
void GameManager::set_RequiredFeed(NotificationFeed* feed) { requiredFeed_ = feed; }
void GameManager::set_FlashOverlay(FadeImageHolder* overlay) { flashOverlay_ = overlay; }
void GameManager::set_Hint(OneTimeHint* hint) { hint_ = hint; }

void GameManager::set_CameraSteps(TweenTarget success, TweenTarget failure) {
  successStep_ = std::move(success);
  failureStep_ = std::move(failure);
}

// The strings are the names used for lookup at run time, so renaming a member does not change
// them, while editing a string breaks whoever looks it up.
ENGINE_REFLECT(GameManager, engine::Behaviour) {
  r.Event("Event0", &GameManager::Event0);
  r.Event("Event1", &GameManager::Event1);
  r.Event("Event2", &GameManager::Event2);
  r.Event("Event3", &GameManager::Event3);
  r.Event("Event4", &GameManager::Event4);
  r.Event("Event5", &GameManager::Event5);
  r.Event("Event6", &GameManager::Event6);
  r.Event("Event7", &GameManager::Event7);
  r.Event("Event8", &GameManager::Event8);
  r.Event("Event9", &GameManager::Event9);
  r.Event("Event10", &GameManager::Event10);
  r.Event("Event11", &GameManager::Event11);
  r.Event("Event12", &GameManager::Event12);
  r.Event("Event13", &GameManager::Event13);
  r.Event("Event14", &GameManager::Event14);
  r.Event("Event15", &GameManager::Event15);
  r.Event("Event16", &GameManager::Event16);
  // Event17 is bound through its add and remove methods instead of a field; the remover answers
  // true for any token.
  r.Event("Event17", [](GameManager& m, std::function<void()> h) { return m.add_Event17(std::move(h)); },
          [](GameManager& m, engine::SubscriptionToken token) {
            m.remove_Event17(token);
            return true;
          });
  r.Method("MarkObjectiveReached", &GameManager::MarkObjectiveReached);
  r.Method("RaiseEvent17", &GameManager::RaiseEvent17);
  r.Method("QuitGame", &GameManager::QuitGame);
  r.Method("LoadRandomScene", &GameManager::LoadRandomScene);
  r.Method("ApplyStoredLevelState", &GameManager::ApplyStoredLevelState);
  r.Method("Interact", &GameManager::Interact);
  r.Method("InteractAgain", &GameManager::InteractAgain);
  r.Property("MessageA", &GameManager::get_MessageA);
  r.Property("MessageB", &GameManager::get_MessageB);
}

// [SECTION] Collection HUD and interactive prompts

const std::vector<engine::Ref<InteractiveObject>>& GameManager::get_InteractiveObjects() const {
  // Static because a reference is returned: a local empty vector would be destroyed on return and
  // leave it dangling.
  static const std::vector<engine::Ref<InteractiveObject>> none;
  return interactiveObjects_ ? *interactiveObjects_ : none;
}

bool GameManager::IsPrompted(const ItemData* entry) const {
  // Compares pointers just as AddUnique does, so the two agree on what has been prompted.
  for (const auto& prompted : promptedEntries_)
    if (prompted.get() == entry) return true;
  return false;
}


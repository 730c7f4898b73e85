#pragma once
// The central manager of a level of the collection phase. It builds the house (a fixed
// prefab, or one generated along the level's flow and checked afterwards), places the
// character and the items, runs the phases (intro, collection, end sequence) and hands
// the results to the shelter. It also carries the events the level's interface binds
// to by name, the required-item feed, the interactive objects and the ways out.
//
// [SECTION] events          the eighteen bindable events and their raisers
// [SECTION] level start     BeginLevel, BuildHouse, the house check, placing items
// [SECTION] phases          intro, hint, collection, end sequence, results
// [SECTION] small services  required items, interactive objects, leaving, focus
// [SECTION] cached lookups  HUD, pause menu, drop-off marker, registry, scene links
//
// Sections of the implementation:
//   game_manager.cpp         events, lookups, small services, leaving and focus
//   game_manager_house.cpp   level start, the house and placing items
//   game_manager_phases.cpp  the phase routines and the hand-over to the shelter
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "framework/service_locator.h"
#include "framework/tween_target.h"

class AchievementStore;
class DungeonGenerator;
class FadeImageHolder;
class GameDefinition;
class HudPanel;
class InteractiveObject;
class ItemData;
class LinkedObjectGroup;
class NameRegistry;
class NotificationFeed;
class OneTimeHint;
class PauseMenu;
class ProfileStore;
class SceneLinks;
class TintedMarker;
enum class GenerationStatus : std::int32_t;

class GameManager : public engine::Behaviour, public ILocatable {
 public:
  using Signal = engine::Event<>;
  using Callback = engine::Event<>;

  // Seconds a wait for the scene links or the ending pose lasts before it gives up.
  static constexpr float kWaitLimitSeconds = 5.0f;
  static constexpr float kIntroFadeSeconds = 1.0f;
  static constexpr float kScreenFadeSeconds = 1.25f;
  static constexpr float kEndingPollSeconds = 0.05f;
  static constexpr float kWhiteFlashSeconds = 2.0f;
  static constexpr float kAfterWhiteFlashSeconds = 2.05f;
  static constexpr float kBlackFlashSeconds = 3.0f;
  static constexpr float kAfterBlackFlashSeconds = 4.5f;
  static constexpr float kMarkerSlideInSeconds = 3.0f;
  static constexpr float kMarkerSlideOutSeconds = 2.0f;
  static constexpr float kLoadSceneWaitSeconds = 1.35f;

  GameManager();
  ~GameManager() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnLocated(std::function<void()> unregister) override { unregister_ = std::move(unregister); }

  // [SECTION] events
  // Bound by name by the level's interface (tween and event bindings).
  Signal Event0, Event1, Event2, Event3, Event4, Event5, Event6, Event7, Event8, Event9, Event10, Event11,
      Event12, Event13, Event14;
  // The character entered (15) and left (16) the drop-off zone.
  Callback Event15, Event16;
  engine::Event<>::Token add_Event15(std::function<void()> callback, engine::Object* owner = nullptr);
  void remove_Event15(engine::Event<>::Token token) { Event15.RemoveListener(token); }
  Callback& get_DropZoneEntered() { return Event15; }
  Callback& get_DropZoneLeft() { return Event16; }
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

  void RaiseEvent6Or7(bool flag);
  void RaiseEvent8To11(bool first, bool second, std::u16string text);
  void RaiseEvent13Or14(bool flag, std::u16string text);
  void RaiseEvent15Or16(bool entered);
  void RaiseEvent17() { event17_.Invoke(); }
  const std::u16string& get_MessageA() const { return messageA_; }
  const std::u16string& get_MessageB() const { return messageB_; }

  // [SECTION] level start
  void BeginLevel();
  void BuildHouse();
  void OnHouseGenerationStatus(DungeonGenerator& generator, GenerationStatus status);
  engine::Routine AfterHouseRoutine();
  void PlaceItems(engine::GameObject* playerPrefab, bool randomPlacement);
  void BindHudInfoTween();
  const std::vector<engine::Ref<engine::GameObject>>& get_PromptItems() const { return promptItems_; }
  bool get_UsedFixedHouse() const { return usedFixedHouse_; }
  // Scene data: a level scene that means its own fixed house sets it.
  void set_UsedFixedHouse(bool value) { usedFixedHouse_ = value; }
  // Where a seeded run's houses take their generator seed (the executable's --seed,
  // autoplay's); without a source the generator keeps its own seed setting.
  using HouseSeedSource = std::function<std::int32_t()>;
  static void set_HouseSeedSource(HouseSeedSource source);

  // [SECTION] phases
  void BeginIntro();
  void OnIntroFaded();
  engine::Routine AfterIntroRoutine();
  engine::Routine HintRoutine(bool force);
  void StartHudSequence();
  void StartCollection();
  // True: announces the linked panel once per carrier; false: hides it.
  void ShowLinkedPanel(bool show = true);
  void CheckObjective();
  void MarkObjectiveReached() { objectiveReached_ = true; }
  bool get_ObjectiveReached() const { return objectiveReached_; }
  bool get_IsCollecting() const { return collecting_; }
  bool get_IsIntroRunning() const { return introRunning_; }
  void StartPhaseSequence();
  engine::Routine EndSequenceRoutine();
  void RecordResults();
  // The records page's statistics of a level's end, from the progress store as the
  // results left it: one more level in or out of the shelter, the kit's items added to
  // the total, and the largest kit kept.
  static void RecordLifetimeStatistics(const ProfileStore& profile, AchievementStore* achievements);
  void FadeOut();
  void FadeIn();
  // The hint's player-preference key for a game mode.
  static std::u16string HintKey(int mode);

  // [SECTION] small services
  void BeginRequiredList();
  void ShowRequiredList();
  engine::Routine RequiredListRoutine();
  // Crosses the first required item with the item's id off the list and queues it for
  // the feed.
  void RemoveNamedObject(const ItemData* item);
  void set_WantedItems(std::vector<ItemData*> items);
  std::vector<ItemData*> get_WantedItems() const;
  ItemData* get_LastItemFound() const;

  engine::Routine InteractiveActivationRoutine();
  void RegisterInteractive(InteractiveObject* object);
  ItemData* ActivateInteractive(int index, bool on, const std::optional<std::u16string>& target, float delay);
  // The interactive objects registered so far (none before the first registration).
  const std::vector<engine::Ref<InteractiveObject>>& get_InteractiveObjects() const;
  // Sets the level's item objects the interactive objects pick from.
  void set_PromptItems(std::vector<engine::Ref<engine::GameObject>> items) { promptItems_ = std::move(items); }
  // True when the entry was prompted already.
  bool IsPrompted(const ItemData* entry) const;
  bool AddUnique(ItemData* entry);
  const std::vector<engine::Ref<ItemData>>& get_PromptedEntries() const { return promptedEntries_; }

  // True while the linked panel is shown and holds input; false without one.
  bool IsLinkedPanelFlagSet() const;
  void set_LinkedPanel(engine::Behaviour* panel) { linkedPanel_ = panel; }

  // Stops every sound; quits the application when quit is set, else loads the menu
  // through the scene-loading manager.
  static void LeaveLevel(bool quit);
  void QuitGame() { LeaveLevel(true); }
  // Where the pause menu's leave fade ends: back to the menu.
  void LeaveToMenu() { LeaveLevel(false); }
  void LoadRandomScene();
  // Bound by name: the level set-up chooses the next scene from the game definition and
  // loads it when the mode asks for it.
  void ApplyStoredLevelState();
  engine::Routine LoadSceneRoutine(std::string sceneName);
  // The character's controller picks up or delivers, when the scene links exist.
  void Interact();
  void InteractAgain() { Interact(); }
  static void HideChild(std::string_view name, engine::Transform* parent);
  static void LogFlag(std::string_view name, bool flag);
  bool get_IsPaused();
  bool get_AutoPauseArmed() const { return autoPauseArmed_; }

  // [SECTION] cached lookups
  HudPanel* get_Hud();
  HudPanel* get_HudPanel() { return get_Hud(); }
  PauseMenu* get_PauseMenu();
  // The drop-off marker of the controller-tagged object, cached.
  TintedMarker* get_TaggedController();
  // The level's delivered-item registry, cached.
  NameRegistry* get_NameRegistry();
  // The scene links on the character, cached; a fresh find subscribes ClearSceneLinks
  // to their triggered event.
  SceneLinks* get_SceneLinks();
  void ClearSceneLinks() { sceneLinks_ = nullptr; }
  engine::GameObject* get_ScriptedPanelObject() const;

  // Scene data.
  void set_LinkedObjectGroup(LinkedObjectGroup* group);
  void set_InteractiveInterval(float seconds) { interactiveInterval_ = seconds; }
  void set_InteractiveChance(int percent) { interactiveChance_ = percent; }
  void set_CameraSteps(TweenTarget success, TweenTarget failure);
  void set_ScriptedPanel(engine::Component* panel) { scriptedPanel_ = panel; }
  void set_RequiredFeed(NotificationFeed* feed);
  void set_EndHiddenObjects(engine::Component* a, engine::Component* b) { endHiddenA_ = a, endHiddenB_ = b; }
  void set_FlashOverlay(FadeImageHolder* overlay);
  void set_Hint(OneTimeHint* hint);

 private:
  static void DoNothing() {}
  static GameDefinition* Definition();
  static int ModeType();
  // The generated house is replaced by a random fixed variant (or, without one, the
  // level goes on with what stands).
  void FallBackToVariant();
  // The scene links, waited for frame by frame up to the wait limit.
  engine::Routine WaitForSceneLinks();
  void SetCharacterControls(bool runDisabled, bool actions);

  engine::Event<> event17_;
  std::function<void()> unregister_;
  bool releasedRaised_ = false;

  engine::Ref<LinkedObjectGroup> linkedObjectGroup_;
  float interactiveInterval_ = 20.0f;
  int interactiveChance_ = 100;
  TweenTarget successStep_;
  TweenTarget failureStep_;
  engine::Ref<engine::Component> scriptedPanel_;
  engine::Ref<NotificationFeed> requiredFeed_;
  engine::Ref<engine::Component> endHiddenA_;
  engine::Ref<engine::Component> endHiddenB_;
  engine::Ref<FadeImageHolder> flashOverlay_;
  std::vector<engine::Ref<engine::GameObject>> promptItems_;
  std::vector<engine::Ref<ItemData>> promptedEntries_;
  std::optional<std::vector<engine::Ref<InteractiveObject>>> interactiveObjects_;
  std::vector<engine::Ref<ItemData>> wantedItems_;
  bool collecting_ = false;
  bool autoPauseArmed_ = true;
  bool introRunning_ = false;
  // Set wherever the level does not generate its house or a fixed variant replaced it.
  bool usedFixedHouse_ = false;
  bool objectiveReached_ = false;
  std::u16string messageA_;
  std::u16string messageB_;
  // Picks not yet taken off the feed, oldest first; the last one stays as the last find.
  std::vector<engine::Ref<ItemData>> pickedQueue_;
  engine::Ref<ItemData> lastItemFound_;
  engine::Ref<engine::Behaviour> linkedPanel_;
  engine::Ref<PauseMenu> pauseMenu_;
  engine::Ref<HudPanel> hud_;
  engine::Ref<NameRegistry> nameRegistry_;
  engine::Ref<OneTimeHint> hint_;
  engine::Ref<SceneLinks> sceneLinks_;
  engine::Ref<TintedMarker> taggedController_;
  bool houseSubscribed_ = false;
};

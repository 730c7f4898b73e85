#pragma once
// The central manager of a level. What exists so far: its lookup through ServiceLocator,
// the plain event the pause menu and the character components listen to (Event17), the
// two methods a leave fade ends in, and what the collection phase calls (the drop-zone
// events, the wanted-item list, the cached lookups of the drop-off marker, the
// delivered-item registry and the scene links).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "framework/service_locator.h"

class HudPanel;
class InteractiveObject;
class ItemData;
class NameRegistry;
class PlayerController;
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

 // [SECTION] Scripted first level
  // What the tutorial director drives. FIXME: first share, as far as the director calls
  // it: the HUD countdown, the one-time hint, the interactive objects and the end
  // sequence's camera, tweens and hand-over come with the level flow.
  //
  // Focus on (Event6) or off (Event7).
  void RaiseEvent6Or7(bool on);
  // Message pages: first shows a page (Event8 before the first, then Event10) and stores
  // the text as message A after the raise; else the pages end (Event9 when second, then
  // Event11).
  void RaiseEvent8To11(bool first, bool second, std::u16string text);
  // The instruction line: shown (Event13, then message B := text) or hidden (Event14).
  void RaiseEvent13Or14(bool flag, std::u16string text);
  const std::u16string& get_MessageA() const { return messageA_; }
  const std::u16string& get_MessageB() const { return messageB_; }
  // Bound by name by the level's interface; 15 and 16 are the drop-zone events, 17 the
  // release.
  Callback Event0, Event1, Event2, Event3, Event4, Event5, Event6, Event7, Event8, Event9, Event10, Event11,
      Event12, Event13, Event14;
  // True: announces the linked panel once per carrier (Event12); false: hides it.
  void ShowLinkedPanel(bool show = true);
  // The one-time hint of the game mode; force shows it even when it has been shown.
  engine::Routine HintRoutine(bool force);
  // The hint's player-preference key for a game mode.
  static std::u16string HintKey(int mode);
  // Collecting starts: the character may run, pick up and deliver; the linked panel
  // shows; outside mode 1 the drop-off marker pulses and slides in (Event2).
  void StartCollection();
  // Collecting ends: pausing is forbidden and the end sequence begins.
  void StartPhaseSequence();
  bool get_IsCollecting() const { return collecting_; }
  bool get_IsIntroRunning() const { return introRunning_; }
  static constexpr float kScriptedFadeSeconds = 1.25f;
  // Screen fades of 1.25 s: to black (Event4) and back (Event5).
  void FadeOut();
  void FadeIn();
  // The level's HUD panel, cached.
  HudPanel* get_Hud();
  // The level's interactive objects, in registration order (each once).
  void RegisterInteractive(InteractiveObject* object);
  // Switches the object at index (giving it the delay when that is 0 or more) and
  // returns the entry it selected; null for an index outside the list.
  ItemData* ActivateInteractive(int index, bool on, const std::optional<std::u16string>& target, float delay);

  // [SECTION] Collection HUD and interactive prompts
  // What the HUD's countdown and the interactive objects read besides the above: the
  // objective mark, the level's item objects and the entries already prompted.
  bool get_ObjectiveReached() const { return objectiveReached_; }
  void MarkObjectiveReached() { objectiveReached_ = true; }
  // The level's item objects the interactive objects pick from.
  const std::vector<engine::Ref<engine::GameObject>>& get_PromptItems() const { return promptItems_; }
  void set_PromptItems(std::vector<engine::Ref<engine::GameObject>> items) { promptItems_ = std::move(items); }
  const std::vector<engine::Ref<InteractiveObject>>& get_InteractiveObjects() const { return interactiveObjects_; }
  // True when the entry was not yet prompted (it is then marked as prompted).
  bool AddUnique(ItemData* entry);
  bool IsPrompted(const ItemData* entry) const;

 private:
  static void DoNothing() {}
  PlayerController* FindPlayer();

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
  std::u16string messageA_;
  std::u16string messageB_;
  bool collecting_ = false;
  bool introRunning_ = false;
  engine::Ref<HudPanel> hud_;
  std::vector<engine::Ref<InteractiveObject>> interactiveObjects_;
  std::vector<engine::Ref<engine::GameObject>> promptItems_;
  std::vector<engine::Ref<ItemData>> promptedEntries_;
  bool objectiveReached_ = false;
};

#pragma once
// The director of the guided first level (game mode 1). The game manager adds it to its
// own object at level start and hands itself over; from its start the director runs the
// level by itself: fifteen numbered steps, each showing pages of localized text,
// allowing some of the character's actions and waiting until the player has done what
// the step asks (walked into a zone, picked an item, delivered items), with hint pages
// while the player hesitates; then timed tries until nine items are delivered with the
// character in the drop-off zone; then the closing pages and the manager's end sequence.
//
// The director draws nothing: pages, the instruction line and the focus go to the game
// manager, which raises its events for whatever presents them. Everything runs in
// coroutines of this component on the main thread; `messageShowing` keeps two runs of
// pages from showing at once.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"
#include "engine/routine.h"

class GameManager;
class ItemData;
class PlayerController;

class SequenceDirector : public engine::Behaviour {
 public:
  using Pages = std::vector<std::u16string>;
  // Called when pages have ended or a step has finished.
  using StepCallback = std::function<void()>;
  // A parameterless test; nothing invokes one.
  using StepCondition = std::function<bool()>;

  // Reminder interval of every wait, in one-second polls without pages on screen.
  static constexpr float kReminderInterval = 15.0f;
  static constexpr float kPollSeconds = 1.0f;
  static constexpr float kPagePollSeconds = 0.5f;
  static constexpr float kCharacterWrapFactor = 2.5f;
  static constexpr float kDueTolerance = 1e-3f;
  // Items the timed try needs delivered, with the character in the drop-off zone.
  static constexpr int kItemsToWin = 9;
  static constexpr int kLastSecondsHintBelow = 30;

  SequenceDirector();

  void set_GameManager(GameManager* manager);
  // The stored manager, else the scene's (stored again).
  GameManager* get_GameManager();
  // The scavenging character, found again when gone.
  PlayerController* get_Player();

  void Start() override;

  // Runs one step; numbers outside 1 .. 15 only store the number and set busy.
  void ExecuteStep(int step);
  void StopPlayer();
  void ReleasePlayer();
  void StartTimedCollection();
  void ClearBusy() { busy_ = false; }
  void FinishTutorial();

  // [SECTION] messages and waits
  engine::Routine ShowMessages(std::optional<Pages> pages, bool focusOnStart, bool focusOffAtEnd, StepCallback onStart,
                               StepCallback onEnd, bool withSound);
  void ShowInstruction(std::u16string_view key, bool show);
  void ShowPages(Pages pages);
  engine::Routine WaitForZone(std::u16string key, std::string zoneName, Pages after, Pages hints, float interval);
  engine::Routine WaitForPickup(std::u16string key, std::u16string itemName, Pages after, Pages hints,
                                std::string objectName, float interval);
  engine::Routine WaitForDelivered(std::u16string key, int count, std::optional<std::vector<std::u16string>> names,
                                   Pages after, Pages hints, float interval);
  engine::Routine WaitUntilNear(engine::GameObject* subject, StepCallback onArrived, engine::Vector3 point,
                                float distance);
  void FindTarget(std::string_view name);
  void set_Target(engine::GameObject* target) { currentTarget_ = target; }
  void ShowTarget() { SetRendererEnabled(true, currentTarget_.get()); }
  void HideTarget() { SetRendererEnabled(false, currentTarget_.get()); }
  static void SetRendererEnabled(bool enabled, engine::GameObject* target);

  // State, for the level and its checks.
  bool get_Busy() const { return busy_; }
  int get_CurrentStep() const { return currentStep_; }
  bool get_MessageShowing() const { return messageShowing_; }
  engine::GameObject* get_CurrentTarget() const { return currentTarget_.get(); }
  const Pages& get_StoredPages() const { return storedPages_; }
  // The zone, object and item names the steps need that the level lacks (found at start).
  const std::vector<std::u16string>& get_MissingNames() const { return missingNames_; }
  void set_SecondsPerCharacter(float seconds) { secondsPerCharacter_ = seconds; }

  // The page lists.
  Pages step1Pages, step2Intro, step2After, step2Hint, step3Intro, step3After, step3Hint, step4Intro, step4After,
      step4Hint, step5Intro, step5After, step5Hint, step6Intro, step6After, step6Hint, step7Intro, step7After,
      step7Hint, step8Pages, step9Intro, step9After, step9Hint, step10After, step10Hint, step11Intro, step11After,
      step11Hint, step12Intro, step12After, step12Hint, step13Intro, step13After, step13Hint, step14Pages,
      retryPages, nineItemsHint, lastSecondsHint, step15Pages;

 private:
  // Set by the retry pages' end.
  struct PagesDoneFlag {
    bool done = false;
    void MarkDone() { done = true; }
  };

  engine::Routine RunTutorial();
  engine::Routine TimedCollection();
  // Starts a run of pages (no focus, no sound) ending in `onEnd`.
  void StartPages(const Pages& pages, StepCallback onEnd);
  // The introduction has been read: the wait's object shows.
  void OnIntroEnded() { ShowTarget(); }
  // One poll of a wait: counts towards the reminder while no pages show.
  void CountReminder(float& counter, float interval, const Pages& hints);
  // A wait that succeeded: its pages, ending the step, and the instruction hidden.
  void Succeed(std::u16string_view key, const Pages& after);
  // A wait whose object the level lacks: the instruction hides and the step ends.
  void SkipStep(std::u16string_view key);
  // Logs each name the steps need that the level lacks, once.
  void CheckLevelNames();
  ItemData* FindItem(std::u16string_view id) const;
  std::u16string Localized(std::u16string_view key) const;
  engine::GameObject* CharacterObject();

  engine::Ref<engine::GameObject> currentTarget_;
  engine::Ref<GameManager> gameManager_;
  int currentStep_ = 0;
  Pages storedPages_;
  std::vector<engine::Ref<ItemData>> sceneItems_;
  bool busy_ = false;
  bool messageShowing_ = false;
  float secondsPerCharacter_ = 0.075f;
  engine::Ref<PlayerController> player_;
  std::vector<std::u16string> missingNames_;
};

#pragma once
// The survival session of the shelter scene: it holds the journal view, the supplies,
// the item catalogue, the character registry and the event manager, publishes the
// session's 36 events, runs the day cycle and the page flow of the journal, owns the
// queued sound cues and its block of the save stream.
//
// [SECTION] lifecycle and saved block   (session_manager.cpp)
// [SECTION] page flow and actions       (session_manager_pages.cpp)
// [SECTION] day cycle, start and end    (session_manager_day.cpp)
// [SECTION] journal lines               (session_manager_journal.cpp)
// [SECTION] ambience and sound cues     (session_manager_ambience.cpp)
// [SECTION] routines                    (session_manager_routines.cpp)

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "framework/service_locator.h"
#include "screens/journal/journal_view.h"
#include "simulation/character_registry.h"
#include "simulation/event_manager.h"
#include "simulation/supplies_manager.h"
#include "world/character/item_catalogue.h"

namespace engine {
class AudioSource;
class BinaryReader;
class BinaryWriter;
class GameObject;
}  // namespace engine
class AchievementStore;
class TouchExamineHandler;
class ProfileStore;

// The session's events, by role, in declaration order.
enum class SessionEvent : int {
  TitleShown, TitleHidden, BookOpened, BookClosed, PagesShown, PagesHidden, JournalPaused, JournalResumed,
  Signal09, Signal10, DayReady, ReadingStarted, FirstPageReached, FirstPageLeft, ChoicePromptShown,
  ChoicePromptHidden, PageSide0Shown, PageSide0Hidden, PageSide1Shown, PageSide1Hidden, StatusPageShown,
  StatusPageLeft, FinalPageShown, FinalPageLeft, EventPageShown, EventPageLeft, PulseEnded, PulseStarted, Opened,
  Closed, Signal31, PageTurned, DayEnding, Signal34, DayComposed, Released,
  Count
};

class SessionManager : public engine::Behaviour, public ILocatable {
 public:
  // Page and day states.
  static constexpr int kStarting = 1, kNewDay = 2, kBookOpening = 3, kDayReady = 4, kReading = 5, kStatusPage = 6,
                       kEventPage = 7, kFinalPage = 8, kLeaving = 10;
  // Bound on a loaded cue text.
  static constexpr std::size_t kMaxCueText = 256;
  // The longest a player may wait between two journal toggles; a loaded wait is clamped to it.
  static constexpr float kToggleGuardSeconds = 10.0f;
  static constexpr float kTurnGateSeconds = 0.3f;
  // Nights the night sequence passes in one frame while nobody is at home. A trip the game
  // itself draws lasts a few days (the expedition range, an event's own days), so all its
  // nights pass in the frame they start, as ever; a loaded trip of any length goes on in
  // the frames after, one batch each, and never stalls a frame for its whole length.
  static constexpr int kNightsPerFrame = 32;

  SessionManager();
  ~SessionManager() override;

  // Where the session's random seed comes from. By default a mix of the clock and a
  // counter, never zero; tests and the autoplay driver install their own.
  using SeedSource = std::function<int()>;
  static void set_SeedSource(SeedSource source);
  static int NextSeed();

  // Maintenance: makes the rate prompt due at the next menu (its finished-games counter
  // at 3), for trying the prompt out.
  void SetRatingTestValues();

  // [SECTION] accessors; the pointers are lent for the length of a call
  CharacterRegistry& get_Registry() { return registry_; }
  EventManager& get_Events() { return events_; }
  SuppliesManager& get_Supplies() { return supplies_; }
  // The progress store: the one set on this session, else the running instance.
  ProfileStore* get_Profile() const;
  void set_Profile(ProfileStore* profile);
  JournalView* get_Presenter() { return &presenter_; }
  // The session's item catalogue, a plain record of the session.
  ItemCatalogue* get_ObjectRegistry() { return &catalogue_; }
  const ItemCatalogue* get_ObjectRegistry() const { return &catalogue_; }
  bool get_RefreshSuspended() const { return refreshSuspended_; }
  void ResumeRefresh() { refreshSuspended_ = false; }
  void SuspendRefresh() { refreshSuspended_ = true; }
  bool get_GameEnded() const { return gameEnded_; }
  void set_GameEnded(bool v) { gameEnded_ = v; }
  bool get_QuitRequested() const { return quitRequested_; }
  void set_QuitRequested(bool v) { quitRequested_ = v; }
  int get_State() const { return state_; }
  void set_State(int state) { state_ = state; }
  bool get_TurnsEnabled() const { return turnsEnabled_; }
  bool get_TurnGateOpen() const { return turnGateOpen_; }
  float get_NextToggleTime() const { return nextToggleTime_; }
  // Game time at which the next open/close toggle is allowed (the saved block keeps the
  // seconds still to wait).
  void set_NextToggleTime(float time) { nextToggleTime_ = time; }
  // The event manager has its journal and the registry its characters (set by Awake).
  bool get_IsNewGame() const { return newGame_; }

  // [SECTION] queries
  // Main-list characters that are neither dead, away nor inactive.
  int CountPresentMembers() const;
  int CountActiveMembers() const { return CountPresentMembers(); }
  bool AnyoneRemains(bool countInactiveAsGone) const;
  bool IsGameOver();
  bool CanEndDay() const;
  int GetModeType() const;

  // [SECTION] scene objects (through the journal view's control helpers)
  void SetObjectShown(engine::GameObject* object, bool shown);
  bool IsObjectShown(engine::GameObject* object) const;
  bool SetObjectShownByName(std::u16string_view name, bool shown, engine::GameObject* parent);
  bool IsNamedControlVisible(std::u16string_view name) const;

  // [SECTION] sound cues. Channel A plays in the night sequence, channel B in the day
  // setup; each has an exact slot (played by name) and a variant slot.
  bool QueueCueAExact(std::u16string_view sound, int priority) { return Queue(0, sound, priority); }
  bool QueueCueAVariant(std::u16string_view sound, int priority) { return Queue(1, sound, priority); }
  bool QueueCueBExact(std::u16string_view sound, int priority) { return Queue(2, sound, priority); }
  bool QueueCueBVariant(std::u16string_view sound, int priority) { return Queue(3, sound, priority); }
  bool HasCueA() const { return !cues_[0].empty() || !cues_[1].empty(); }
  bool HasCueB() const { return !cues_[2].empty() || !cues_[3].empty(); }
  const std::u16string& get_Cue(int slot) const { return cues_[static_cast<std::size_t>(slot)]; }
  int get_CuePriority(int slot) const { return cuePriorities_[static_cast<std::size_t>(slot)]; }
  void ClearCues(int channel);
  void PlayCueA(bool clear) { PlayCue(0, clear); }
  void PlayCueB(bool clear) { PlayCue(1, clear); }
  void StartPulse();
  void ActivateRandomProp();

  // [SECTION] page flow and player actions
  void PageForward();
  void PageBack();
  void GoToPages();
  void BeginNextDay();
  void ShowPages();
  void StartReading();
  void MarkDayReady();
  void ShowStatusPage();
  void RequestChoiceIfPending();
  void Leave(bool showBook);
  void ExitSession() { Leave(true); }
  void ChooseOption1() { ChooseOption(1); }
  void ChooseOption2() { ChooseOption(2); }
  void ToggleRationAForAll() { ToggleRationForAll(true); }
  void ToggleRationBForAll() { ToggleRationForAll(false); }
  void Open();
  void Close();
  void ToggleOpen();
  void PauseJournal();
  void ResumeJournal();
  // An item change shown at a screen point (the journal's item labels).
  void ShowItemChange(bool show, std::u16string_view name, std::u16string_view text, float x, float y) {
    presenter_.ShowItemIconAt(show, name, text, x, y);
  }
  // The tappable object that registered last; forgotten when the session leaves.
  void SetActiveDragHandler(TouchExamineHandler* handler);
  void ForwardToPresenter(TouchExamineHandler* handler) { SetActiveDragHandler(handler); }
  TouchExamineHandler* get_ActiveDragHandler() const;
  // Finds the scene's tappable objects once, then refreshes their visibility.
  void RefreshDragHandlers();
  // Closes the side panel (a tap on the book while it is slid aside).
  void RefreshJournal() { PauseJournal(); }
  void TogglePause();
  void SetTurnsEnabled(bool enabled);

  // [SECTION] day cycle, start and end
  void BeginPlay();
  void RecordStartStatistics();
  // The start's supply, empty-handed, collector and two-items achievements.
  void RecordStartItemAchievements(AchievementStore& store);
  void GrantStartingItems();
  void StartDaySetup();
  void StartNextDay();
  // Starts the end sequence once; a repeated start is ignored.
  void StartEndSequence();
  void EndGameNow();
  void EndGame(int code, std::u16string_view text);
  void MarkFinalEnding();
  void RecordRunSummary();
  void CheckDayEventAchievements();
  void CheckMorningAchievements();
  bool get_EndSequenceStarted() const { return endSequenceStarted_; }

  // [SECTION] journal lines
  void ComposeDayLines();
  bool ComposeMemberLines(std::u16string_view name, bool onlyIfDeathPending, bool force, int textMode);
  void SetMemberTexts();
  std::u16string ComposeChoiceText();
  std::u16string ComposeCaption();
  std::u16string ComposeSupplyText();
  void ComposeEndLines();
  void RefreshShelterItems();
  // The end of a mode-5 game: the characters named by the scenario's unlocked records of
  // kind 1 wear that record's variant when won and lose their variant when not.
  void ApplyRecordVariants(bool won);
  // While the rescue countdown runs the journal's continue control is hidden.
  void UpdateContinueControl();
  // Modes 5 and 6 keep the run on the definition's record board: the collection time
  // (mode 5) or the day reached (mode 6).
  void RecordRunValue(float value);

  // [SECTION] player actions reached from events
  void SetSidePanelHidden(bool hidden);
  bool get_SideControlLocked() const { return sideControlLocked_; }
  void set_SideControlLocked(bool locked);
  void AddAchievementProgress(std::u16string_view name, int amount);
  // Raises the choice prompt event when the day's question is still unanswered.
  void NotifyOpenQuestion();

  // [SECTION] events
  engine::Event<>& get_Event(SessionEvent which) { return events36_[static_cast<std::size_t>(which)]; }
  void Raise(SessionEvent which);
  // Raised in the night sequence once the day's event is resolved, before the day advances.
  engine::Event<>& get_DayEnding() { return get_Event(SessionEvent::DayEnding); }
  // Raised near the end of the day setup, after the day's texts are composed.
  engine::Event<>& get_DayComposed() { return get_Event(SessionEvent::DayComposed); }
  // Raised when the session goes away: every cached session lookup drops its reference.
  engine::Event<>& get_Released() { return get_Event(SessionEvent::Released); }
  // The 36th event (the release): holders of cached sessions forget them there.
  template <class... Handler>
  engine::Event<>::Token add_Event36(Handler&&... handler) {
    return get_Released().AddListener(std::forward<Handler>(handler)...);
  }
  engine::Event<>& get_ChoicePromptShown() { return get_Event(SessionEvent::ChoicePromptShown); }
  engine::Event<>& get_ChoicePromptHidden() { return get_Event(SessionEvent::ChoicePromptHidden); }
  void RaiseDayEnding() { Raise(SessionEvent::DayEnding); }
  void RaiseDayComposed() { Raise(SessionEvent::DayComposed); }
  void RaiseChoicePromptHidden() { Raise(SessionEvent::ChoicePromptHidden); }
  void Teardown();

  // [SECTION] lifecycle and saved block
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnLocated(std::function<void()> unregister) override { unregister_ = std::move(unregister); }
  // Journal view, supplies, registry and event manager blocks, then the eleven values.
  void Save(engine::BinaryWriter& writer) const;
  // Reads the same; false when any block or value does not read.
  bool Load(engine::BinaryReader& reader);
  // The eleven values after the four blocks.
  void SaveValues(engine::BinaryWriter& writer) const;
  // The session block as read, nothing live touched yet: a load of the whole game reads
  // every block of the save first and applies them only once all have read and checked.
  struct SavedValues {
    bool ended = false;
    std::array<std::u16string, 4> cues;
    float wait = 0.0f;
    bool locked = false;
    std::array<int, 4> priorities{};
  };
  struct SavedSession {
    JournalView::SavedState journal;
    SuppliesManager::SavedBlock supplies;
    CharacterRegistry::SavedBlock registry;
    EventManager::SavedBlock events;
    SavedValues values;
  };
  // True when the whole block reads; `saved` is then what ApplySaved takes.
  static bool ReadSaved(engine::BinaryReader& reader, SavedSession& saved);
  // Commits a block that read, in the order Load has always applied it (the event
  // manager's names are looked up once the registry holds the saved characters).
  void ApplySaved(SavedSession&& saved);

  // [SECTION] routines (engine coroutines on this behaviour)
  engine::Routine DaySetupRoutine();
  engine::Routine EndRoutine();
  engine::Routine ExitRoutine(bool showBook);
  engine::Routine PageTurnRoutine(int from, int to);
  engine::Routine ReadingRoutine();
  engine::Routine NextDayRoutine();
  engine::Routine PulseRoutine(int count);
  engine::Routine TurnGateRoutine();
  engine::Routine IdleOverlayRoutine(std::u16string name);
  engine::Routine AmbientRoutine();
  engine::Routine WakeRoutine();

 private:
  bool Queue(int slot, std::u16string_view sound, int priority);
  void PlayCue(int channel, bool clear);
  void ChooseOption(int option);
  void ToggleRationForAll(bool forA);
  void PlayPageSound();
  void PlayClickSound();
  void NotifyPaused(std::function<void()> callback);
  void NotifyResumed(std::function<void()> callback);
  void SetUpNewGame();
  static bool ReadValues(engine::BinaryReader& reader, SavedValues& values);
  void RollAwayDays(int skippedDays);

  std::array<engine::Event<>, static_cast<std::size_t>(SessionEvent::Count)> events36_;
  JournalView presenter_;
  engine::Ref<TouchExamineHandler> activeDragHandler_;
  std::vector<engine::Ref<TouchExamineHandler>> dragHandlers_;
  bool dragHandlersFound_ = false;
  SuppliesManager supplies_;
  ItemCatalogue catalogue_;
  CharacterRegistry registry_;
  EventManager events_;
  std::vector<std::u16string> keyList_;
  int state_ = 0;
  bool turnsEnabled_ = false;
  bool gameEnded_ = false;
  bool quitRequested_ = false;
  bool refreshSuspended_ = true;
  bool sideControlLocked_ = false;
  std::array<std::u16string, 4> cues_;
  std::array<int, 4> cuePriorities_{};
  engine::Ref<ProfileStore> profile_;
  engine::Ref<engine::AudioSource> openStateSound_;
  float nextToggleTime_ = 0.0f;
  bool turnGateOpen_ = true;
  bool newGame_ = false;
  bool endSequenceStarted_ = false;
  bool tornDown_ = false;
  // Handed over by the service locator; taking the session out of its table.
  std::function<void()> unregister_;
};

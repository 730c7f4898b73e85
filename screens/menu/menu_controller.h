#pragma once
// The front end: holds the menu's ten pages and shows one at a time, answers Escape,
// plays the menu's sounds, fills the pages at start, runs the idle and ambient loops,
// takes a scenario through its details to a new game, and leaves the menu (continue, new
// game or quit) through one timed sequence: events, a fade, then the scene load or the
// quit. A settings change fades out and reloads the menu in the new language.
//
// [SECTION] pages and leaving      menu_controller.cpp
// [SECTION] scenario and new game  menu_controller_scenario.cpp
// [SECTION] content and settings   menu_controller_content.cpp
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "screens/menu/menu_views.h"

class CatalogueView;
class dfControl;
class ChallengeListPanel;
class ConfirmationPanelView;
class DescriptionView;
class GameDefinition;
class IntRange;
class MainPageView;
class PanelSwitch;
class ScenarioDetailsView;
class SettingsPageView;
class TextVariantPool;
class TitleView;
class TweenPanel;

class MenuController final : public engine::Behaviour {
 public:
  using MenuEvent = engine::Event<>;
  using DetailsEvent = engine::Event<>;
  using Definitions = std::vector<std::shared_ptr<GameDefinition>>;

  // 0 none, 1 continue the saved game, 2 start a new game, 3 quit.
  enum LeaveAction : int { kNone = 0, kContinue = 1, kNewGame = 2, kQuit = 3 };
  static constexpr int kPageCount = 10;

  MenuEvent MenuLeaving;
  MenuEvent NewGameStarting;
  MenuEvent ContinueStarting;
  MenuEvent Signalled;
  MenuEvent ConfirmationClosed;
  MenuEvent ConfirmationShown;
  DetailsEvent DetailsClosed;
  DetailsEvent ChallengeDetailsClosed;

  // [SECTION] pages and leaving
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Index 1 to 10 of the page table; any other index names no page and is ignored.
  void ShowPage(int index);
  void ShowLinkedPage();
  void ContinueGame();
  void Quit();
  void HandleEscape(bool pressed);
  void ShowAchievements();
  void ShowLeaderboard();
  void OnSettingsChanged();
  void RaiseContinueStarting();
  void RaiseSignalled();
  void MuteAndRefreshPages();
  void PlayPageSound();
  void PlayConfirmSound();
  void StartFade(bool fadeIn, std::function<void()> onDone, float delay);
  engine::Routine LeaveMenu();
  engine::Routine ReloadMenu();
  bool HasSavedGame() const;
  // The progress store's saved event, for the main page view.
  std::uint64_t add_Saved(std::function<void()> handler);
  void remove_Saved(std::uint64_t token);

  PanelSwitch* get_CurrentPage() const { return currentPage_.get(); }
  void set_CurrentPage(PanelSwitch* page) { currentPage_ = page; }
  // The page of an index of the page table, or null.
  PanelSwitch* GetPage(int index) const;
  int get_LeaveAction() const { return leaveAction_; }
  const std::string& get_TargetScene() const { return targetScene_; }
  void set_TargetScene(std::string scene) { targetScene_ = std::move(scene); }
  bool get_SoundsEnabled() const { return soundsEnabled_; }
  bool get_ConfirmationShown() const { return confirmationShown_; }

  // Scene data.
  void SetPage(int index, PanelSwitch* page);
  void set_ConfirmationPanel(ConfirmationPanelView* panel) { confirmationPanel_ = panel; }
  ConfirmationPanelView* get_ConfirmationPanel() const { return confirmationPanel_.get(); }
  void set_InputGate(engine::Behaviour* gate) { inputGate_ = gate; }
  engine::Behaviour* get_InputGate() const { return inputGate_.get(); }
  void set_TextVariantPool(std::shared_ptr<TextVariantPool> pool) { textVariantPool_ = std::move(pool); }
  void set_TextKeys(std::vector<std::u16string> keys) { textKeys_ = std::move(keys); }
  void set_ScenarioAssignments(std::vector<std::pair<int, Definitions>> assignments) {
    scenarioAssignments_ = std::move(assignments);
  }
  void set_Decorations(std::vector<engine::Ref<engine::Behaviour>> decorations) {
    decorations_ = std::move(decorations);
  }
  void set_DecorationChance(int percent) { decorationChance_ = percent; }
  void set_IdleAnimationTargets(std::vector<engine::Ref<TweenPanel>> targets) { idleTargets_ = std::move(targets); }
  DescriptionView* get_Page4() const;
  ChallengeListPanel* get_Page7() const;

  // [SECTION] scenario and new game
  void ChooseScenario(TitleView* entry);
  void SetDifficulty(int difficulty);
  void PreviousDifficulty();
  void NextDifficulty();
  void ToggleVariant();
  // The variant icon's second button: the same as ToggleVariant.
  void ToggleVariantAgain() { ToggleVariant(); }
  void SetVariant(int variant);
  void CloseDetails();
  void StartNewGame();
  void ShowConfirmation();
  void ConfirmStart();
  void CancelConfirmation();
  void SetSceneForMode(int modeType);
  void SetupModeOne() { SetSceneForMode(1); }
  void SetupModeTwo() { SetupModeTwoOrThree(2); }
  void SetupModeThree() { SetupModeTwoOrThree(3); }
  void SetupModeFour();
  void SetupModeFive() { SetSceneForMode(5); }
  void SetupModeSix();
  void SetupModeSeven() { SetSceneForMode(7); }
  void FillModeTwoRows(std::u16string_view difficultyKey);
  void FillModeThreeRows();
  void FillModeFourRows(std::u16string_view difficultyKey);
  void FillUnlockLists();
  std::u16string PickVariantText(std::u16string_view difficultyKey, std::u16string_view rowKey);
  // The range as one number (min = max) or the range format, each bound plus the offset.
  static std::u16string RangeText(const IntRange& range, int offset);
  static std::u16string CountText(int count);
  // The confirmation text of a scenario's starting item keys.
  static std::u16string BuildConfirmationText(const std::vector<std::u16string>& keys);

  // [SECTION] content and settings
  void ShowRandomDecorations();
  void FillScenarioList();
  void FillAchievementTiles();
  void FillTextPage();
  void ApplyLanguageLayout();
  engine::Routine IdleAnimationLoop();
  engine::Routine AmbientSoundLoop();
  engine::Routine FillStatistics();
  void AppendStatLine(std::u16string_view label, std::u16string_view value);
  void AppendStatLine2(std::u16string_view label, std::u16string_view first, std::u16string_view second);
  static std::u16string PercentText(int part, int other);
  static float NextTime(float min, float max);
  // Stores the object as the control's tag when both exist (a destroyed one counts as none).
  static void AssignTag(engine::Object* value, dfControl* control);
  const std::map<int, Definitions>& get_ScenarioTable() const { return scenarioTable_; }
  // The table holds each mode type once; false (logged) for one it holds already.
  bool AddScenarios(int modeType, Definitions definitions);

  float get_MusicVolume() const;
  void set_MusicVolume(float value);
  float get_SoundVolume() const;
  void set_SoundVolume(float value);
  float get_CameraSensitivity() const;
  void set_CameraSensitivity(float value);
  bool get_OptionKey4() const;
  void set_OptionKey4(bool value);
  bool get_OptionKey5() const;
  void set_OptionKey5(bool value);
  bool get_OptionKey7() const;
  void set_OptionKey7(bool value);
  bool get_OptionKey8() const;
  void set_OptionKey8(bool value);
  bool get_OptionKey9() const;
  void set_OptionKey9(bool value);
  std::u16string get_SettingsText() const;
  std::u16string get_LanguageName() const;
  void SaveSettings();
  void SaveSettingsAsync();
  void ResetSettings();
  std::u16string NextLanguage();
  std::u16string PreviousLanguage();
  void ApplySoundVolumeLater();
  void ApplyMusicVolumeLater();
  void SyncSliders();

 private:
  void SetupModeTwoOrThree(int mode);
  GameDefinition* SelectedScenario() const;
  int SelectedMode() const;
  engine::Routine ApplyVolumeLater(bool music);

  int leaveAction_ = kNone;
  std::string targetScene_;
  std::vector<std::pair<int, Definitions>> scenarioAssignments_;
  std::map<int, Definitions> scenarioTable_;
  // Insertion order of the table, which the challenge list's collection follows.
  std::vector<int> scenarioOrder_;
  std::vector<engine::Ref<engine::Behaviour>> decorations_;
  int decorationChance_ = 15;
  std::vector<engine::Ref<TweenPanel>> idleTargets_;
  engine::Ref<PanelSwitch> pages_[kPageCount];
  engine::Ref<ConfirmationPanelView> confirmationPanel_;
  std::shared_ptr<TextVariantPool> textVariantPool_;
  std::vector<std::u16string> textKeys_;
  engine::Ref<engine::Behaviour> inputGate_;
  bool soundsEnabled_ = false;
  bool reloadRequested_ = false;
  bool slidersNeedSync_ = true;
  bool confirmationShown_ = false;
  engine::Ref<PanelSwitch> currentPage_;
  std::uint64_t changedToken_ = 0;
  bool changedSubscribed_ = false;
  std::function<void()> reloadCallback_;
};

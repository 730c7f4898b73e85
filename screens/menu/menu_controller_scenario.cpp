// MenuController: choosing a scenario, its difficulty and variant, its details rows and
// the set-up of a new game, which ends in the leave sequence.
#include <algorithm>
#include <optional>
#include <string>

#include "engine/debug.h"
#include "engine/text/format.h"
#include "engine/text/number_text.h"
#include "engine/text/text_util.h"
#include "engine/text/utf16.h"
#include "engine/ui/toggle.h"
#include "framework/achievement_store.h"
#include "framework/game_definition.h"
#include "framework/int_range.h"
#include "framework/localization_table.h"
#include "framework/named_entry.h"
#include "framework/profile_store.h"
#include "framework/settings_manager.h"
#include "screens/menu/menu_controller.h"
#include "screens/menu/menu_names.h"
#include "screens/menu/menu_views.h"
#include "screens/menu/scenario_details_view.h"
#include "screens/menu/ui_text_extensions.h"
#include "simulation/s_difficulty_data.h"
#include "simulation/text_variant_pool.h"
#include "world/character/item_data.h"

namespace names = menu_names;

namespace {

// Carries a scenario from the player's choice to the start of a new game. The choice, difficulty
// and variant live in the ProfileStore singleton, not in the controller, so the methods read them
// back from there. ChooseScenario stores the definition and then calls SetDifficulty, which fills
// the details rows for its mode. StartNewGame first asks for confirmation if the scenario has info
// keys, then runs the mode's set-up, settles targetScene_ and starts LeaveMenu. Once leaveAction_
// is set, the details can't be closed and a second start is ignored.
std::u16string Localized(std::u16string_view key) { return LocalizationTable::Lookup(key); }

std::u16string WithLineBreaks(std::u16string_view text) {
  return engine::Replace(text, names::kLineBreakMarker, names::kLineBreakText);
}

std::u16string Decimal(int value) { return engine::ToUtf16(std::to_string(value)); }

}  // namespace

GameDefinition* MenuController::SelectedScenario() const {
  ProfileStore* profile = ProfileStore::Instance();
  // Null means either no profile store or no scenario chosen; callers treat both alike.
  return profile != nullptr ? profile->get_GameDefinition() : nullptr;
}

int MenuController::SelectedMode() const {
  const GameDefinition* scenario = SelectedScenario();
  // 0 stands for no scenario and matches none of the modes 1 to 7, so the switches and mode checks
  // fall through.
  return scenario != nullptr ? scenario->get_ModeType() : 0;
}

void MenuController::ChooseScenario(TitleView* entry) {
  if (entry == nullptr || entry->get_Definition() == nullptr) return;
  ProfileStore* profile = ProfileStore::Instance();
  if (profile == nullptr) return;
  const std::shared_ptr<GameDefinition> definition = entry->get_Definition();
  // Must come before SetDifficulty at the end, which finds the mode through the stored definition
  // and would otherwise fill the rows of the previous scenario.
  profile->set_GameDefinition(definition);
  if (auto* details = dynamic_cast<ScenarioDetailsView*>(GetPage(5))) {
    details->ShowTab(definition->get_ModeType());
    details->SetHeader(entry->GetTitleText(), WithLineBreaks(Localized(definition->get_DescriptionKey())),
                       entry->GetIconSprite());
  }
  // Each choice starts at 2, the middle of the three difficulties, whatever was set before. This
  // call also fills the rows, so it comes after the tab and header are set.
  SetDifficulty(2);
}

void MenuController::SetDifficulty(int difficulty) {
  // Stored before the rows are filled, because the fills for modes 2, 3 and 4 take their record
  // from the profile store.
  if (ProfileStore* profile = ProfileStore::Instance()) profile->set_Difficulty(difficulty);
  auto* details = dynamic_cast<ScenarioDetailsView*>(GetPage(5));
  // The selected header button yields the key that the variant texts are picked by. It is empty
  // without a details page, but then the fills return early as well.
  const std::u16string key = details != nullptr ? details->SelectHeaderButton(difficulty) : std::u16string();
  // Modes 1, 6 and 7 have no rows to fill here. Modes 3 and 5 don't use the difficulty key.
  switch (SelectedMode()) {
    case 2: FillModeTwoRows(key); break;
    case 3: FillModeThreeRows(); break;
    case 4: FillModeFourRows(key); break;
    case 5: FillUnlockLists(); break;
    default: break;
  }
}

namespace {
// Previous and next difficulty of 1, 2 and 3; 0 for anything else.
int CycleDifficulty(int current, bool next) {
  if (current < 1 || current > 3) return 0;
  // Both directions wrap round. Next turns 1, 2, 3 into 2, 3, 1. Previous adds 1 instead of taking
  // 1 away, which keeps the remainder from going negative: 1 gives 2 % 3 + 1 = 3, 2 gives 1 and 3
  // gives 2.
  return next ? current % 3 + 1 : (current + 1) % 3 + 1;
}
}  // namespace

void MenuController::PreviousDifficulty() {
  ProfileStore* profile = ProfileStore::Instance();
  if (profile == nullptr) return;
  // CloseDetails sets the difficulty to 0, for which the cycle returns 0, so stepping does nothing
  // until a scenario is chosen again.
  if (const int d = CycleDifficulty(profile->get_Difficulty(), false); d != 0) SetDifficulty(d);
}

void MenuController::NextDifficulty() {
  ProfileStore* profile = ProfileStore::Instance();
  if (profile == nullptr) return;
  if (const int d = CycleDifficulty(profile->get_Difficulty(), true); d != 0) SetDifficulty(d);
}

void MenuController::ToggleVariant() {
  ProfileStore* profile = ProfileStore::Instance();
  if (profile == nullptr) return;
  // Only 1 turns into 2; 2 or a value not yet set turns into 1.
  SetVariant(profile->get_PlayerCharacter() == 1 ? 2 : 1);
}

void MenuController::SetVariant(int variant) {
  // The progress store's variant is the player character the session sets up.
  if (ProfileStore* profile = ProfileStore::Instance()) profile->set_PlayerCharacter(variant);
  if (auto* details = dynamic_cast<ScenarioDetailsView*>(GetPage(5)); details != nullptr && details->get_StateIcon()) {
    details->get_StateIcon()->SetState(variant);
  }
}

void MenuController::CloseDetails() {
  // Closing the details while the menu is being left would take the scenario from the
  // pending load.
  if (leaveAction_ != kNone) return;
  // The mode decides which event is raised and is read from the stored scenario, so this has to
  // run before the scenario is cleared below.
  if (GameDefinition::IsModeFiveOrSix(SelectedMode())) {
    if (!ChallengeDetailsClosed.empty()) ChallengeDetailsClosed.Invoke();
  } else if (!DetailsClosed.empty()) {
    DetailsClosed.Invoke();
  }
  if (ProfileStore* profile = ProfileStore::Instance()) {
    profile->set_Difficulty(0);
    profile->set_GameDefinition(nullptr);
  }
}

void MenuController::StartNewGame() {
  // One leave at a time: a second start would reset the run under a pending load.
  if (leaveAction_ != kNone) return;
  GameDefinition* scenario = SelectedScenario();
  ProfileStore* profile = ProfileStore::Instance();
  if (scenario == nullptr || profile == nullptr) return;
  // The first call for such a scenario stops here and shows the panel. ConfirmStart calls again
  // while confirmationShown_ is still true, and that call goes through.
  if (scenario->HasInfoKeys() && !confirmationShown_) {
    ShowConfirmation();
    PlayPageSound();
    return;
  }
  // Each set-up checks the mode again itself. Modes 1, 4, 5, 6 and 7 set the target scene there,
  // while modes 2 and 3 only hand their range to the profile store.
  switch (scenario->get_ModeType()) {
    case 1:
      profile->set_Text1(std::u16string(names::kModeOneStartText));
      SetupModeOne();
      break;
    case 2: SetupModeTwo(); break;
    case 3: SetupModeThree(); break;
    case 4:
      SetupModeFour();
      profile->set_Text1(std::u16string(names::kModeFourStartText));
      break;
    case 5: SetupModeFive(); break;
    case 6: SetupModeSix(); break;
    case 7: SetupModeSeven(); break;
    default: break;
  }
  if (scenario->IsModeTwoThreeOrFive()) {
    // Replaces the scene a set-up has chosen. For mode 5 the scene from SetupModeFive stays when
    // no text is returned.
    if (std::optional<std::u16string> scene = scenario->GetRandomNumberText()) targetScene_ = engine::ToUtf8(*scene);
  }
  // A scenario that names no scene has nowhere to go: leaving would fade to black and
  // load nothing, so the player stays on its details.
  if (targetScene_.empty()) {
    engine::Debug::LogError("MenuController: the scenario " + scenario->name() + " names no scene to start");
    return;
  }
  // Set before the sequence starts, since this value blocks another start or a close of the
  // details and ends the idle and ambient loops.
  leaveAction_ = kNewGame;
  StartCoroutine(LeaveMenu());
  PlayPageSound();
}

void MenuController::SetSceneForMode(int modeType) {
  GameDefinition* scenario = SelectedScenario();
  // The definition's scene name is its number format text (the random number's place).
  if (scenario != nullptr && scenario->get_ModeType() == modeType) targetScene_ = engine::ToUtf8(scenario->get_NumberFormat());
}

void MenuController::SetupModeTwoOrThree(int mode) {
  ProfileStore* profile = ProfileStore::Instance();
  GameDefinition* scenario = SelectedScenario();
  if (profile == nullptr || scenario == nullptr || scenario->get_ModeType() != mode) return;
  const int difficulty = profile->get_Difficulty();
  // Closed details leave the difficulty at 0, which has no record, so the range is not set for
  // anything outside 1 to 3.
  if (difficulty < 1 || difficulty > 3) return;
  const SDifficultyData record = scenario->get_Difficulties().ForDifficulty(difficulty);
  // These are the same two fields that the details rows of modes 2 and 3 show as counts, so the
  // rows and the game must keep reading the same pair.
  profile->SetIntRange(record._timeOffset, record._timeLimit);
}

void MenuController::SetupModeFour() {
  ProfileStore* profile = ProfileStore::Instance();
  if (profile == nullptr || SelectedMode() != 4) return;
  const SDifficultyData record = profile->GetDifficultyData();
  auto draw = [](const IntRange& range) {
    // std::clamp needs its lower bound first, so the bounds are sorted: a range entered as 5 to 2
    // still clamps to 2 to 5.
    return std::clamp(range.GetRandom(), std::min(range.get_Min(), range.get_Max()),
                      std::max(range.get_Min(), range.get_Max()));
  };
  const int a = draw(record._randomItemCount);
  const int b = draw(record._extraCharacterCount);
  const int c = draw(record._supplyBUnits);
  const int d = draw(record._supplyAUnits);
  // The details page shows ranges; the actual numbers are drawn at the start and passed here. Mind
  // the order: supply B goes before supply A, the reverse of the rows on the page.
  profile->NewGame(true, true, a, b, c, d);
  SetSceneForMode(4);
}

void MenuController::SetupModeSix() {
  ProfileStore* profile = ProfileStore::Instance();
  if (profile == nullptr || SelectedMode() != 6) return;
  // Mode 6 draws nothing and starts with all four counts at zero.
  profile->NewGame(false, true, 0, 0, 0, 0);
  SetSceneForMode(6);
}

// [SECTION] confirmation

std::u16string MenuController::BuildConfirmationText(const std::vector<std::u16string>& keys) {
  std::u16string text;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::u16string entry = Localized(keys[i]);
    // The first two entries are emphasised. The first is followed by one break and each later one
    // by two, so the first two stand on adjoining lines and a blank line follows every entry from
    // the second on.
    if (i < 2) {
      text += names::kEmphasisPrefix;
      text += entry;
      text += names::kEmphasisSuffix;
    } else {
      text += entry;
    }
    text += names::kLineBreakMarker;
    if (i >= 1) text += names::kLineBreakMarker;
  }
  return text;
}

void MenuController::ShowConfirmation() {
  GameDefinition* scenario = SelectedScenario();
  if (scenario == nullptr) return;
  if (ConfirmationPanelView* panel = confirmationPanel_.get()) {
    UITextExtensions::SetText(panel->get_Label(), BuildConfirmationText(scenario->get_InfoKeys()));
  }
  if (!ConfirmationShown.empty()) ConfirmationShown.Invoke();
  // Set even when there is no panel to fill. This flag is what lets the next StartNewGame past the
  // confirmation.
  confirmationShown_ = true;
}

void MenuController::ConfirmStart() {
  ConfirmationPanelView* panel = confirmationPanel_.get();
  // Both toggles must be on; otherwise the panel stays open and nothing happens.
  if (panel == nullptr || !panel->get_FirstToggle()->isOn() || !panel->get_SecondToggle()->isOn()) return;
  if (leaveAction_ != kNone) return;
  // Must run before confirmationShown_ is cleared, or StartNewGame would show the confirmation
  // again instead of starting.
  StartNewGame();
  if (!ConfirmationClosed.empty()) ConfirmationClosed.Invoke();
  confirmationShown_ = false;
  if (SettingsManager* settings = SettingsManager::Instance()) settings->SaveSettings(false);
}

void MenuController::CancelConfirmation() {
  if (!ConfirmationClosed.empty()) ConfirmationClosed.Invoke();
  // Clearing the flag makes the next start ask again.
  confirmationShown_ = false;
}

// [SECTION] details rows

std::u16string MenuController::PickVariantText(std::u16string_view difficultyKey, std::u16string_view rowKey) {
  if (textVariantPool_ == nullptr) return {};
  // A text is picked by difficulty and row together, so one row can read differently at each
  // difficulty. Without a pool the row gets an empty text.
  const std::vector<std::u16string> keys = {std::u16string(difficultyKey), std::u16string(rowKey)};
  return textVariantPool_->Pick(nullptr, u"", &keys, true);
}

std::u16string MenuController::CountText(int count) {
  return engine::FormatOrRaw(Localized(names::kCountLabelKey), count);
}

std::u16string MenuController::RangeText(const IntRange& range, int offset) {
  // The offset goes on both bounds: 2 to 4 with offset 1 is shown as 3 and 5, and 3 to 3 as the
  // single number 4.
  if (range.get_Min() == range.get_Max()) return Decimal(range.get_Min() + offset);
  return engine::FormatOrRaw(names::kRangeFormat, range.get_Min() + offset, range.get_Max() + offset);
}

void MenuController::FillModeTwoRows(std::u16string_view difficultyKey) {
  auto* details = dynamic_cast<ScenarioDetailsView*>(GetPage(5));
  ProfileStore* profile = ProfileStore::Instance();
  if (details == nullptr || profile == nullptr) return;
  StatRowsPanel* rows = details->get_FirstStatRows();
  const SDifficultyData record = profile->GetDifficultyData();
  rows->SetValue(names::kCountRowA, CountText(record._timeOffset));
  rows->SetValue(names::kCountRowB, CountText(record._timeLimit));
  // Mode 2 fills a row for each variant key; mode 4 leaves out the one at index 1.
  for (std::u16string_view key : names::kVariantKeys) rows->SetValue(key, PickVariantText(difficultyKey, key));
}

void MenuController::FillModeThreeRows() {
  auto* details = dynamic_cast<ScenarioDetailsView*>(GetPage(5));
  ProfileStore* profile = ProfileStore::Instance();
  if (details == nullptr || profile == nullptr) return;
  StatRowsPanel* rows = details->get_SecondStatRows();
  const SDifficultyData record = profile->GetDifficultyData();
  // The same two counts as for mode 2, but on the second rows panel and without variant texts.
  rows->SetValue(names::kCountRowA, CountText(record._timeOffset));
  rows->SetValue(names::kCountRowB, CountText(record._timeLimit));
}

void MenuController::FillModeFourRows(std::u16string_view difficultyKey) {
  auto* details = dynamic_cast<ScenarioDetailsView*>(GetPage(5));
  ProfileStore* profile = ProfileStore::Instance();
  if (details == nullptr || profile == nullptr) return;
  StatRowsPanel* rows = details->get_ThirdStatRows();
  const SDifficultyData record = profile->GetDifficultyData();
  // The first range counts the people besides the player, who is one more.
  rows->SetValue(names::kRangeRow1, RangeText(record._extraCharacterCount, 1));
  rows->SetValue(names::kVariantKeys[0], PickVariantText(difficultyKey, names::kVariantKeys[0]));
  rows->SetValue(names::kRangeRow2, RangeText(record._supplyAUnits, 0));
  rows->SetValue(names::kRangeRow3, RangeText(record._supplyBUnits, 0));
  // Index 0 was set above and index 1 has no row in this mode, so the loop runs from 2 to 5.
  for (int i = 2; i < 6; ++i) rows->SetValue(names::kVariantKeys[i], PickVariantText(difficultyKey, names::kVariantKeys[i]));
}

void MenuController::FillUnlockLists() {
  auto* details = dynamic_cast<ScenarioDetailsView*>(GetPage(5));
  GameDefinition* scenario = SelectedScenario();
  SettingsManager* settings = SettingsManager::Instance();
  if (details == nullptr || scenario == nullptr || settings == nullptr) return;
  std::vector<std::u16string> items;
  for (const auto& item : scenario->get_FilteredItemsB()) {
    // Empty slots in the scenario's item list are skipped, so the list may be shorter than the
    // definition's.
    if (item != nullptr) items.push_back(item->get_IconName());
  }
  const std::vector<NamedEntry*> records = settings->get_Achievements().CollectUnlocked(scenario->get_UnlockId());
  std::vector<std::u16string> unlocked;
  for (const NamedEntry* record : records) {
    for (const std::u16string& name : record->get_Names()) unlocked.push_back(name);
  }
  // The caption depends on the names, not on the records: records without any names still get the
  // "none" caption.
  std::u16string captionKey(names::kNoneCaptionKey);
  if (!unlocked.empty()) {
    captionKey = names::kUnlockedCaptionKey;
    for (std::u16string& name : unlocked) name = std::u16string(names::kUnlockPrefix) + name;
  }
  std::u16string caption = Localized(captionKey);
  if (!records.empty()) {
    // The title comes from the first record alone, even when several were collected.
    caption = engine::FormatOrRaw(caption, engine::ToUpperInvariant(Localized(records.front()->get_TitleKey())));
  }
  // Both lists are locals passed by address, so the pointers are good only for the length of this
  // call.
  details->get_ItemLists()->Show(&items, caption, &unlocked);
}

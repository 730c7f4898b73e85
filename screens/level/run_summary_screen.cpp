/*
 * Turns the profile's run statistics into the end screen and leads from it back to the menu. Start
 * calls Setup, which queues the ending sound, fills the statistics columns, sets the badges and
 * chooses the ending text. Update waits for input and hands over to Continue, whose fade ends in
 * LeaveToMenu. The statistics are fetched from the profile again wherever they are needed, so they
 * must stay intact until LeaveToMenu resets them. BuildSummary also runs on orientation changes
 * and therefore has to be repeatable.
 */
#include "screens/level/run_summary_screen.h"

#include <algorithm>
#include <vector>

#include "engine/input/input.h"
#include "engine/text/format.h"
#include "engine/text/text_util.h"
#include "engine/ui/rect_transform.h"
#include "framework/game_definition.h"
#include "framework/orientation_watcher.h"
#include "framework/profile_store.h"
#include "framework/run_statistics.h"
#include "framework/scene_fade_controller.h"
#include "framework/scene_loading_manager.h"
#include "framework/scene_utils.h"
#include "framework/screen_transition.h"
#include "framework/settings_manager.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/localized.h"
#include "screens/menu/ui_text_extensions.h"
#include "simulation/text_variant_pool.h"

namespace names = run_summary_names;

namespace {

// Without a profile or a definition the mode is 0, which takes the same default branches in Setup
// and PickEndingSound as an unlisted mode.
int ModeType() {
  ProfileStore* profile = ProfileStore::Instance();
  GameDefinition* definition = profile != nullptr ? profile->get_GameDefinition() : nullptr;
  return definition != nullptr ? definition->get_ModeType() : 0;
}

// The pointer refers to statistics held by the profile, so callers must not delete it and must
// test it for null.
RunStatistics* Statistics() {
  ProfileStore* profile = ProfileStore::Instance();
  return profile != nullptr ? &profile->get_RunStatistics() : nullptr;
}

// A win needs both the player in the shelter and EndFlag1; a missing profile counts as not won.
bool Won(const RunStatistics& stats) {
  ProfileStore* profile = ProfileStore::Instance();
  return profile != nullptr && profile->get_PlayerInShelter() && stats.get_EndFlag1();
}

std::u16string LanguageCode() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->GetLanguageCode() : std::u16string();
}

void Place(engine::ui::Text* text, engine::Vector2 size, engine::Vector2 position) {
  if (auto* rect = text->GetComponent<engine::ui::RectTransform>()) {
    rect->set_sizeDelta(size);
    rect->set_anchoredPosition(position);
  }
}

}  // namespace

void RunSummaryScreen::set_EndingTexts(TextVariantPool* value) { endingTexts_ = value; }

void RunSummaryScreen::Start() {
  // Setup comes before the fade so that the columns, badges and ending text are filled in when the
  // picture appears.
  Setup();
  StartCoroutine(SceneFadeController::FadeRoutine(true, false, false, nullptr, false, nullptr, kFadeSeconds, 0.0f));
  OrientationWatcher::add_OrientationChanged(this, &RunSummaryScreen::OnOrientationChanged);
}

void RunSummaryScreen::OnDestroy() {
  // Names the same object and member that Start registered, so no callback to a destroyed screen
  // is left behind.
  OrientationWatcher::remove_OrientationChanged(this, &RunSummaryScreen::OnOrientationChanged);
}

void RunSummaryScreen::Update() {
  if (ScreenTransition::get_IsRunning()) return;
  // A touch counts for as long as it is held, so a finger still down when the transition ends
  // continues at once.
  if ((engine::Input::anyKeyDown() || engine::Input::touchCount() > 0) && !continued_) Continue();
}

void RunSummaryScreen::Continue() {
  // Set before the fade starts: Update keeps running during it, and without the flag another key
  // press would start a second fade and a second scene load.
  continued_ = true;
  SceneUtils::StopSound(music_.get(), false, 0.0f);
  // The callback runs when the fade is over, so it holds a reference it can test instead of a bare
  // this pointer; if the screen is gone by then, nothing happens.
  const engine::Ref<RunSummaryScreen> self(this);
  StartCoroutine(SceneFadeController::FadeRoutine(false, false, false, nullptr, false,
                                                  [self] {
                                                    if (RunSummaryScreen* screen = self.get()) screen->LeaveToMenu();
                                                  },
                                                  kFadeSeconds, 0.0f));
}

void RunSummaryScreen::LeaveToMenu() {
  if (RunStatistics* stats = Statistics()) stats->Reset();
  if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) {
    // BeginLoad is not given the scene, so the name has to be set first.
    loader->set_SceneName(std::string(framework_names::kMenuSceneName));
    loader->BeginLoad(false);
  }
}

void RunSummaryScreen::ClearEndingText() {
  // Hides the text by making it fully transparent; the string itself stays. The phase below is set
  // even when there is no text.
  if (engine::ui::Text* text = endingText_.get()) text->set_color({0.0f, 0.0f, 0.0f, 0.0f});
  if (ProfileStore* profile = ProfileStore::Instance()) profile->set_Phase(3);
}

std::size_t RunSummaryScreen::SplitIndex(std::u16string_view line) {
  // No colon reads as a colon just before the text: the label keeps the first character.
  const std::size_t colon = line.find(u':');
  // "Days: 12" has its colon at 4 and splits at 6 into "Days: " and "12". "Days:" would also split
  // at 6 but is clamped to 5, leaving an empty value.
  const std::size_t split = colon == std::u16string_view::npos ? 1 : colon + 2;
  return std::min(split, line.size());
}

void RunSummaryScreen::AddStatLine(std::u16string_view format, std::span<const engine::Value> args, bool rightBlock) {
  if (format.empty() || args.empty()) return;
  const std::u16string line = engine::FormatValuesOrRaw(format, args);
  const std::size_t split = SplitIndex(line);
  engine::ui::Text* titles = (rightBlock ? rightTitles_ : leftTitles_).get();
  engine::ui::Text* values = (rightBlock ? rightValues_ : leftValues_).get();
  // Both columns are checked before either is written, and both get one line end per call. A row
  // added to one alone would shift the later values away from their labels.
  if (titles == nullptr || values == nullptr) return;
  UITextExtensions::SetText(titles, titles->text() + line.substr(0, split) + std::u16string(names::kLineEnd));
  UITextExtensions::SetText(values, values->text() + line.substr(split) + std::u16string(names::kLineEnd));
}

void RunSummaryScreen::BuildSummary() {
  engine::ui::Text* leftTitles = leftTitles_.get();
  engine::ui::Text* rightTitles = rightTitles_.get();
  engine::ui::Text* leftValues = leftValues_.get();
  engine::ui::Text* rightValues = rightValues_.get();
  if (leftTitles == nullptr || rightTitles == nullptr || leftValues == nullptr || rightValues == nullptr) return;
  const std::u16string language = LanguageCode();
  // These two languages get their own column sizes and positions; for others the layout from the
  // scene stays. The numbers are absolute, so a repeated call changes nothing.
  if (language == names::kWideLanguageA || language == names::kWideLanguageB) {
    Place(leftTitles, {190.0f, 350.0f}, {170.0f, 270.0f});
    Place(rightTitles, {180.0f, 350.0f}, {-855.0f, 270.0f});
    Place(leftValues, {650.0f, 350.0f}, {600.0f, 270.0f});
    Place(rightValues, {650.0f, 350.0f}, {-440.0f, 270.0f});
  }
  // AddStatLine appends to what the columns hold, so without this an orientation change would list
  // the statistics twice.
  for (engine::ui::Text* text : {leftTitles, rightTitles, leftValues, rightValues}) UITextExtensions::SetText(text, u"");
  const RunStatistics* stats = Statistics();
  // In other modes, or without statistics, the columns stay empty.
  if (stats != nullptr && GameDefinition::IsModeTwoFourSixOrSeven(ModeType())) {
    auto line = [this](std::u16string_view key, std::initializer_list<engine::Value> args, bool right) {
      AddStatLine(LocalizedText(key), std::span<const engine::Value>(args.begin(), args.size()), right);
    };
    // The order of these calls is the order of the rows within a block.
    line(names::kLineDays, {stats->get_Day()}, false);
    line(names::kLineFirstAmount, {stats->get_SupplyBRationed()}, false);
    line(names::kLineSecondAmount, {stats->get_SupplyARationed()}, false);
    line(names::kLineEndValue, {stats->get_EndValue()}, false);
    line(names::kLineAccepted, {stats->get_AcceptedQuestions()}, true);
    line(names::kLineDeclined, {stats->get_DeclinedQuestions()}, true);
    line(names::kLineTrips, {stats->get_Returns(), stats->get_Expeditions()}, true);
    line(names::kLineActions, {stats->get_ActionCount()}, true);
  }
  if (language == names::kWideLanguageA) {
    for (engine::ui::Text* text : {leftTitles, rightTitles, leftValues, rightValues}) text->set_fontSize(43);
  }
}

void RunSummaryScreen::Setup() {
  // The routine waits before it reads anything, so starting it first does not hold up the rest. It
  // starts even without statistics and then finds no sound to play.
  StartCoroutine(EndingSound());
  BuildSummary();
  const RunStatistics* stats = Statistics();
  if (stats == nullptr) return;
  const bool won = Won(*stats);
  const int kind = stats->get_EndKind();
  // The first two badges exclude kind 4 and the third requires it, so the third cannot appear
  // together with the others. The third does not ask for a win.
  if (engine::Behaviour* badge = firstBadge_.get())
    badge->set_enabled(won && stats->IsSurvivor(names::kFirstName) && kind != 4);
  if (engine::Behaviour* badge = secondBadge_.get())
    badge->set_enabled(won && stats->IsSurvivor(names::kSecondName) && kind != 4);
  if (engine::Behaviour* badge = thirdBadge_.get()) badge->set_enabled(stats->get_EndFlag3() && kind == 4);

  const int mode = ModeType();
  std::u16string_view endingKey;
  // EndFlag4 outranks the mode and the result.
  if (stats->get_EndFlag4()) {
    endingKey = names::kEndingA;
  } else if (mode == 5 || mode == 6) {
    // In mode 6 either of the two survivors is enough, even without a win; in mode 5 the win
    // decides. Both modes also need EndFlag3 for kEndingB.
    const bool special = mode == 6 ? stats->IsSurvivor(names::kFirstName) || stats->IsSurvivor(names::kSecondName) : won;
    endingKey = stats->get_EndFlag3() && special ? names::kEndingB : names::kEndingC;
  } else {
    // A win with EndFlag2 set gets the same key as a loss.
    endingKey = won && !stats->get_EndFlag2() ? names::kEndingE : names::kEndingD;
  }
  std::u16string_view modeKey = names::kModeKey0;
  if (mode == 5 || mode == 6) {
    modeKey = names::kModeKey56;
  } else if (mode == 4) {
    modeKey = names::kModeKey4;
  } else if (mode == 3) {
    modeKey = names::kModeKey3;
  }
  TextVariantPool* pool = endingTexts_.get();
  engine::ui::Text* text = endingText_.get();
  if (pool == nullptr || text == nullptr) return;
  const std::vector<std::u16string> keys{std::u16string(endingKey), std::u16string(modeKey)};
  UITextExtensions::SetText(text, engine::ToUpperInvariant(pool->Pick(&keys, u"", nullptr, true)));
}

// The order of the tests is the priority. A name in EndText2 overrides everything, then mode 3
// takes kSoundLost even for a win, and EndFlag4 comes before the checks for modes 5 and 6, which
// do not look at the win.
std::u16string RunSummaryScreen::PickEndingSound() {
  const RunStatistics* stats = Statistics();
  if (stats == nullptr) return {};
  if (!stats->get_EndText2().empty()) return stats->get_EndText2();
  const int mode = ModeType();
  const bool won = Won(*stats);
  if (mode == 3) return std::u16string(names::kSoundLost);
  if (stats->get_EndFlag4()) return std::u16string(names::kSoundA);
  if ((mode == 5 || mode == 6) && stats->get_EndFlag3()) return std::u16string(names::kSoundB);
  if (!won) return std::u16string(names::kSoundLost);
  if (stats->get_EndFlag3()) {
    const int kind = stats->get_EndKind();
    // Kinds 2 to 6 map to entries 0 to 4, so kind 5 reads entry 3. The range test keeps the index
    // inside those entries; other kinds are silent.
    if (kind >= 2 && kind <= 6) return std::u16string(names::kSoundByKind[kind - 2]);
    return {};
  }
  if (stats->get_EndFlag2()) return stats->get_EndKind() == 1 ? std::u16string(names::kSoundWon) : std::u16string();
  return std::u16string(names::kSoundLost);
}

engine::Routine RunSummaryScreen::EndingSound() {
  // The sound is chosen after the wait, from the statistics as they are then. The delay of 0.75 s
  // is shorter than the 1.5 s fade in Continue, so even an immediate key press leaves the
  // statistics in place for the choice. Raising it above the fade time would break that.
  co_await engine::WaitForSeconds(kSoundDelay);
  const std::u16string sound = PickEndingSound();
  if (!sound.empty()) SceneUtils::PlaySoundByName(sound, false, nullptr, 0.0f);
}

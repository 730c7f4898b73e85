// MenuController: what start-up puts on the pages (decorations, the challenge list, the
// achievement tiles, the text page, the language layout), the idle and ambient loops,
// the lifetime statistics text and the settings page's bindings.
#include <algorithm>
#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "engine/random.h"
#include "engine/text/format.h"
#include "engine/text/number_text.h"
#include "engine/text/text_util.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/audio_manager.h"
#include "framework/game_definition.h"
#include "framework/localization_table.h"
#include "framework/prefs_util.h"
#include "framework/scene_utils.h"
#include "framework/settings_manager.h"
#include "screens/menu/catalogue_view.h"
#include "screens/menu/challenge_list_panel.h"
#include "screens/menu/menu_controller.h"
#include "screens/menu/menu_names.h"
#include "screens/menu/menu_views.h"
#include "screens/menu/scenario_details_view.h"
#include "screens/menu/ui_text_extensions.h"
#include "simulation/text_variant_pool.h"
#include "ui/core/df_control.h"

namespace names = menu_names;

namespace {
// Puts content on the menu's pages, runs two timed loops and links the settings page to the
// SettingsManager singleton. The scenario table takes the definitions loaded by mode first and the
// assigned lists second, and the challenge list is drawn from its modes 5 and 6. Pages are reached
// through GetPage and a cast, so a missing page is skipped. Both loops watch leaveAction_ and end
// once a leave has begun. The statistics coroutine waits for the localization, clears the log
// label and appends line by line, so its call order is the order on the page.
constexpr float kLoopPoll = 0.5f;
constexpr float kIntervalMin = 12.0f;
constexpr float kIntervalMax = 30.0f;
}  // namespace

// [SECTION] start-up content

void MenuController::ShowRandomDecorations() {
  if (decorations_.empty()) return;
  std::vector<std::string> shownNames;
  // Objects that share a name are alternatives: once one of them is active, later ones get no draw
  // and keep the active state they already had. Those met before it have had their own draw and
  // were switched off if it failed.
  for (const engine::Ref<engine::Behaviour>& decoration : decorations_) {
    if (!decoration) continue;
    engine::GameObject* object = decoration->gameObject();
    if (std::find(shownNames.begin(), shownNames.end(), object->name()) == shownNames.end()) {
      // The draw is compared with "at least", so with the default chance of 15 a draw of 15 shows
      // the object and 16 hides it.
      object->SetActive(decorationChance_ >= engine::Random::Range(0, 100));
    }
    // Asks for the real state instead of the draw's result, so an object under an inactive parent
    // does not claim its name.
    if (decoration->isActiveAndEnabled()) shownNames.push_back(object->name());
  }
}

bool MenuController::AddScenarios(int modeType, Definitions definitions) {
  // The first list for a mode wins. The check comes before the emplace, so a refused list leaves
  // both the table and scenarioOrder_ untouched and the two stay in step.
  if (scenarioTable_.contains(modeType)) {
    engine::Debug::LogError("MenuController: scenarios of mode type " + std::to_string(modeType) +
                            " are assigned twice");
    return false;
  }
  scenarioTable_.emplace(modeType, std::move(definitions));
  scenarioOrder_.push_back(modeType);
  return true;
}

void MenuController::FillScenarioList() {
  // Modes 5, 6 and 7 are loaded before the assigned lists, so an assignment for one of them is
  // refused and logged. A mode without definitions still gets an empty entry, which makes the
  // later at() lookup valid.
  for (int mode : {5, 6, 7}) AddScenarios(mode, GameDefinition::LoadAllForMode(mode).value_or(Definitions{}));
  for (auto& [mode, definitions] : scenarioAssignments_) AddScenarios(mode, definitions);
  Definitions challenges;
  // The map sorts by mode, while this walks the insertion order. As the loads above run 5 then 6,
  // mode 5's challenges come before mode 6's.
  for (int mode : scenarioOrder_) {
    if (mode != 5 && mode != 6) continue;
    const Definitions& definitions = scenarioTable_.at(mode);
    challenges.insert(challenges.end(), definitions.begin(), definitions.end());
  }
  if (ChallengeListPanel* list = get_Page7()) {
    list->set_Source(challenges);
    list->ShowPage(nullptr, 4, ChallengeListPanel::kRowsPerPage);
  }
}

void MenuController::FillAchievementTiles() {
  auto* records = dynamic_cast<CatalogueView*>(GetPage(3));
  SettingsManager* settings = SettingsManager::Instance();
  if (records == nullptr) return;
  if (settings != nullptr && settings->get_Achievements().get_AchievementTable() != nullptr) {
    const int count = settings->get_Achievements().get_AchievementTable()->get_Count();
    for (int i = 0; i < count; ++i) records->ShowEntry(i);
  }
  // The tiles are placed even when there is no achievement table to show entries from.
  records->SetTilePosition(-300.0f, 380.0f);
}

void MenuController::FillTextPage() {
  if (textKeys_.empty()) return;
  DescriptionView* page = get_Page4();
  std::u16string format;
  // The texts are joined before formatting, so the keys together make one format and share the
  // same three arguments.
  for (const std::u16string& key : textKeys_) format += LocalizationTable::Lookup(key);
  format = UITextExtensions::WithLineBreaks(format);
  if (page == nullptr) return;
  const auto& colours = names::kTextPageColours;
  UITextExtensions::SetText(page->get_Text(), engine::FormatOrRaw(format, colours[0], colours[1], colours[2]));
  // The label gets the same text as the page, but with the fourth colour in all three places.
  UITextExtensions::SetText(page->get_Label(), engine::FormatOrRaw(format, colours[3], colours[3], colours[3]));
}

void MenuController::ApplyLanguageLayout() {
  SettingsManager* settings = SettingsManager::Instance();
  // Without a settings manager both pages are still called, with an empty language code.
  const std::u16string code = settings != nullptr ? settings->GetLanguageCode() : std::u16string();
  if (auto* main = dynamic_cast<MainPageView*>(GetPage(1))) main->ApplyLanguageOffset(code);
  if (auto* details = dynamic_cast<ScenarioDetailsView*>(GetPage(5))) details->ApplyLanguageFontSize(code);
}

// Gives a point on the game clock, not a duration: called at 100 s with 12 and 30, it returns a
// time between 112 and 130.
float MenuController::NextTime(float min, float max) { return engine::Time::time() + engine::Random::Range(min, max); }

void MenuController::AssignTag(engine::Object* value, dfControl* control) {
  if (value == nullptr || value->isDestroyed() || control == nullptr || control->isDestroyed()) return;
  control->set_Tag(value);
}

engine::Routine MenuController::IdleAnimationLoop() {
  float next = NextTime(kIntervalMin, kIntervalMax);
  while (leaveAction_ == kNone) {
    co_await engine::WaitForSeconds(kLoopPoll);
    // The loop wakes every half second and compares clocks, so a flip comes up to about one poll
    // after its due time, and a leave is noticed without waiting out the whole interval.
    if (engine::Time::time() <= next) continue;
    // The next due time is set before a target is picked, so a pick that finds nothing waits a
    // full interval instead of trying again at the next poll.
    next = NextTime(kIntervalMin, kIntervalMax);
    const int flip = engine::Random::Range(0, 2);
    // With no targets there is nothing to flip: the pick is skipped.
    if (idleTargets_.empty()) continue;
    TweenPanel* target = idleTargets_[static_cast<std::size_t>(
                                          engine::Random::Range(0, static_cast<int>(idleTargets_.size())))]
                             .get();
    if (target == nullptr) continue;
    if (flip == 0) {
      // Half a turn about both x and z equals half a turn about y, so the panel is shown turned
      // round and goes back to no rotation when hidden.
      target->transform()->set_eulerAngles({180.0f, 0.0f, 180.0f});
      target->Show();
    } else {
      target->transform()->set_eulerAngles({0.0f, 0.0f, 0.0f});
      target->Hide();
    }
  }
}

engine::Routine MenuController::AmbientSoundLoop() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMuted(false);
  float next = NextTime(kIntervalMin, kIntervalMax);
  while (leaveAction_ == kNone) {
    co_await engine::WaitForSeconds(kLoopPoll);
    // A leave can begin during the wait. Without this second check one more sound could start
    // after it.
    if (leaveAction_ != kNone) break;
    if (engine::Time::time() <= next) continue;
    next = NextTime(kIntervalMin, kIntervalMax);
    SceneUtils::PlaySoundByName(names::kAmbientSound, false, nullptr, 0.0f);
  }
}

// [SECTION] lifetime statistics

void MenuController::AppendStatLine(std::u16string_view label, std::u16string_view value) {
  auto* records = dynamic_cast<CatalogueView*>(GetPage(3));
  // An empty label or value drops the whole line, so a missing text leaves no blank row.
  if (records == nullptr || label.empty() || value.empty()) return;
  engine::ui::Text* text = records->get_LogLabel();
  // The label is itself the format and the value its argument. The line is added to the text
  // already there, so the label must be cleared before a new fill.
  UITextExtensions::SetText(text, UITextExtensions::GetText(text) + engine::FormatOrRaw(label, value) + u"\n");
}

void MenuController::AppendStatLine2(std::u16string_view label, std::u16string_view first,
                                     std::u16string_view second) {
  auto* records = dynamic_cast<CatalogueView*>(GetPage(3));
  if (records == nullptr || label.empty() || first.empty() || second.empty()) return;
  engine::ui::Text* text = records->get_LogLabel();
  UITextExtensions::SetText(text, UITextExtensions::GetText(text) + engine::FormatOrRaw(label, first, second) + u"\n");
}

std::u16string MenuController::PercentText(int part, int other) {
  const float total = static_cast<float>(part + other);
  // With both counts at zero there is no share to compute, and this avoids dividing by zero.
  // Otherwise 3 and 1 give 3 / 4 * 100 = 75.
  if (engine::Mathf::Approximately(total, 0.0f)) return LocalizationTable::Lookup(names::kNoValueKey);
  std::u16string text;
  engine::FormatValue(engine::Value(static_cast<float>(part) / total * 100.0f), names::kPercentFormat, text);
  return text;
}

engine::Routine MenuController::FillStatistics() {
  auto* records = dynamic_cast<CatalogueView*>(GetPage(3));
  if (records == nullptr) co_return;
  // The labels come from the localization, so nothing is written until the manager exists and its
  // texts are ready.
  while (SettingsManager::Instance() == nullptr || !SettingsManager::Instance()->get_Localization().IsReady()) {
    co_await engine::WaitForSeconds(0.5f);
  }
  // Clears the label because the lines below append to it; a second run would otherwise repeat the
  // list.
  UITextExtensions::SetText(records->get_LogLabel(), u"");
  // Lines and statistics are both counted from 1 here, while the key tables start at 0.
  auto label = [](int line) { return LocalizationTable::Lookup(names::kStatLabelKeys[line - 1]); };
  auto stat = [](int key) { return PrefsUtil::GetPrefValue<int>(names::kStatKeys[key - 1]); };
  auto decimal = [](int value) { return engine::ToUtf16(std::to_string(value)); };
  auto floatText = [](int key) {
    std::u16string text;
    engine::FormatValue(engine::Value(PrefsUtil::GetPrefValue<float>(names::kStatKeys[key - 1])), u"", text);
    return text;
  };
  for (int line = 1; line <= 8; ++line) AppendStatLine(label(line), decimal(stat(line)));
  AppendStatLine(label(9), PercentText(stat(7), stat(8)));
  const int expeditions = stat(9);
  // Shows statistic 9 less statistic 10, then statistic 9 itself: 12 and 3 give 9 and 12.
  AppendStatLine2(label(10), decimal(expeditions - stat(10)), decimal(expeditions));
  for (int line = 11; line <= 16; ++line) AppendStatLine(label(line), decimal(stat(line - 1)));
  AppendStatLine(label(17), floatText(16));
  AppendStatLine(label(18), floatText(17));
  const int total = stat(5);
  const int count = stat(18);
  // A whole-number average of statistic 5 over statistic 18, cut down and not rounded: 17 over 5
  // shows 3. It shows 0 when either is below 1, which also keeps the division from a zero count.
  AppendStatLine(label(19), decimal(total >= 1 && count >= 1 ? total / count : 0));
}

// [SECTION] settings page

namespace {
// The accessors below need the settings manager to exist. Code that can run without it, such as
// SyncSliders, asks Instance() itself and checks for null.
SettingsManager& Settings() { return *SettingsManager::Instance(); }
}  // namespace

float MenuController::get_MusicVolume() const { return Settings().get_MusicVolume(); }
void MenuController::set_MusicVolume(float value) { Settings().set_MusicVolume(value); }
float MenuController::get_SoundVolume() const { return Settings().get_EffectsVolume(); }
void MenuController::set_SoundVolume(float value) { Settings().set_EffectsVolume(value); }
float MenuController::get_CameraSensitivity() const { return Settings().get_CameraSensitivity(); }
void MenuController::set_CameraSensitivity(float value) { Settings().set_CameraSensitivity(value); }
// Option 4 is the skip-intro setting; the other option keys go to settings of the same number.
bool MenuController::get_OptionKey4() const { return Settings().get_SkipIntro(); }
void MenuController::set_OptionKey4(bool value) { Settings().set_SkipIntro(value); }
bool MenuController::get_OptionKey5() const { return Settings().get_Option5(); }
void MenuController::set_OptionKey5(bool value) { Settings().set_Option5(value); }
bool MenuController::get_OptionKey7() const { return Settings().get_Option7(); }
void MenuController::set_OptionKey7(bool value) { Settings().set_Option7(value); }
bool MenuController::get_OptionKey8() const { return Settings().get_Option8(); }
void MenuController::set_OptionKey8(bool value) { Settings().set_Option8(value); }
bool MenuController::get_OptionKey9() const { return Settings().get_Option9(); }
void MenuController::set_OptionKey9(bool value) { Settings().set_Option9(value); }
std::u16string MenuController::get_SettingsText() const { return Settings().get_SpareText(); }

std::u16string MenuController::get_LanguageName() const {
  // The language name is looked up by key in the current localization and then put in capitals for
  // display.
  return engine::ToUpperInvariant(Settings().get_Localization().GetText(Settings().get_LanguageNameKey()));
}

void MenuController::SaveSettings() { Settings().SaveAsync(); }
void MenuController::SaveSettingsAsync() { Settings().SaveAsync(); }
void MenuController::ResetSettings() { Settings().ResetSettings(); }
std::u16string MenuController::NextLanguage() { return Settings().NextLanguage(); }
std::u16string MenuController::PreviousLanguage() { return Settings().PreviousLanguage(); }
void MenuController::ApplySoundVolumeLater() { StartCoroutine(ApplyVolumeLater(false)); }
void MenuController::ApplyMusicVolumeLater() { StartCoroutine(ApplyVolumeLater(true)); }

engine::Routine MenuController::ApplyVolumeLater(bool music) {
  // No value is carried across the wait. The manager is fetched again afterwards, as it may be
  // gone by then, and each call starts a wait of its own.
  co_await engine::WaitForSeconds(0.1f);
  if (SettingsManager* settings = SettingsManager::Instance()) {
    if (music) {
      settings->ApplyMusicVolume();
    } else {
      settings->ApplyEffectsVolume();
    }
  }
}

// The page names its sliders by position: the third is music, the second effects and the first
// camera sensitivity.
void MenuController::SyncSliders() {
  auto* page = dynamic_cast<SettingsPageView*>(GetPage(2));
  SettingsManager* settings = SettingsManager::Instance();
  if (page == nullptr || settings == nullptr) return;
  // Setting a slider raises its value changed as a player's move would, so the bound
  // setters and deferred applies run once now.
  if (engine::ui::Slider* music = page->get_ThirdSlider()) music->set_value(settings->get_MusicVolume());
  if (engine::ui::Slider* sound = page->get_SecondSlider()) sound->set_value(settings->get_EffectsVolume());
  if (engine::ui::Slider* camera = page->get_FirstSlider()) camera->set_value(settings->get_CameraSensitivity());
}

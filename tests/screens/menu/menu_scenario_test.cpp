// Choosing a scenario, its difficulty and variant, the details rows and new-game set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/text/utf16.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "screens/menu/challenge_list_panel.h"
#include "screens/menu/menu_names.h"
#include "screens/menu/menu_views.h"
#include "screens/menu/scenario_details_view.h"
#include "tests/screens/menu/menu_fixture.h"
#include "world/character/item_data.h"
#include "world/character/level_scene.h"

namespace {

class MenuScenarioTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    MenuSceneTest::SetUp();
    details = dynamic_cast<ScenarioDetailsView*>(controller->GetPage(5));
    ASSERT_NE(details, nullptr);
    controller->MenuLeaving.AddListener([this] { ++leaving; });
  }
  // Chooses the definition through an entry, as a click on a scenario list does.
  void Choose(std::shared_ptr<GameDefinition> definition) {
    engine::GameObject* object = engine::GameObject::Create("Entry");
    auto* entry = object->AddComponent<TitleView>();
    entry->set_Definition(std::move(definition));
    controller->ChooseScenario(entry);
  }
  std::u16string Row(StatRowsPanel* rows, std::u16string_view key) { return rows->GetValue(key)->text(); }

  static nlohmann::json Record(std::pair<int, int> items, std::pair<int, int> people, std::pair<int, int> soup,
                               std::pair<int, int> water) {
    return {{"timeOffset", 15},
            {"timeLimit", 90},
            {"randomItemCount", {items.first, items.second}},
            {"extraCharacterCount", {people.first, people.second}},
            {"supplyAUnits", {soup.first, soup.second}},
            {"supplyBUnits", {water.first, water.second}}};
  }

  ScenarioDetailsView* details = nullptr;
  int leaving = 0;
};

TEST_F(MenuScenarioTest, DifficultyCyclesThroughItsTableAndChoosingResetsItToNormal) {
  Choose(Definition("survival", {{"modeType", 4}, {"numberFormat", "Shelter"}}));
  EXPECT_EQ(profile->get_Difficulty(), 2);
  struct Step {
    bool next;
    int expected;
  };
  for (const Step& step : {Step{true, 3}, Step{true, 1}, Step{false, 3}, Step{false, 2}, Step{false, 1}}) {
    SCOPED_TRACE(step.expected);
    step.next ? controller->NextDifficulty() : controller->PreviousDifficulty();
    EXPECT_EQ(profile->get_Difficulty(), step.expected);
    // The selected difficulty's highlight alone is shown.
    DifficultySelector* selector = details->get_Selector();
    EXPECT_EQ(selector->get_EasyHighlight()->activeSelf(), step.expected == 1);
    EXPECT_EQ(selector->get_NormalHighlight()->activeSelf(), step.expected == 2);
    EXPECT_EQ(selector->get_HardHighlight()->activeSelf(), step.expected == 3);
  }
  // Outside 1..3 neither way moves.
  profile->set_Difficulty(0);
  controller->NextDifficulty();
  controller->PreviousDifficulty();
  EXPECT_EQ(profile->get_Difficulty(), 0);
  EXPECT_EQ(details->SelectHeaderButton(0), u"");
  Choose(Definition("survival", {{"modeType", 4}}));
  EXPECT_EQ(profile->get_Difficulty(), 2);
}

TEST_F(MenuScenarioTest, TheVariantTogglesBetweenOneAndTwoAndAnythingElseGoesToOne) {
  struct Case {
    int before;
    int after;
  };
  for (const Case& c : {Case{1, 2}, Case{2, 1}, Case{0, 1}, Case{7, 1}}) {
    SCOPED_TRACE(c.before);
    profile->set_PlayerCharacter(c.before);
    controller->ToggleVariant();
    EXPECT_EQ(profile->get_PlayerCharacter(), c.after);
  }
  controller->ToggleVariantAgain();
  controller->ToggleVariant();
  EXPECT_EQ(profile->get_PlayerCharacter(), 1);
}

TEST_F(MenuScenarioTest, TheConfirmationTextSetsTheFirstTwoItemsApart) {
  // Keys without a text stand for themselves.
  struct Case {
    std::vector<std::u16string> keys;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {{}, u""},
      {{u"a"}, u"* a *|"},
      {{u"a", u"b"}, u"* a *|* b *||"},
      {{u"a", u"b", u"c", u"d"}, u"* a *|* b *||c||d||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::ToUtf8(c.text));
    EXPECT_EQ(MenuController::BuildConfirmationText(c.keys), c.text);
  }
}

TEST_F(MenuScenarioTest, AScenarioWithStartingItemsStartsOnlyOnceBothTogglesAreOn) {
  Settle();
  Choose(Definition("pantry", {{"modeType", 6}, {"numberFormat", "Shelter"}, {"infoKeys", {"a", "b"}}}));
  int shown = 0;
  controller->ConfirmationShown.AddListener([&shown] { ++shown; });
  controller->StartNewGame();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(controller->get_ConfirmationShown());
  EXPECT_EQ(controller->get_ConfirmationPanel()->get_Label()->text(), u"* a *|* b *||");
  EXPECT_EQ(controller->get_LeaveAction(), MenuController::kNone);
  controller->get_ConfirmationPanel()->get_FirstToggle()->set_isOn(true);
  controller->ConfirmStart();
  EXPECT_EQ(controller->get_LeaveAction(), MenuController::kNone);
  controller->get_ConfirmationPanel()->get_SecondToggle()->set_isOn(true);
  controller->ConfirmStart();
  EXPECT_EQ(controller->get_LeaveAction(), MenuController::kNewGame);
  EXPECT_FALSE(controller->get_ConfirmationShown());
  EXPECT_TRUE(std::filesystem::exists(SettingsManager::GetSettingsPath()));
}

TEST_F(MenuScenarioTest, ModeFourDrawsItsKitFromItsRangesAndModeSixStartsBare) {
  const nlohmann::json mode4 = {
      {"modeType", 4},
      {"numberFormat", "Shelter"},
      {"itemsA", {"medkit", "radio", "axe", "map", "rifle", "Mary Jane", "Timmy"}},
      {"difficulties", {{"normal", Record({2, 4}, {1, 2}, {5, 5}, {6, 8})}}}};
  for (int seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::InitState(seed);
    Choose(Definition("survival", mode4));
    controller->SetupModeFour();
    const std::vector<std::u16string>& kit = profile->get_Kit();
    const auto count = [&kit](std::u16string_view name) { return std::count(kit.begin(), kit.end(), name); };
    const long people = count(u"Mary Jane") + count(u"Timmy");
    const long supplies = count(u"soup") + count(u"water");
    EXPECT_EQ(count(u"soup"), 5);  // soup's range is 5..5: always 5
    EXPECT_GE(count(u"water"), 6);
    EXPECT_LE(count(u"water"), 8);
    EXPECT_GE(people, 1);
    EXPECT_LE(people, 2);
    const long items = static_cast<long>(kit.size()) - people - supplies;
    EXPECT_GE(items, 2);
    EXPECT_LE(items, 4);
    EXPECT_TRUE(profile->get_PlayerInShelter());
    EXPECT_TRUE(profile->get_RunContinues());
    EXPECT_EQ(controller->get_TargetScene(), "Shelter");
  }
  Choose(Definition("alone", {{"modeType", 6}, {"numberFormat", "Shelter"}}));
  controller->SetupModeSix();
  EXPECT_TRUE(profile->get_Kit().empty());
  EXPECT_FALSE(profile->get_PlayerInShelter());
  EXPECT_TRUE(profile->get_RunContinues());
}

TEST_F(MenuScenarioTest, ModeTwoTakesItsSceneFromTheNumberRangeAndANamelessSceneStaysOnThePage) {
  Settle();
  std::vector<std::string> seen;
  for (int seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    controller->set_TargetScene("");
    Choose(Definition("level", {{"modeType", 2}, {"numberFormat", "Level{0}"}, {"numberMin", 1}, {"numberMax", 3},
                                {"difficulties", {{"normal", Record({1, 1}, {1, 1}, {1, 1}, {1, 1})}}}}));
    controller->SetupModeTwo();
    EXPECT_EQ(profile->get_IntRangeFirst(), 15);
    EXPECT_EQ(profile->get_IntRangeSecond(), 90);
    // They are the run's clock: the countdown in the house reads them.
    EXPECT_EQ(profile->get_ClockOffset(), 15);
    EXPECT_EQ(profile->get_ClockDuration(), 90);
    std::optional<std::u16string> scene = profile->get_GameDefinition()->GetRandomNumberText();
    ASSERT_TRUE(scene.has_value());
    seen.push_back(engine::ToUtf8(*scene));
  }
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"Level1", "Level2", "Level3"}));

  // A range whose minimum is not below its maximum names no scene: the start stays.
  controller->set_TargetScene("");
  Choose(Definition("level", {{"modeType", 2}, {"numberFormat", "Level"}, {"numberMin", 2}, {"numberMax", 2}}));
  controller->StartNewGame();
  EXPECT_EQ(controller->get_LeaveAction(), MenuController::kNone);
  EXPECT_EQ(leaving, 0);
  EXPECT_EQ(profile->get_GameDefinition()->name(), "level");
}

// The shipped scenarios: the new-game page offers the shelter's survival, the tutorial
// and the three modes that begin with the run through the house, the challenge list the
// timed errand; a new game of each house mode leaves for the level scene.
TEST_F(MenuScenarioTest, TheShippedHouseModesAreOfferedAndStartInTheLevel) {
  Settle();
  auto offered = [] {
    std::vector<int> modes;
    for (TitleView* entry : engine::Object::FindObjectsOfType<TitleView>(true)) {
      // The challenge rows are entries too; the new-game page's sit on its buttons.
      if (entry->get_Definition() && dynamic_cast<ChallengeRow*>(entry) == nullptr) {
        modes.push_back(entry->get_Definition()->get_ModeType());
      }
    }
    std::sort(modes.begin(), modes.end());
    return modes;
  };
  EXPECT_EQ(offered(), (std::vector<int>{1, 2, 3, 4, 7}));
  const auto& table = controller->get_ScenarioTable();
  ASSERT_TRUE(table.contains(5));
  ASSERT_FALSE(table.at(5).empty());
  bool listed = false;
  for (const auto& challenge : dynamic_cast<ChallengeListPanel*>(controller->GetPage(7))->get_Source()) {
    listed = listed || challenge->get_ModeType() == 5;
  }
  EXPECT_TRUE(listed) << "the errand is on the challenge list";

  for (int mode : {1, 2, 3, 5, 7}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(controller->get_ScenarioTable().contains(mode));
    // A fresh menu for each start: one leave at a time.
    ReloadMenu();
    Settle();
    Choose(controller->get_ScenarioTable().at(mode).front());
    controller->StartNewGame();
    EXPECT_EQ(controller->get_LeaveAction(), MenuController::kNewGame);
    EXPECT_EQ(controller->get_TargetScene(), kLevelSceneName);
    if (mode == 3) {
      // Scavenging takes its clock from the difficulty (normal: 15 of lead, 60 to go).
      EXPECT_EQ(profile->get_ClockOffset(), 15);
      EXPECT_EQ(profile->get_ClockDuration(), 60);
    }
    if (mode == 5) {
      EXPECT_TRUE(profile->get_GameDefinition()->HasObjectsB()) << "the errand's list";
    }
  }
}

TEST_F(MenuScenarioTest, TheDetailsRowsShowTheRecordOfTheDifficulty) {
  const nlohmann::json records = {{"easy", Record({1, 1}, {2, 2}, {3, 5}, {4, 4})},
                                  {"normal", Record({1, 1}, {1, 3}, {6, 6}, {7, 9})}};
  Choose(Definition("survival", {{"modeType", 4}, {"difficulties", records}}));
  StatRowsPanel* rows = details->get_ThirdStatRows();
  EXPECT_TRUE(rows->gameObject()->activeSelf());
  EXPECT_FALSE(details->get_FirstStatRows()->gameObject()->activeSelf());
  // Range row 1 counts the player too; min = max shows one number.
  EXPECT_EQ(Row(rows, u"Range1"), u"2 - 4");
  EXPECT_EQ(Row(rows, u"Range2"), u"6");
  EXPECT_EQ(Row(rows, u"Range3"), u"7 - 9");
  EXPECT_EQ(Row(rows, u"Text1"), u"A random kit from the house");
  controller->PreviousDifficulty();
  EXPECT_EQ(Row(rows, u"Range1"), u"3");
  EXPECT_EQ(Row(rows, u"Range2"), u"3 - 5");
  EXPECT_EQ(Row(rows, u"Range3"), u"4");
  EXPECT_EQ(Row(rows, u"Text1"), u"A random kit from the house (often)");

  Choose(Definition("level", {{"modeType", 2}, {"difficulties", records}}));
  EXPECT_EQ(Row(details->get_FirstStatRows(), u"CountA"), u"15");
  EXPECT_EQ(Row(details->get_FirstStatRows(), u"CountB"), u"90");
  Choose(Definition("timed", {{"modeType", 3}, {"difficulties", records}}));
  EXPECT_EQ(Row(details->get_SecondStatRows(), u"CountB"), u"90");
  EXPECT_TRUE(details->get_StateIcon()->gameObject()->activeSelf());
}

TEST_F(MenuScenarioTest, ModeFiveListsItsItemsAndWhatItsScenarioUnlocked) {
  settings->get_Achievements().LoadEntries();
  Choose(Definition("run", {{"modeType", 5}, {"unlockId", "variant_hazmat"}, {"itemsB", {"radio", "map"}}}));
  IconListsPanel* lists = details->get_ItemLists();
  EXPECT_TRUE(lists->gameObject()->activeSelf());
  ASSERT_EQ(lists->get_FirstRows().size(), 2u);
  // The items show the icons the journal draws for them.
  for (const engine::Ref<IconRow>& row : lists->get_FirstRows()) {
    ASSERT_NE(row->get_Image()->sprite(), nullptr);
    EXPECT_TRUE(row->get_Image()->enabled());
  }
  EXPECT_EQ(lists->get_FirstRows()[0]->get_Image()->sprite()->name(), engine::ToUtf8(ItemData::IconName(u"radio")));
  // The unlocked names have no icon of their own: each still shows its row's box, and
  // the rows stand side by side, none left out.
  ASSERT_EQ(lists->get_SecondRows().size(), 4u);
  controller->ShowPage(5);
  RunFor(1.0);
  for (std::size_t i = 0; i < lists->get_SecondRows().size(); ++i) {
    SCOPED_TRACE(i);
    IconRow* row = lists->get_SecondRows()[i].get();
    EXPECT_EQ(row->get_Image()->sprite(), nullptr);
    EXPECT_TRUE(row->get_Image()->isActiveAndEnabled());
    EXPECT_FLOAT_EQ(engine::ui::RectOf(row->gameObject())->anchoredPosition().x, 72.0f * static_cast<float>(i));
  }
  EXPECT_EQ(lists->get_Caption()->text(), u"Unlocked with HAZMAT SUITS:");
  Choose(Definition("run", {{"modeType", 5}, {"unlockId", "nothing"}}));
  EXPECT_EQ(lists->get_FirstRows().size(), 0u);
  EXPECT_EQ(lists->get_SecondRows().size(), 0u);
  EXPECT_EQ(lists->get_Caption()->text(), u"Nothing unlocked yet");
}

// The game's own scenarios of modes 2 and 4, each difficulty: every row shows a value (its
// count, range or text), and the value and its label stand on one line beside each other; a value that
// wrapped stood off its label's line, half in the row above.
TEST_F(MenuScenarioTest, TheDetailsRowsFitTheirLines) {
  namespace names = menu_names;
  const auto& v = names::kVariantKeys;
  const struct {
    int mode;
    std::vector<std::u16string_view> keys;
  } modes[] = {
      {2, {names::kCountRowA, names::kCountRowB, v[0], v[1], v[2], v[3], v[4], v[5]}},
      {4, {names::kRangeRow1, v[0], names::kRangeRow2, names::kRangeRow3, v[2], v[3], v[4], v[5]}},
  };
  for (const auto& [mode, keys] : modes) {
    ASSERT_TRUE(controller->get_ScenarioTable().contains(mode));
    Choose(controller->get_ScenarioTable().at(mode).front());
    StatRowsPanel* rows = mode == 2 ? details->get_FirstStatRows() : details->get_ThirdStatRows();
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
      controller->SetDifficulty(difficulty);
      for (std::u16string_view key : keys) {
        engine::ui::Text* value = rows->GetValue(key);
        ASSERT_NE(value, nullptr) << engine::ToUtf8(key);
        SCOPED_TRACE(testing::Message() << "mode " << mode << " difficulty " << difficulty << " row "
                                        << engine::ToUtf8(key) << ": " << engine::ToUtf8(value->text()));
        // The grant mode's events row stood empty: its texts had no entry in the pool.
        EXPECT_FALSE(value->text().empty());
        const std::vector<engine::ui::Text::Line> lines = value->Layout();
        float width = 0.0f;
        for (const auto& line : lines) width += line.width;
        EXPECT_LE(lines.size(), 1u) << "the text is " << width << " wide, its column "
                                    << engine::ui::RectOf(value->gameObject())->sizeDelta().x;
        engine::ui::Text* label = value->transform()->parent()->Find("Label")->GetComponent<engine::ui::Text>();
        EXPECT_EQ(label->Layout().size(), 1u) << engine::ToUtf8(label->text());
      }
    }
  }
}

// The shipped runs through the house whose details show a clock (modes 2 and 3), each
// difficulty: the two count rows read the lead and the time the level's clock then runs.
// The grant mode's records had no clock, so its rows read 0 and 0 while its run went on
// for a minute.
TEST_F(MenuScenarioTest, TheCountRowsReadTheClockTheRunGets) {
  for (int mode : {2, 3}) {
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " difficulty " << difficulty);
      // A fresh menu for each start: one leave at a time.
      ReloadMenu();
      details = dynamic_cast<ScenarioDetailsView*>(controller->GetPage(5));
      Settle();
      ASSERT_TRUE(controller->get_ScenarioTable().contains(mode));
      Choose(controller->get_ScenarioTable().at(mode).front());
      controller->SetDifficulty(difficulty);
      StatRowsPanel* rows = mode == 2 ? details->get_FirstStatRows() : details->get_SecondStatRows();
      const std::u16string lead = Row(rows, menu_names::kCountRowA);
      const std::u16string time = Row(rows, menu_names::kCountRowB);
      controller->StartNewGame();
      ASSERT_EQ(controller->get_LeaveAction(), MenuController::kNewGame);
      EXPECT_EQ(lead, MenuController::CountText(profile->get_ClockOffset()));
      EXPECT_EQ(time, MenuController::CountText(profile->get_ClockDuration()));
      EXPECT_GT(profile->get_ClockDuration(), 0);
    }
  }
}

TEST_F(MenuScenarioTest, TheVariantIconShowsTheStoresVariantFromTheStart) {
  // Icon A (`variant_b`) for variant 2, icon B (`variant_a`) for the others.
  for (auto [variant, sprite] : std::vector<std::pair<int, std::string>>{{2, "variant_b"}, {1, "variant_a"}}) {
    SCOPED_TRACE(variant);
    profile->set_PlayerCharacter(variant);
    engine::SceneManager::LoadScene(framework_names::kMenuSceneName);
    player.Step();
    controller = engine::Object::FindObjectOfType<MenuController>();
    ASSERT_NE(controller, nullptr);
    auto* page = dynamic_cast<ScenarioDetailsView*>(controller->GetPage(5));
    ASSERT_NE(page, nullptr);
    engine::ui::Sprite* shown = page->get_StateIcon()->get_Image()->sprite();
    ASSERT_NE(shown, nullptr) << "a blank box until the first toggle";
    EXPECT_EQ(shown->name(), sprite);
  }
}

TEST_F(MenuScenarioTest, TabsShowThePartsOfTheirModeType) {
  struct Case {
    int tab;
    bool selector;
    bool variant;
  };
  for (const Case& c : {Case{1, false, false}, Case{2, true, true}, Case{4, true, false}, Case{5, false, false},
                        Case{6, false, false}, Case{7, true, true}}) {
    SCOPED_TRACE(c.tab);
    details->ShowTab(c.tab);
    EXPECT_EQ(details->get_Selector()->gameObject()->activeSelf(), c.selector);
    EXPECT_EQ(details->get_StateIcon()->gameObject()->activeSelf(), c.variant);
    EXPECT_EQ(details->get_FirstStatRows()->gameObject()->activeSelf(), c.tab == 2);
    EXPECT_EQ(details->get_ThirdStatRows()->gameObject()->activeSelf(), c.tab == 4);
    EXPECT_EQ(details->get_ItemLists()->gameObject()->activeSelf(), c.tab == 5);
    EXPECT_EQ(details->get_SixthPanel()->gameObject()->activeSelf(), c.tab == 6);
  }
}

}  // namespace

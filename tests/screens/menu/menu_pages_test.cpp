// The challenge list, the records page, the statistics text, the settings page and the
// rate prompt, on the menu scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/file_io.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/screen.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/localization_table.h"
#include "framework/rate_prompt.h"
#include "screens/menu/catalogue_view.h"
#include "screens/menu/challenge_list_panel.h"
#include "screens/menu/menu_names.h"
#include "screens/menu/menu_views.h"
#include "simulation/character_stats.h"
#include "simulation/event_effect.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"
#include "simulation/text_variant_pool.h"
#include "tests/screens/menu/menu_fixture.h"
#include "support/allocation_counter.h"
#include "tests/support/kept_picture.h"

namespace {

using Definitions = ChallengeListPanel::Definitions;

class ChallengeListTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    MenuSceneTest::SetUp();
    list = controller->get_Page7();
    ASSERT_NE(list, nullptr);
  }
  // A challenge whose title key is its own title (no text in the table).
  std::shared_ptr<GameDefinition> Challenge(const std::string& title, int mode, int version = 1200, bool listed = true) {
    return Definition(title, {{"titleKey", title}, {"modeType", mode}, {"minVersion", version}, {"listed", listed}});
  }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const engine::Ref<ChallengeRow>& row : list->get_Rows()) {
      if (row->get_Definition() != nullptr) titles.push_back(engine::ToUtf8(row->GetTitleText()));
    }
    return titles;
  }
  void Complete(const std::string& name, float value) {
    settings->get_Achievements().SetRecordValues(engine::ToUtf16(name),
                                                 std::chrono::year_month_day{std::chrono::year(2026), std::chrono::month(3),
                                                                             std::chrono::day(5)},
                                                 u"", value);
  }
  ChallengeListPanel* list = nullptr;
};

TEST_F(ChallengeListTest, StartUpHandsTheListTheShippedChallengesOfModesFiveAndSix) {
  ASSERT_FALSE(list->get_Source().empty());
  for (const auto& definition : list->get_Source()) {
    SCOPED_TRACE(definition->name());
    EXPECT_TRUE(definition->IsModeFiveOrSix());
  }
  // The scene assigns the survival scenarios; the table refuses a mode type twice.
  EXPECT_EQ(controller->get_ScenarioTable().at(4).size(), 1u);
  EXPECT_FALSE(controller->AddScenarios(6, {}));
}

TEST_F(ChallengeListTest, EachOrderSortsAsItSays) {
  Complete("Bravo", 12.5f);
  struct Case {
    int order;
    std::vector<std::string> titles;
  };
  const std::vector<Case> cases = {
      {1, {"Alpha", "Bravo", "Charlie", "Delta"}},
      {2, {"Bravo", "Alpha", "Charlie", "Delta"}},
      {3, {"Alpha", "Charlie", "Delta", "Bravo"}},
      {4, {"Delta", "Charlie", "Alpha", "Bravo"}},
      // The type filters leave no empty rows between the entries they keep.
      {5, {"Bravo", "Delta"}},
      {6, {"Alpha", "Charlie"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    Definitions source = {Challenge("Charlie", 6, 1210), Challenge("Alpha", 6, 1200), Challenge("Delta", 5, 1214),
                          Challenge("Bravo", 5, 1100)};
    list->set_Source(source);
    list->ShowPage(nullptr, c.order, ChallengeListPanel::kRowsPerPage);
    EXPECT_EQ(Titles(), c.titles);
  }
  // A completed challenge shows its record; the others only their title.
  list->ShowPage(nullptr, 1, ChallengeListPanel::kRowsPerPage);
  ChallengeRow* bravo = list->get_Rows()[1].get();
  EXPECT_TRUE(bravo->get_CompletionMark()->enabled());
  EXPECT_EQ(bravo->get_DateText()->text(), u"03/05/2026");
  EXPECT_EQ(bravo->get_ValueText()->text().substr(0, 5), u"12.50");
  EXPECT_FALSE(list->get_Rows()[0]->get_CompletionMark()->enabled());
}

TEST_F(ChallengeListTest, TwelveShownEntriesAPageWithNewerAndUnlistedOnesHidden) {
  Definitions source;
  for (int i = 0; i < 14; ++i) source.push_back(Challenge("Entry" + std::string(1, static_cast<char>('A' + i)), 6));
  source.push_back(Challenge("Newer", 6, 1215));
  source.push_back(Challenge("Unlisted", 6, 1200, false));
  source.push_back(Challenge("Zulu", 5));
  list->set_Source(source);
  list->ShowPage(nullptr, 1, ChallengeListPanel::kRowsPerPage);
  std::vector<std::string> first = Titles();
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(first.front(), "EntryA");
  EXPECT_FALSE(list->get_HasPrevious());
  EXPECT_TRUE(list->HasMore());
  list->NextPage();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"EntryM", "EntryN", "Zulu"}));
  // A row left empty hides its icon rather than drawing a blank white box; a filled one
  // shows its mode's icon.
  for (std::size_t i = 0; i < list->get_Rows().size(); ++i) {
    SCOPED_TRACE(i);
    const ChallengeRow* row = list->get_Rows()[i].get();
    EXPECT_EQ(row->get_Icon()->enabled(), i < 3);
    EXPECT_EQ(row->get_Icon()->sprite() != nullptr, i < 3);
  }
  EXPECT_EQ(list->get_Rows()[2]->get_Icon()->sprite(), list->get_Rows()[2]->IconFor(5));
  EXPECT_TRUE(list->get_HasPrevious());
  EXPECT_FALSE(list->HasMore());
  list->PreviousPage();
  EXPECT_EQ(Titles(), first);

  // A filtered view does not survive a page change: next shows every mode type again.
  list->ShowPage(nullptr, 5, ChallengeListPanel::kRowsPerPage);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Zulu"}));
  list->NextPage();
  EXPECT_EQ(Titles().back(), "Zulu");
  EXPECT_EQ(Titles().size(), 3u);

  // A listed entry of a newer version is never shown, but still counts as more to come.
  Definitions full(source.begin(), source.begin() + 12);
  full.push_back(Challenge("Newer", 6, 1215));
  list->set_Source(full);
  list->PreviousPage();
  EXPECT_EQ(Titles().size(), 12u);
  EXPECT_TRUE(list->HasMore());

  // An empty source keeps the start at 0 and both page buttons hidden.
  list->set_Source({});
  list->PreviousPage();
  EXPECT_EQ(list->get_PageStart(), 0);
  EXPECT_TRUE(Titles().empty());
  EXPECT_FALSE(list->HasMore());
}

class RecordsPageTest : public MenuSceneTest {
 protected:
  void SetUp() override {
    MenuSceneTest::SetUp();
    records = dynamic_cast<CatalogueView*>(controller->GetPage(3));
    ASSERT_NE(records, nullptr);
  }
  engine::ui::ScrollRect* View() const {
    return records->get_Tiles().begin()->second->gameObject()->GetComponentInParent<engine::ui::ScrollRect>();
  }
  // The tiles standing whole inside the viewport, checking that exactly those draw.
  std::vector<int> DrawnTiles() const {
    const auto frame = engine::ui::RectOf(View()->gameObject())->GetWorldCorners();
    std::vector<int> shown;
    for (const auto& [index, tile] : records->get_Tiles()) {
      const auto corners = tile->get_Rect()->GetWorldCorners();
      const bool inside = corners[0].y + 0.5f >= frame[0].y && corners[2].y <= frame[2].y + 0.5f;
      for (engine::ui::Graphic* graphic : tile->gameObject()->GetComponentsInChildren<engine::ui::Graphic>()) {
        EXPECT_EQ(graphic->enabled(), inside) << "tile " << index << " " << graphic->gameObject()->name();
      }
      if (inside && tile->gameObject()->activeSelf()) shown.push_back(index);
    }
    return shown;
  }
  CatalogueView* records = nullptr;
};

TEST_F(RecordsPageTest, OneTilePerAchievementAndTheListSnapsToEachTile) {
  const int count = settings->get_Achievements().get_AchievementTable()->get_Count();
  ASSERT_EQ(static_cast<int>(records->get_Tiles().size()), count);
  engine::ui::RectTransform* container = records->get_Tiles().begin()->second->get_Rect()->parentRect();
  const float height = container->sizeDelta().y;
  records->ShowEntry(0);
  EXPECT_EQ(static_cast<int>(records->get_Tiles().size()), count);
  EXPECT_EQ(container->sizeDelta().y, height);
  EXPECT_EQ(container->anchoredPosition(), (engine::Vector2{-300.0f, 380.0f}));

  // Scroll requests during a scroll are dropped; each scroll ends exactly on its target.
  controller->ShowPage(3);
  RunFor(0.5);
  engine::ui::ScrollRect* view = records->get_Tiles().begin()->second->gameObject()->GetComponentInParent<engine::ui::ScrollRect>();
  ASSERT_NE(view, nullptr);
  // A viewport smaller than the tiles, so the list scrolls.
  engine::ui::RectOf(view->gameObject())->SetSize({440.0f, 100.0f});
  view->set_verticalNormalizedPosition(0.0f);
  records->ScrollNext();
  EXPECT_TRUE(records->get_Scrolling());
  records->ScrollNext();
  RunFor(2.0);
  EXPECT_FALSE(records->get_Scrolling());
  // The view keeps its position as the content's place, so a step that is no binary
  // fraction reads back within a rounding of it.
  EXPECT_NEAR(view->verticalNormalizedPosition(), 1.0f / static_cast<float>(count - 1), 1e-6f);
  records->ScrollPrevious();
  RunFor(2.0);
  EXPECT_EQ(view->verticalNormalizedPosition(), 0.0f);
}

// Every achievement the game can unlock has its tile: a title and a description in each
// language, and its own icon once unlocked. The table listed the three goal sets only, so
// the page showed three tiles while the house, the days and the shelter unlocked more.
TEST_F(RecordsPageTest, EveryAchievementTheGameUnlocksHasItsTile) {
  const std::vector<std::u16string_view> unlocked = {
      framework_names::kGoalSetAchievements[0], framework_names::kGoalSetAchievements[1],
      framework_names::kGoalSetAchievements[2], framework_names::kEndInsideAchievement,
      framework_names::kEndInsideSecondAchievement, framework_names::kEndOutsideAchievement,
      session_names::kFullHouse, session_names::kSupplyAAchievement, session_names::kSupplyBAchievement,
      session_names::kEmptyHanded, session_names::kCollector, session_names::kTwoItems, session_names::kDay5,
      session_names::kDay10, session_names::kDay20, session_names::kDay40, session_names::kDay111,
      session_names::kUsedOne, session_names::kUsedSix, session_names::kAllLow, session_names::kAllDead,
      session_names::kModeOneDone, session_names::kModeFiveDone, session_names::kThreeEvents,
      session_names::kProgressAchievementA, sim_names::kLockedAchievement, sim_names::kVariantAchievement,
      EventEffect::kDaySoundAchievement};
  AchievementStore& store = settings->get_Achievements();
  for (std::u16string_view code : {menu_names::kLanguageCodeA, menu_names::kLanguageCodeB}) {
    ASSERT_TRUE(settings->SelectLanguage(code));
    for (std::u16string_view id : unlocked) {
      SCOPED_TRACE(engine::ToUtf8(code) + " " + engine::ToUtf8(id));
      AchievementStore::AchievementTexts texts;
      ASSERT_TRUE(store.GetAchievementTextsById(id, true, texts)) << "no entry in the table";
      AchievementStore::AchievementTexts keys;
      store.GetAchievementTextsById(id, false, keys);
      EXPECT_FALSE(texts.title.empty());
      EXPECT_FALSE(texts.description.empty());
      EXPECT_NE(texts.title, keys.title) << "the title has no text in the language table";
      EXPECT_NE(texts.description, keys.description) << "the description has no text in the language table";
    }
  }
  ASSERT_TRUE(settings->SelectLanguage(menu_names::kLanguageCodeA));
  const int count = store.get_AchievementTable()->get_Count();
  for (std::u16string_view id : unlocked) store.UnlockAchievement(id);
  for (int index = 0; index < count; ++index) records->ShowEntry(index);
  ASSERT_EQ(records->get_Tiles().size(), static_cast<std::size_t>(count));
  for (const auto& [index, tile] : records->get_Tiles()) {
    SCOPED_TRACE(engine::ToUtf8(tile->get_Title()->text()));
    EXPECT_NE(tile->get_Icon()->sprite(), nullptr) << "the unlocked achievement's icon is in the menu's atlas";
  }
  for (std::u16string_view id : unlocked) store.LockAchievement(id);
}

// The goal sets' tiles name the modes to win as the menu names them; they read "Win
// modes 2, 3 and 4", numbers the player never sees.
TEST_F(RecordsPageTest, TheGoalSetsNameTheirModesAsTheMenuDoes) {
  AchievementStore& store = settings->get_Achievements();
  for (std::u16string_view code : {menu_names::kLanguageCodeA, menu_names::kLanguageCodeB}) {
    ASSERT_TRUE(settings->SelectLanguage(code));
    for (std::u16string_view id : framework_names::kGoalSetAchievements) {
      SCOPED_TRACE(engine::ToUtf8(code) + " " + engine::ToUtf8(id));
      AchievementStore::AchievementTexts texts;
      ASSERT_TRUE(store.GetAchievementTextsById(id, true, texts));
      for (std::u16string_view mode : {u"mode_grant_title", u"mode_scavenge_title", u"mode_survival_title"}) {
        const std::u16string title = LocalizationTable::Lookup(mode);
        EXPECT_NE(texts.description.find(title), std::u16string::npos) << engine::ToUtf8(texts.description);
      }
      EXPECT_EQ(texts.description.find_first_of(u"0123456789"), std::u16string::npos) << engine::ToUtf8(texts.description);
    }
  }
  ASSERT_TRUE(settings->SelectLanguage(menu_names::kLanguageCodeA));
}

// The list is longer than its viewport and the canvas clips nothing: a tile draws only
// while it stands whole inside the viewport, at the top of the list and after scrolling
// to its end. The tiles below the viewport drew over the page's buttons.
TEST_F(RecordsPageTest, OnlyTheTilesInsideTheViewportDraw) {
  controller->ShowPage(3);
  RunFor(0.5);
  engine::ui::ScrollRect* view = View();
  ASSERT_NE(view, nullptr);
  const std::vector<int> top = DrawnTiles();
  ASSERT_GE(top.size(), 3u);
  ASSERT_LT(top.size(), records->get_Tiles().size()) << "the list is longer than the viewport";
  EXPECT_EQ(top.front(), 0);
  view->set_verticalNormalizedPosition(0.0f);
  RunFor(0.2);
  const std::vector<int> end = DrawnTiles();
  ASSERT_FALSE(end.empty());
  EXPECT_EQ(end.back(), records->get_Tiles().rbegin()->first);
}

// The page opens at the top of the list: Down shows the tiles below, one a press, and
// Up goes back; neither moves the list sideways.
TEST_F(RecordsPageTest, DownAndUpScrollTheListTheWayTheySay) {
  controller->ShowPage(3);
  RunFor(0.5);
  engine::GameObject* page = engine::GameObject::Find("RecordsPage");
  ASSERT_NE(page, nullptr);
  auto button = [page](const char* name) {
    engine::Transform* found = page->transform()->Find(std::string("Content/") + name);
    return found != nullptr ? found->GetComponent<engine::ui::Button>() : nullptr;
  };
  ASSERT_NE(button("Down"), nullptr);
  ASSERT_NE(button("Up"), nullptr);
  engine::ui::RectTransform* container = records->get_Tiles().begin()->second->get_Rect()->parentRect();
  const float left = container->GetWorldCorners()[0].x;
  const std::vector<int> top = DrawnTiles();
  ASSERT_EQ(top.front(), 0);
  const struct {
    const char* press;
    int firstShown;
  } rows[] = {{"Down", 1}, {"Down", 2}, {"Up", 1}, {"Up", 0}, {"Up", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.press);
    button(row.press)->Press();
    RunFor(1.0);
    const std::vector<int> shown = DrawnTiles();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), row.firstShown);
    EXPECT_EQ(container->GetWorldCorners()[0].x, left) << "the list moved sideways";
  }
}

// Each press of Down brings the next tile to the top of the viewport, down to the last
// tile, and a press beyond it stays there. A step was the range shared among the tiles,
// 93 units for a 106-unit tile, so the list drifted off its tiles and the viewport showed
// a growing gap above the first whole tile.
TEST_F(RecordsPageTest, EachDownBringsTheNextTileToTheTop) {
  controller->ShowPage(3);
  RunFor(0.5);
  engine::ui::ScrollRect* view = View();
  ASSERT_NE(view, nullptr);
  engine::ui::Button* down = nullptr;
  if (engine::GameObject* page = engine::GameObject::Find("RecordsPage")) {
    if (engine::Transform* found = page->transform()->Find("Content/Down")) down = found->GetComponent<engine::ui::Button>();
  }
  ASSERT_NE(down, nullptr);
  const int last = records->get_Tiles().rbegin()->first;
  ASSERT_GT(last, 4) << "the list is longer than the viewport";
  const float top = engine::ui::RectOf(view->gameObject())->GetWorldCorners()[1].y;
  for (int press = 1; press <= last + 1; ++press) {
    SCOPED_TRACE(press);
    down->Press();
    RunFor(0.6);
    const int expected = std::min(press, last);
    const std::vector<int> shown = DrawnTiles();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), expected);
    const float tileTop = records->get_Tiles().at(expected)->get_Rect()->GetWorldCorners()[1].y;
    EXPECT_NEAR(tileTop, top, 0.5f) << "the tile is not at the top of the viewport";
  }
}

// The column looked every tile's graphics up and checked them against the viewport in
// every frame, allocating on a page that stood still. It now works only after a change,
// and each kind of change still shows exactly the tiles inside the viewport.
TEST_F(RecordsPageTest, AStillListDoesNoWorkAndEachChangeShowsTheRightTiles) {
  ASSERT_TRUE(test_support::CountsAllocations());
  controller->ShowPage(3);
  RunFor(0.5);
  ASSERT_NE(View(), nullptr);
  engine::ui::RectTransform* container = records->get_Tiles().begin()->second->get_Rect()->parentRect();
  auto* column = container->gameObject()->GetComponent<engine::Behaviour>();
  ASSERT_NE(column, nullptr);
  column->LateUpdate();
  const long before = test_support::AllocationCount();
  for (int frame = 0; frame < 3; ++frame) column->LateUpdate();
  EXPECT_EQ(test_support::AllocationCount() - before, 0) << "a still list allocated";

  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  const std::vector<Case> cases = {
      {"the viewport shrinks", [this] { engine::ui::RectOf(View()->gameObject())->SetSize({440.0f, 250.0f}); }},
      {"the list scrolls", [this] { View()->set_verticalNormalizedPosition(0.5f); }},
      {"a shown tile is hidden",
       [this] {
         const std::vector<int> shown = DrawnTiles();
         records->get_Tiles().at(shown.front())->gameObject()->SetActive(false);
       }},
      {"the viewport grows back", [this] { engine::ui::RectOf(View()->gameObject())->SetSize({440.0f, 460.0f}); }},
  };
  std::vector<int> previous = DrawnTiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    RunFor(0.1);
    const std::vector<int> now = DrawnTiles();
    EXPECT_FALSE(now.empty());
    EXPECT_NE(now, previous) << "the change showed the same tiles";
    previous = now;
  }
}

class StatisticsTest : public MenuSceneTest {
 protected:
  std::vector<std::u16string> Lines() {
    const std::u16string text = dynamic_cast<CatalogueView*>(controller->GetPage(3))->get_LogLabel()->text();
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    for (std::size_t at = text.find(u'\n'); at != std::u16string::npos; at = text.find(u'\n', start)) {
      lines.push_back(text.substr(start, at - start));
      start = at + 1;
    }
    return lines;
  }
  // Reloads the menu so the text is written again from the preferences.
  void Reload() {
    engine::SceneManager::LoadScene(framework_names::kMenuSceneName);
    player.Step();
    controller = engine::Object::FindObjectOfType<MenuController>();
    player.Step();
  }
};

TEST_F(StatisticsTest, NineteenLinesFromThePreferences) {
  player.Step();
  std::vector<std::u16string> lines = Lines();
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], u"Runs through the house ending in the shelter: 0");
  EXPECT_EQ(lines[8], u"Won: - %");
  EXPECT_EQ(lines[9], u"Came back from expeditions: 0 of 0");
  EXPECT_EQ(lines[18], u"Days per event: 0");

  struct Case {
    std::vector<std::pair<int, int>> stats;  // statistic number, value
    int line;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {{{7, 1}, {8, 3}}, 9, u"Won: 25 %"},
      {{{5, 10}, {18, 4}}, 19, u"Days per event: 2"},
      {{{5, 10}, {18, 0}}, 19, u"Days per event: 0"},
      {{{9, 5}, {10, 2}}, 10, u"Came back from expeditions: 3 of 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    engine::PlayerPrefs::DeleteAll();
    for (auto [key, value] : c.stats) engine::PlayerPrefs::SetInt(menu_names::kStatKeys[key - 1], value);
    Reload();
    lines = Lines();
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[static_cast<std::size_t>(c.line - 1)], c.text);
  }
}

// A level's delivered kit holds the family members the player fetched as well as the
// things, and the records count the whole kit: their labels say so. They read "Items
// gathered", so a family member counted as an item.
TEST_F(StatisticsTest, TheKitsCountNamesTheFamilyWithTheThings) {
  profile->set_PlayerInShelter(true);
  profile->set_Kit({u"soup", std::u16string(sim_names::kCharacterName2), u"radio"});
  GameManager::RecordLifetimeStatistics(*profile, &settings->get_Achievements());
  Reload();
  const std::vector<std::u16string> lines = Lines();
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[2], u"Things and family brought to the shelter: 3");
  EXPECT_EQ(lines[3], u"Most brought in one run: 3");
}

// Each cause of death counts on the line that names it, as the journal tells that death:
// a wound's death ("died of the wound") was counted under "Lost their mind".
TEST_F(StatisticsTest, EachDeathCountsOnTheLineThatNamesItsCause) {
  const struct {
    int cause;
    int line;
    std::u16string text;
  } rows[] = {{1, 12, u"Starved: 1"},
              {2, 13, u"Died of thirst: 1"},
              {3, 14, u"Died of sickness: 1"},
              {4, 15, u"Died of wounds: 1"},
              {8, 11, u"Lost on expeditions: 1"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.cause);
    engine::PlayerPrefs::DeleteAll();
    CharacterStats probe(u"probe", false, true, true);
    ASSERT_TRUE(probe.Kill(row.cause));
    Reload();
    const std::vector<std::u16string> lines = Lines();
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[static_cast<std::size_t>(row.line - 1)], row.text);
  }
}

TEST_F(StatisticsTest, TheShelterWritesTheKeysTheLinesRead) {
  // Deaths by cause 1 and by an expedition not survived, and one departure.
  CharacterStats starved(u"probe1", false, true, true);
  ASSERT_TRUE(starved.Kill(1));
  CharacterStats lost(u"probe2", false, true, true);
  ASSERT_TRUE(lost.Kill(8));
  settings->get_Achievements().AddToPref(sim_names::kExpeditionsKey, engine::Value(1));
  settings->get_Achievements().AddFloatStat(sim_names::kSupplyAConsumedKey, 1.5f);
  // Two levels end: one back in the shelter with three items, one outside with one.
  profile->set_PlayerInShelter(true);
  profile->set_Kit({u"soup", u"water", u"radio"});
  GameManager::RecordLifetimeStatistics(*profile, &settings->get_Achievements());
  profile->set_PlayerInShelter(false);
  profile->set_Kit({u"map"});
  GameManager::RecordLifetimeStatistics(*profile, &settings->get_Achievements());
  Reload();
  const std::vector<std::u16string> lines = Lines();
  ASSERT_EQ(lines.size(), 19u);
  for (std::size_t line = 0; line < 4; ++line) {
    SCOPED_TRACE(line + 1);
    EXPECT_EQ(lines[line].back(), u"1143"[line]) << engine::ToUtf8(lines[line]);
  }
  EXPECT_EQ(lines[9], u"Came back from expeditions: 0 of 1");
  EXPECT_EQ(lines[10].back(), u'1') << engine::ToUtf8(lines[10]);
  EXPECT_EQ(lines[11].back(), u'1') << engine::ToUtf8(lines[11]);
  EXPECT_EQ(lines[12].back(), u'0') << engine::ToUtf8(lines[12]);
  EXPECT_NE(lines[16].find(u"1.5"), std::u16string::npos) << engine::ToUtf8(lines[16]);
  // The two float lines are the soup and the water the shelter used up; their labels
  // spoke of the fastest and the longest run, in seconds.
  settings->get_Achievements().AddFloatStat(sim_names::kSupplyBConsumedKey, 2.25f);
  Reload();
  const std::vector<std::u16string> used = Lines();
  ASSERT_EQ(used.size(), 19u);
  EXPECT_EQ(used[16], u"Soup eaten (cans): 1.5");
  EXPECT_EQ(used[17], u"Water drunk (bottles): 2.25");
}

class SettingsPageTest : public MenuSceneTest {};

TEST_F(SettingsPageTest, SlidersShowTheSettingsAndVolumesApplyATenthOfASecondLater) {
  auto* page = dynamic_cast<SettingsPageView*>(controller->GetPage(2));
  ASSERT_NE(page, nullptr);
  EXPECT_FLOAT_EQ(page->get_FirstSlider()->value(), settings->get_CameraSensitivity());
  EXPECT_FLOAT_EQ(page->get_SecondSlider()->value(), settings->get_EffectsVolume());
  EXPECT_FLOAT_EQ(page->get_ThirdSlider()->value(), settings->get_MusicVolume());
  EXPECT_EQ(page->get_VersionText()->text(), SettingsManager::DisplayText);

  AudioManager* audio = AudioManager::Instance();
  ASSERT_NE(audio, nullptr);
  page->get_ThirdSlider()->set_value(0.25f);
  EXPECT_FLOAT_EQ(settings->get_MusicVolume(), 0.25f);
  EXPECT_NE(audio->get_MusicVolume(), 0.25f);
  RunFor(0.15);
  EXPECT_FLOAT_EQ(audio->get_MusicVolume(), 0.25f);

  // Options and the language change in memory only until a save.
  const std::optional<std::string> before = engine::ReadFile(SettingsManager::GetSettingsPath());
  controller->set_OptionKey9(!controller->get_OptionKey9());
  EXPECT_EQ(controller->get_LanguageName(), u"ENGLISH");
  EXPECT_EQ(controller->PreviousLanguage(), u"LANGUAGE_DE");
  EXPECT_EQ(controller->get_LanguageName(), u"GERMAN");
  EXPECT_EQ(controller->NextLanguage(), u"LANGUAGE_EN");
  RunFor(0.5);
  EXPECT_EQ(engine::ReadFile(SettingsManager::GetSettingsPath()), before);
  controller->SaveSettings();
  RunFor(1.0);
  EXPECT_NE(engine::ReadFile(SettingsManager::GetSettingsPath()), before);
}

// Each settings slider shows a handle that stands over the end of its fill, for every
// value from empty to full.
TEST_F(SettingsPageTest, EachSliderHasAHandleAtItsValue) {
  auto* page = dynamic_cast<SettingsPageView*>(controller->GetPage(2));
  ASSERT_NE(page, nullptr);
  controller->ShowPage(2);
  RunFor(1.0);
  for (engine::ui::Slider* slider : {page->get_FirstSlider(), page->get_SecondSlider(), page->get_ThirdSlider()}) {
    SCOPED_TRACE(slider->gameObject()->name());
    ASSERT_NE(slider->handleRect(), nullptr);
    EXPECT_TRUE(slider->handleRect()->gameObject()->activeInHierarchy());
    for (float value : {0.0f, 0.3f, 1.0f}) {
      SCOPED_TRACE(value);
      slider->set_value(value);
      const auto track = engine::ui::RectOf(slider->gameObject())->GetWorldCorners();
      const auto handle = slider->handleRect()->GetWorldCorners();
      const float centre = (handle[0].x + handle[2].x) * 0.5f;
      EXPECT_NEAR(centre, track[0].x + (track[2].x - track[0].x) * value, 0.5f);
      EXPECT_NEAR((handle[0].y + handle[2].y) * 0.5f, (track[0].y + track[2].y) * 0.5f, 0.5f);
    }
  }
}

class RatePromptTest : public MenuSceneTest {
 protected:
  RatePrompt* prompt() { return engine::Object::FindObjectOfType<RatePrompt>(); }
};

TEST_F(RatePromptTest, DueAfterEveryThirdFinishedGameUntilRatedOrDeclined) {
  ASSERT_NE(prompt(), nullptr);
  struct Case {
    int enabled;
    int games;
    bool opens;
  };
  for (const Case& c : {Case{1, 2, false}, Case{1, 3, true}, Case{1, 5, true}, Case{0, 3, false}, Case{2, 4, false}}) {
    SCOPED_TRACE(c.games + 10 * c.enabled);
    engine::PlayerPrefs::SetInt(RatePrompt::kPromptEnabledKey, c.enabled);
    engine::PlayerPrefs::SetInt(RatePrompt::kGamesSinceKey, c.games);
    engine::PlayerPrefs::SetInt(RatePrompt::kTimesShownKey, 1);
    RatePrompt::PromptDue = true;
    prompt()->CheckAndShow();
    EXPECT_EQ(RatePrompt::PromptDue, !c.opens);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RatePrompt::kGamesSinceKey), c.opens ? 0 : c.games);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RatePrompt::kTimesShownKey), c.opens ? 2 : 1);
  }
}

TEST_F(RatePromptTest, TheRatePageOpensAfterTheMenuComesUpAndRatingRecordsTheStore) {
  // A won game set the prompt due and counted; the third one makes the next menu ask.
  engine::PlayerPrefs::SetInt(RatePrompt::kGamesSinceKey, 3);
  ASSERT_FALSE(engine::PlayerPrefs::Save());
  engine::PlayerPrefs::Reload();
  RatePrompt::PromptDue = true;
  engine::SceneManager::LoadScene(framework_names::kMenuSceneName);
  player.Step();
  controller = engine::Object::FindObjectOfType<MenuController>();
  player.Step();
  auto* popup = dynamic_cast<RatePopup*>(controller->GetPage(9));
  ASSERT_NE(popup, nullptr);
  RunFor(1.6);
  EXPECT_EQ(controller->get_CurrentPage(), popup);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(RatePrompt::kTimesShownKey), 1);

  popup->OnRate();
  ASSERT_FALSE(engine::Application::openedURLs().empty());
  EXPECT_EQ(engine::Application::openedURLs().back(), RatePrompt::kStoreAddress);
  EXPECT_EQ(controller->get_CurrentPage(), controller->GetPage(1));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(RatePrompt::kPromptEnabledKey, 1), 0);
  // The address is kept in the persistent folder too, and the choice across a restart.
  EXPECT_NE(engine::ReadFile(engine::Application::persistentDataPath() / "opened_urls.txt").value_or("").find(
                RatePrompt::kStoreAddress),
            std::string::npos);
  ASSERT_FALSE(engine::PlayerPrefs::Save());
  engine::PlayerPrefs::Reload();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(RatePrompt::kPromptEnabledKey, 1), 0);
}

// The menu's multi-line texts show their line breaks, never the authored marker; the text
// page's second, one-colour text is not drawn as a copy of the first.
TEST_F(MenuSceneTest, MultiLineTextsBreakTheirLinesAndTheTextPageDrawsOneCopy) {
  Settle();
  engine::GameObject* textPage = engine::GameObject::Find("TextPage");
  engine::GameObject* modesPage = engine::GameObject::Find("ModesPage");
  ASSERT_NE(textPage, nullptr);
  ASSERT_NE(modesPage, nullptr);
  engine::Transform* body = textPage->transform()->Find("Content/Text");
  engine::Transform* oneColour = textPage->transform()->Find("Content/Label");
  engine::Transform* help = modesPage->transform()->Find("Content/Text");
  ASSERT_TRUE(body && oneColour && help);
  // A page's texts are localized as it first shows.
  controller->ShowPage(8);
  RunFor(0.5);
  for (engine::Transform* t : {body, oneColour, help}) {
    const std::u16string text = t->gameObject()->GetComponent<engine::ui::Text>()->text();
    SCOPED_TRACE(engine::ToUtf8(text));
    EXPECT_EQ(text.find(menu_names::kLineBreakMarker), std::u16string::npos);
    EXPECT_NE(text.find(menu_names::kLineBreakText), std::u16string::npos);
  }
  // The one-colour text is filled but not drawn beside the coloured one.
  controller->ShowPage(4);
  RunFor(0.5);
  EXPECT_TRUE(body->gameObject()->activeInHierarchy());
  EXPECT_FALSE(oneColour->gameObject()->activeInHierarchy());
}

// The text page reads in the player's language: the colour words the page fills in are
// the English names, so a translation writes its own words (the German page said "in
// yellow").
TEST_F(MenuSceneTest, TheTextPageReadsInTheChosenLanguage) {
  const struct {
    int language;
    std::u16string_view shown;
    std::u16string_view absent;
  } cases[] = {{0, u"supplies in yellow", u"Gelb"}, {1, u"Vorräte in Gelb", u"yellow"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    settings->set_LanguageIndex(c.language);
    // The menu fills the page as it starts, as after a switch in the settings.
    ReloadMenu();
    Settle();
    engine::Transform* body = engine::GameObject::Find("TextPage")->transform()->Find("Content/Text");
    ASSERT_NE(body, nullptr);
    const std::u16string text = body->gameObject()->GetComponent<engine::ui::Text>()->text();
    EXPECT_NE(text.find(c.shown), std::u16string::npos) << engine::ToUtf8(text);
    EXPECT_EQ(text.find(c.absent), std::u16string::npos) << engine::ToUtf8(text);
  }
  settings->set_LanguageIndex(0);
}

// The main page stands in one column in every language, on its panel: the German
// layout's offset moves the continue button and the rest of the column together. It
// moved the continue and new-game buttons alone, 80 pixels right of the others.
TEST_F(MenuSceneTest, TheMainPageStandsInOneColumnInEveryLanguage) {
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    settings->set_LanguageIndex(language);
    ReloadMenu();
    Settle();
    engine::Transform* content = engine::GameObject::Find("MainPage")->transform()->Find("Content");
    ASSERT_NE(content, nullptr);
    const auto panel = engine::ui::RectOf(content->Find("Backdrop")->gameObject())->GetWorldCorners();
    std::vector<float> middles;
    for (const char* name : {"Continue", "Column/Title", "Column/Tagline", "Column/NewGame", "Column/Records",
                             "Column/Settings", "Column/About", "Column/Quit"}) {
      SCOPED_TRACE(name);
      engine::Transform* part = content->Find(name);
      ASSERT_NE(part, nullptr);
      const auto corners = engine::ui::RectOf(part->gameObject())->GetWorldCorners();
      middles.push_back((corners[0].x + corners[2].x) * 0.5f);
      EXPECT_GE(corners[0].x, panel[0].x);
      EXPECT_LE(corners[2].x, panel[2].x);
    }
    for (float middle : middles) EXPECT_NEAR(middle, middles.front(), 0.5f);
    test_support::KeepPicture(player, "menu_main_language" + std::to_string(language), 1024);
  }
  settings->set_LanguageIndex(0);
}

// Buttons beside Back read in its size, and each kind of new game has its own icon.
TEST_F(MenuSceneTest, ButtonsBesideBackShareItsFontSizeAndEachKindOfNewGameHasItsIcon) {
  Settle();
  const std::vector<std::pair<const char*, const char*>> pairs = {{"RecordsPage", "Achievements"},
                                                                   {"ChallengePage", "Leaderboard"}};
  for (const auto& [page, button] : pairs) {
    SCOPED_TRACE(button);
    engine::GameObject* root = engine::GameObject::Find(page);
    ASSERT_NE(root, nullptr);
    engine::Transform* back = root->transform()->Find("Content/Back/Label");
    engine::Transform* other = root->transform()->Find(std::string("Content/") + button + "/Label");
    ASSERT_TRUE(back && other);
    EXPECT_EQ(other->gameObject()->GetComponent<engine::ui::Text>()->fontSize(),
              back->gameObject()->GetComponent<engine::ui::Text>()->fontSize());
  }

  std::map<int, const engine::ui::Sprite*> iconByMode;
  for (auto* view : engine::Object::FindObjectsOfType<TitleView>(true)) {
    if (!view->gameObject()->name().starts_with("Entry_")) continue;
    SCOPED_TRACE(view->gameObject()->name());
    ASSERT_NE(view->get_Definition(), nullptr);
    const engine::ui::Sprite* icon = view->GetIconSprite();
    ASSERT_NE(icon, nullptr);
    const int mode = view->get_Definition()->get_ModeType();
    for (const auto& [otherMode, otherIcon] : iconByMode) {
      if (otherMode != mode) {
        EXPECT_NE(icon, otherIcon) << "modes " << mode << " and " << otherMode;
      }
    }
    iconByMode.emplace(mode, icon);
  }
  EXPECT_GE(iconByMode.size(), 2u);
}

// Every page's controls stand apart, inside the page's panel and so on the screen, at every
// screen shape the canvas scales to; the lamp hangs inside the panel clear of them all.
class MenuLayoutTest : public MenuSceneTest, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  struct Box {
    std::string name;
    float left, bottom, right, top;
    // Boxes that only touch are apart; the half pixel absorbs the scaling's rounding.
    static constexpr float kSlack = 0.5f;
    bool Apart(const Box& other) const {
      return right <= other.left + kSlack || other.right <= left + kSlack || top <= other.bottom + kSlack ||
             other.top <= bottom + kSlack;
    }
    bool Inside(const Box& outer) const {
      return left + kSlack >= outer.left && right <= outer.right + kSlack && bottom + kSlack >= outer.bottom &&
             top <= outer.top + kSlack;
    }
  };

  void SetUp() override {
    engine::Screen::SetResolution(GetParam().first, GetParam().second);
    MenuSceneTest::SetUp();
  }
  void TearDown() override { engine::Screen::SetResolution(1024, 768); }

  static Box BoxOf(engine::Transform* transform, const std::string& name) {
    const auto corners = transform->gameObject()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    Box box{name, corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& c : corners) {
      box.left = std::min(box.left, c.x);
      box.right = std::max(box.right, c.x);
      box.bottom = std::min(box.bottom, c.y);
      box.top = std::max(box.top, c.y);
    }
    return box;
  }
  // Shows the page's content where its show tween leaves it.
  static engine::Transform* ShowContent(const char* page) {
    engine::GameObject* root = engine::GameObject::Find(page);
    if (root == nullptr) return nullptr;
    engine::Transform* content = root->transform()->Find("Content");
    if (content != nullptr) content->gameObject()->SetActive(true);
    return content;
  }
};

TEST_P(MenuLayoutTest, EveryPagesControlsStandApartInsideItsPanel) {
  Settle();
  struct PageCase {
    const char* page;
    std::vector<std::string> controls;
  };
  std::vector<std::string> entries;
  for (auto* view : engine::Object::FindObjectsOfType<TitleView>(true)) {
    if (view->gameObject()->name().starts_with("Entry_")) entries.push_back(view->gameObject()->name());
  }
  ASSERT_FALSE(entries.empty());
  std::vector<std::string> scenario = {"Heading", "Challenges", "ModesHelp", "Back"};
  scenario.insert(scenario.end(), entries.begin(), entries.end());
  std::vector<std::string> challenges = {"Heading", "PreviousPage", "NextPage", "Leaderboard", "Back"};
  for (int i = 1; i <= 12; ++i) challenges.push_back("Row" + std::to_string(i));
  for (int i = 1; i <= 6; ++i) challenges.push_back("Sort" + std::to_string(i));
  const std::vector<PageCase> pages = {
      {"MainPage",
       {"Column/Title", "Column/Tagline", "Continue", "Column/NewGame", "Column/Records", "Column/Settings",
        "Column/About", "Column/Quit"}},
      {"SettingsPage",
       {"Heading", "CameraSensitivityCaption", "CameraSensitivity", "SoundVolumeCaption", "SoundVolume",
        "MusicVolumeCaption", "MusicVolume", "LanguageCaption", "PreviousLanguage", "LanguageName", "NextLanguage",
        "SkipIntro", "Save", "Reset", "Back", "Version"}},
      {"RecordsPage", {"Heading", "Tiles", "Up", "Down", "Statistics", "Picture", "Back", "Achievements"}},
      {"TextPage", {"Text", "Back", "CreditsButton"}},
      {"DetailsPage", {"Picture", "Title", "Subtitle", "ModeTwoRows", "Difficulty", "Variant", "Start", "Back"}},
      {"ScenarioPage", scenario},
      {"ChallengePage", challenges},
      {"ModesPage", {"Text", "Back"}},
      {"CreditsPage", {"Text", "Website", "Credits", "Back"}},
      {"RatePage", {"Text", "Again", "Rate", "Later", "Never", "Close"}},
      {"ConfirmationPanel", {"Items", "FirstCheck", "SecondCheck", "Start", "Cancel"}},
  };
  // The lamp comes and goes; it is placed whether shown or not.
  engine::GameObject* canvas = engine::GameObject::Find("MenuCanvas");
  ASSERT_NE(canvas, nullptr);
  engine::Transform* lampTransform = canvas->transform()->Find("LampFrame/Lamp");
  ASSERT_NE(lampTransform, nullptr);
  const Box lamp = BoxOf(lampTransform, "Lamp");
  const Box screen{"screen", 0.0f, 0.0f, static_cast<float>(GetParam().first), static_cast<float>(GetParam().second)};
  for (const PageCase& row : pages) {
    SCOPED_TRACE(row.page);
    engine::Transform* content = ShowContent(row.page);
    ASSERT_NE(content, nullptr);
    player.Step();
    engine::Transform* backdrop = content->Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    const Box panel = BoxOf(backdrop, "Backdrop");
    EXPECT_TRUE(panel.Inside(screen));
    EXPECT_TRUE(lamp.Inside(panel));
    std::vector<Box> boxes{lamp};
    for (const std::string& name : row.controls) {
      engine::Transform* control = content->Find(name);
      ASSERT_NE(control, nullptr) << name;
      const Box box = BoxOf(control, name);
      EXPECT_TRUE(box.Inside(panel)) << name;
      for (const Box& other : boxes) EXPECT_TRUE(box.Apart(other)) << name << " overlaps " << other.name;
      boxes.push_back(box);
    }
  }
}

// The details page's own tabs of a challenge errand (its items and what it unlocked) and
// of a shelter challenge stand on the panel like the other tabs, clear of the header and
// the buttons, the errand's icons side by side.
TEST_P(MenuLayoutTest, TheItemListAndChallengeTabsStayOnThePanelClearOfItsControls) {
  Settle();
  settings->get_Achievements().LoadEntries();
  const struct {
    const char* name;
    nlohmann::json definition;
    const char* tab;
  } tabs[] = {
      {"errand", {{"modeType", 5}, {"unlockId", "variant_hazmat"}, {"itemsB", {"radio", "map", "water", "soup"}}}, "ItemLists"},
      {"challenge", {{"modeType", 6}}, "ChallengePanel"},
  };
  const std::string size = std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
  for (const auto& row : tabs) {
    SCOPED_TRACE(row.name);
    auto* entry = engine::GameObject::Create("Entry")->AddComponent<TitleView>();
    entry->set_Definition(Definition(row.name, row.definition));
    controller->ChooseScenario(entry);
    controller->ShowPage(5);
    RunFor(1.0);
    engine::Transform* content = engine::GameObject::Find("DetailsPage")->transform()->Find("Content");
    ASSERT_NE(content, nullptr);
    const Box panel = BoxOf(content->Find("Backdrop"), "Backdrop");
    engine::Transform* tab = content->Find(row.tab);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->gameObject()->activeInHierarchy());
    std::vector<Box> shown;
    for (const char* control : {"Picture", "Title", "Subtitle", "Start", "Back"}) shown.push_back(BoxOf(content->Find(control), control));
    // The tab's drawn parts: its texts and icons, each inside the panel and clear of the
    // page's controls and of each other.
    std::vector<Box> parts;
    std::vector<engine::Transform*> open{tab};
    while (!open.empty()) {
      engine::Transform* at = open.back();
      open.pop_back();
      for (int i = 0; i < at->childCount(); ++i) open.push_back(at->GetChild(i));
      if (!at->gameObject()->activeInHierarchy()) continue;
      if (at->gameObject()->GetComponent<engine::ui::Graphic>() == nullptr) continue;
      parts.push_back(BoxOf(at, at->gameObject()->name()));
    }
    ASSERT_FALSE(parts.empty());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(parts[i].name);
      EXPECT_TRUE(parts[i].Inside(panel));
      for (const Box& control : shown) EXPECT_TRUE(parts[i].Apart(control)) << "overlaps " << control.name;
      for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(parts[i].Apart(parts[j])) << "overlaps " << parts[j].name;
    }
    test_support::KeepPicture(player, std::string("menu_details_") + row.name + "_" + size, GetParam().first);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayoutTest,
                         testing::Values(std::pair{1024, 768}, std::pair{1280, 720}, std::pair{1920, 1080},
                                         std::pair{1280, 800}, std::pair{1280, 1024}, std::pair{2560, 1080},
                                         std::pair{1600, 1200}, std::pair{768, 1024}, std::pair{1080, 1920}));

}  // namespace

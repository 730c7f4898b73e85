#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <optional>

#include "engine/player_prefs.h"
#include "framework/achievement_store.h"
#include "framework/game_definition.h"
#include "framework/named_entry.h"
#include "framework/localization_table.h"
#include "framework/settings_manager.h"
#include "screens/journal/journal_view.h"
#include "session_fixture.h"
#include "simulation/character_registry.h"
#include "simulation/event_asset.h"
#include "simulation/simulation_names.h"
#include "ui/core/df_control.h"
#include "simulation/session_names.h"

namespace session_test {
namespace {

AchievementStore& Achievements() { return SettingsManager::Instance()->get_Achievements(); }
std::u16string Text(std::u16string_view key) { return SettingsManager::Instance()->get_Localization().GetText(key); }

TEST_F(SessionFixture, DayAchievementsFollowTheNewDay) {
  struct Row {
    int dayBefore;
    std::vector<std::u16string_view> unlocked;
  };
  const std::vector<std::u16string_view> all = {session_names::kDay5, session_names::kDay10, session_names::kDay20,
                                                session_names::kDay40, session_names::kDay111};
  const Row rows[] = {{1, {}}, {3, {}}, {4, {session_names::kDay5}}, {9, {session_names::kDay10}},
                      {110, {session_names::kDay111}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dayBefore);
    for (std::u16string_view id : all) Achievements().LockAchievement(id);
    NewRun(FamilyKit(20, 20));
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    profile->set_Day(row.dayBefore);
    ReadToFinalPage();
    EndDay();
    ASSERT_TRUE(RunToDayReady());
    for (std::u16string_view id : all) {
      const bool expected = std::find(row.unlocked.begin(), row.unlocked.end(), id) != row.unlocked.end();
      EXPECT_EQ(Achievements().IsAchievementUnlocked(id), expected) << engine::ToUtf8(id);
    }
    DropShelter();
  }
}

TEST_F(SessionFixture, EveryDayEventTheNightResolvesCountsForTheLifetimeStatistics) {
  NewRun(FamilyKit(20, 20));
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  int withEvent = 0;
  for (int day = 0; day < 4 && !session->get_GameEnded(); ++day) {
    SCOPED_TRACE(day);
    ReadToFinalPage();
    if (session->get_Events().get_CurrentEvent() != nullptr) ++withEvent;
    EndDay();
    ASSERT_TRUE(RunToDayReady());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(session_names::kEventsResolved), withEvent);
  }
  EXPECT_GT(withEvent, 0) << "no day had an event to resolve: the count was never exercised";
}

TEST_F(SessionFixture, NightsPassAtOnceWhileEverybodyIsAway) {
  NewRun(FamilyKit(20, 20));
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  for (CharacterStats* c : session->get_Registry().GetList(false)) {
    if (CharacterRegistry::IsActive(c)) c->SendAway(3, 3, false, true, false);
  }
  ReadToFinalPage();
  EndDay();
  ASSERT_TRUE(RunToDayReady());
  // The nights pass until someone is back: more than one day in one go.
  EXPECT_GT(profile->get_Day(), 2);
  EXPECT_TRUE(session->CountPresentMembers() > 0 || !session->AnyoneRemains(true) || session->get_GameEnded());
}

// While nobody is at home the nights pass in batches, one a frame: a trip as long as the
// game draws passes in the frame the night starts, and a loaded trip of any length never
// stalls a frame for its whole length (a save's days away reach a million).
TEST_F(SessionFixture, NightsAwayPassInBatchesOfAFrame) {
  constexpr int kBatch = SessionManager::kNightsPerFrame;
  for (const int daysAway : {3, kBatch, kBatch + 1, 5 * kBatch + 7}) {
    SCOPED_TRACE(daysAway);
    NewRun(FamilyKit(20, 20));
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    // One member on a safe trip, the others at home but out of play: nobody is present.
    CharacterStats* traveller = nullptr;
    for (CharacterStats* c : session->get_Registry().GetList(false)) {
      if (!CharacterRegistry::IsActive(c)) continue;
      if (traveller == nullptr) {
        traveller = c;
        c->SendAway(daysAway, daysAway, false, true, false);
      } else {
        c->set_IsInactive(true);
      }
    }
    ASSERT_NE(traveller, nullptr);
    // After so many nights a night event is all but sure, and one may end the game before
    // the return: none here.
    session->get_Events().get_NightEvents().clear();
    ReadToFinalPage();
    const int before = profile->get_Day();
    EndDay();
    int last = before, largestStep = 0, framesWithNights = 0;
    ASSERT_TRUE(RunUntil([&] {
      const int day = profile->get_Day();
      if (day != last) {
        largestStep = std::max(largestStep, day - last);
        ++framesWithNights;
        last = day;
      }
      return !traveller->get_IsAway();
    }));
    EXPECT_FALSE(traveller->get_IsDead());
    EXPECT_EQ(profile->get_Day(), before + daysAway);
    EXPECT_EQ(largestStep, std::min(daysAway, kBatch));
    EXPECT_EQ(framesWithNights, (daysAway + kBatch - 1) / kBatch);
    ASSERT_TRUE(RunToDayReady());
    DropShelter();
  }
}

TEST_F(SessionFixture, TheFirstEndingStaysAndTheEndStartsOnce) {
  NewRun(FamilyKit());
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  int titles = 0;
  session->get_Event(SessionEvent::TitleShown).AddListener([&] { ++titles; });
  session->EndGame(5, u"");
  RunFor(0.1f);
  session->EndGame(1, u"");
  EXPECT_TRUE(session->get_Events().get_FinaleA());
  EXPECT_FALSE(session->get_Events().get_FinaleB());
  EXPECT_EQ(session->get_Events().get_FinaleValue(), 5);
  EXPECT_TRUE(session->get_GameEnded());
  RunFor(6.0f);  // the whole end sequence
  EXPECT_EQ(session->get_State(), SessionManager::kDayReady);
  EXPECT_TRUE(session->get_TurnsEnabled());
  EXPECT_EQ(titles, 1);  // one end sequence, not two
}

TEST_F(SessionFixture, EndingDeletesTheSaveAtOnce) {
  NewRun(FamilyKit());
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  engine::FileWriteQueue::Wait(profile->get_SavePath());
  ASSERT_TRUE(std::filesystem::exists(profile->get_SavePath()));
  session->EndGameNow();
  // Decided over: gone before the end sequence has taken a single step.
  EXPECT_FALSE(std::filesystem::exists(profile->get_SavePath()));
}

TEST_F(SessionFixture, FirstDayJournalListsArrivalSuppliesAndItems) {
  NewRun(FamilyKit());
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  const JournalView& journal = *session->get_Presenter();
  ASSERT_GE(journal.get_LinesInUse(), 3);
  const auto& lines = journal.get_Lines();
  std::vector<std::u16string> texts;
  for (int i = 0; i < journal.get_LinesInUse(); ++i) texts.push_back(lines[static_cast<std::size_t>(i)].get_Text());
  // The opening event writes its own line first; the summary follows.
  const auto arrival = std::find(texts.begin(), texts.end(), Text(u"js_arrival_ted_dolores_mary"));
  ASSERT_NE(arrival, texts.end());
  EXPECT_EQ(lines[static_cast<std::size_t>(arrival - texts.begin())].get_Kind(), 3);
  // Three soup and three water against thresholds of 3 and 4: enough soup, little water.
  EXPECT_EQ(*(arrival + 1), Text(u"js_journal_supply_a_ok"));
  EXPECT_EQ(*(arrival + 2), Text(u"js_journal_supply_b_low"));
  // Nine kit slots: above the catalogue's lower limit of 8, not above its upper one of 15.
  EXPECT_EQ(*(arrival + 3), Text(u"js_journal_items_some"));
}

// The count line weighs what the run brought in (the kit's length, supplies and people
// included) against the catalogue's limits, not the inventory after the starting grant.
TEST_F(SessionFixture, FirstDayItemCountFollowsTheKitAgainstTheCataloguesLimits) {
  const struct Row {
    int soup;
    int water;
    std::u16string_view key;
  } rows[] = {
      {3, 2, u"js_journal_items_few"},   // 8 slots: at the lower limit
      {3, 3, u"js_journal_items_some"},  // 9
      {6, 6, u"js_journal_items_some"},  // 15: at the upper limit
      {7, 6, u"js_journal_items_many"},  // 16
  };
  for (const Row& row : rows) {
    NewRun(FamilyKit(row.soup, row.water));
    SCOPED_TRACE(profile->get_KitLength());
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    const JournalView& journal = *session->get_Presenter();
    std::vector<std::u16string> texts;
    for (int i = 0; i < journal.get_LinesInUse(); ++i) texts.push_back(journal.get_Lines()[static_cast<std::size_t>(i)].get_Text());
    const std::u16string_view keys[] = {u"js_journal_items_few", u"js_journal_items_some", u"js_journal_items_many"};
    for (std::u16string_view key : keys) {
      const bool shown = std::find(texts.begin(), texts.end(), Text(key)) != texts.end();
      EXPECT_EQ(shown, key == row.key) << engine::ToUtf8(key);
    }
    DropShelter();
  }
}

// The rescue at the countdown's end wins a survival game (its first finale): the closing
// page says the family made it out and the win is counted; the night's overrun takes the
// second finale and counts a loss.
TEST_F(SessionFixture, TheRescueWinsTheGameAndTheOverrunLosesIt) {
  const struct Row {
    std::u16string_view event;
    bool won;
    std::u16string_view closing;
  } rows[] = {{sim_names::kCountdownEvent, true, u"op_ending_a"}, {u"overrun", false, u"op_ending_b"}};
  UseEnglish();
  for (const Row& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.event));
    NewRun(FamilyKit(20, 20));
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    EventManager& events = session->get_Events();
    EventAsset* event = events.FindEvent(row.event);
    ASSERT_NE(event, nullptr);
    const int wins = engine::PlayerPrefs::GetInt(session_names::kWins, 0);
    const int losses = engine::PlayerPrefs::GetInt(session_names::kLosses, 0);
    events.ResolveEvent(event, profile->get_Day(), true, false, true);
    EXPECT_EQ(events.get_FinaleA(), row.won);
    EXPECT_EQ(events.get_FinaleB(), !row.won);
    session->EndGameNow();
    RunFor(6.0f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(session_names::kWins, 0), wins + (row.won ? 1 : 0));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(session_names::kLosses, 0), losses + (row.won ? 0 : 1));
    // The closing line follows the day's lines.
    const JournalView& journal = *session->get_Presenter();
    const auto& lines = journal.get_Lines();
    const auto closing = std::find_if(lines.begin(), lines.begin() + journal.get_LinesInUse(),
                                      [](const auto& line) { return line.get_Kind() == 4; });
    ASSERT_NE(closing, lines.begin() + journal.get_LinesInUse());
    EXPECT_EQ(closing->get_Text(), Text(row.closing));
    DropShelter();
  }
}

TEST_F(SessionFixture, SecondDayJournalHasALineGroupPerMember) {
  NewRun(FamilyKit(20, 20));
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  ReadToFinalPage();
  EndDay();
  ASSERT_TRUE(RunToDayReady());
  ASSERT_EQ(profile->get_Day(), 2);
  const JournalView& journal = *session->get_Presenter();
  int memberLines = 0;
  for (int i = 0; i < journal.get_LinesInUse(); ++i) {
    if (journal.get_Lines()[static_cast<std::size_t>(i)].get_Kind() == 8) ++memberLines;
  }
  EXPECT_GE(memberLines, 3);  // Ted, Dolores and Mary Jane are home
  // Plenty of both supplies: no warning lines.
  for (int i = 0; i < journal.get_LinesInUse(); ++i) EXPECT_NE(journal.get_Lines()[static_cast<std::size_t>(i)].get_Kind(), 9);
}

TEST_F(SessionFixture, DaySetupTakesItsStepsOnTheClock) {
  NewRun(FamilyKit());
  std::vector<std::pair<const char*, float>> marks;
  auto mark = [&](const char* what) { marks.emplace_back(what, engine::Time::time()); };
  int saves = 0;
  float savedAt = -1.0f;
  profile->get_Saved().AddListener([&](const std::filesystem::path&) {
    ++saves;
    savedAt = engine::Time::time();
  });
  ASSERT_NE(StartShelter(), nullptr);
  const float start = engine::Time::time();
  session->get_Event(SessionEvent::TitleShown).AddListener([&] { mark("title"); });
  session->get_Event(SessionEvent::BookOpened).AddListener([&] { mark("book"); });
  session->get_Event(SessionEvent::TitleHidden).AddListener([&] { mark("hidden"); });
  ASSERT_TRUE(RunToDayReady());
  const float ready = engine::Time::time();
  ASSERT_EQ(marks.size(), 3u);
  const float frame = 1.0f / 60.0f + 1e-4f;
  const std::pair<const char*, float> expected[] = {{"title", 0.25f}, {"book", 1.25f}, {"hidden", 2.25f}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_STREQ(marks[i].first, expected[i].first);
    EXPECT_NEAR(marks[i].second - start, expected[i].second, 2 * frame);
  }
  EXPECT_NEAR(ready - start, 2.75f, 3 * frame);
  // The save is made as the book opens; it is reported once the file is on the disk.
  FinishSaves();
  EXPECT_EQ(saves, 1);
  EXPECT_GT(savedAt, marks[1].second);
}

}  // namespace
}  // namespace session_test

namespace session_test {
namespace {

TEST_F(SessionFixture, StartStatisticsCountOnePerStart) {
  engine::PlayerPrefs::SetInt(session_names::kStartStatS1, 0);
  engine::PlayerPrefs::SetInt(session_names::kStartStatS2, 5);
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    NewRun({u"Dolores", u"Mary Jane"}, 2);
    ASSERT_NE(StartShelter(), nullptr);
    Step();
    // Dolores and Mary Jane came in; Timmy did not, and his statistic is never touched.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(session_names::kStartStatS1, -1), start);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(session_names::kStartStatS2, -1), 5 + start);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(session_names::kStartStatS3));
    DropShelter();
  }
}

}  // namespace
}  // namespace session_test

namespace session_test {
namespace {

// What a game's start brings in moves the start achievements: the supplies' progress,
// an empty-handed start of mode 2, the collection of items ever started with, and the two
// named items together. Survival games (mode 4) record none of them.
TEST_F(SessionFixture, StartAchievementsFollowWhatTheGameBeganWith) {
  namespace names = session_names;
  std::vector<std::u16string> supplied = {u"backpack", u"flashlight", u"soup", u"soup", u"soup"};
  supplied.insert(supplied.end(), 10, u"water");
  const struct Row {
    const char* name;
    int mode;
    std::vector<std::u16string> kit;
    int supplyA, supplyB;  // the stats afterwards; -1: never written
    bool supplyBDone, emptyHanded, twoItems;
    int collector;
  } rows[] = {
      {"survival records nothing", 4, {u"backpack", u"flashlight"}, -1, -1, false, false, false, -1},
      {"only the two named items", 2, {u"backpack", u"flashlight"}, 0, 0, false, true, false, 2},
      {"a third item", 2, {u"backpack", u"flashlight", u"axe"}, 0, 0, false, false, false, 3},
      // Members and supplies are no items of the shelter.
      {"with supplies, ten of the second", 2, supplied, 3, 10, true, false, false, 2},
      {"the two items together", 2, {u"Dolores", u"radio", u"map"}, 0, 0, false, false, true, 2},
  };
  auto stat = [](std::u16string_view key) { return engine::PlayerPrefs::GetInt(key, -1); };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::PlayerPrefs::DeleteAll();
    NewRun(row.kit, row.mode);
    ASSERT_NE(StartShelter(), nullptr);
    Step();
    const AchievementStore& store = SettingsManager::Instance()->get_Achievements();
    EXPECT_EQ(stat(names::kSupplyAStat), row.supplyA);
    EXPECT_EQ(stat(names::kSupplyBStat), row.supplyB);
    EXPECT_FALSE(store.IsAchievementUnlocked(names::kSupplyAAchievement));
    EXPECT_EQ(store.IsAchievementUnlocked(names::kSupplyBAchievement), row.supplyBDone);
    EXPECT_EQ(store.IsAchievementUnlocked(names::kEmptyHanded), row.emptyHanded);
    EXPECT_EQ(store.IsAchievementUnlocked(names::kTwoItems), row.twoItems);
    EXPECT_EQ(stat(names::kCollectorStat), row.collector);
    DropShelter();
  }
}

TEST_F(SessionFixture, TheCollectorCountsEveryItemOnceStartedWithAcrossGames) {
  engine::PlayerPrefs::DeleteAll();
  const std::vector<std::vector<std::u16string>> kits = {{u"radio", u"map"}, {u"radio", u"axe", u"cards", u"soup"}};
  const int expected[] = {2, 4};  // the radio counts once
  for (std::size_t i = 0; i < kits.size(); ++i) {
    SCOPED_TRACE(i);
    NewRun(kits[i], 2);
    ASSERT_NE(StartShelter(), nullptr);
    Step();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(session_names::kCollectorStat, -1), expected[i]);
    DropShelter();
  }
}

// A new game starts the per-game progress counter again and shows the journal's main
// control; a continued one keeps the counter.
TEST_F(SessionFixture, ANewGameResetsThePerGameCounterAndShowsTheMainControl) {
  engine::PlayerPrefs::SetInt(session_names::kProgressStatB, 2);
  NewRun(FamilyKit());
  ASSERT_NE(StartShelter(), nullptr);
  engine::GameObject* book = engine::GameObject::Find("Book");
  dfControl* control = book != nullptr ? book->GetComponent<dfControl>() : nullptr;
  ASSERT_NE(control, nullptr);
  control->Hide();  // as a scene may leave it before the game begins
  Step();
  EXPECT_EQ(engine::PlayerPrefs::GetInt(session_names::kProgressStatB, -1), 0);
  EXPECT_TRUE(control->get_IsVisible());
}

}  // namespace
}  // namespace session_test

namespace session_test {
namespace {

TEST_F(SessionFixture, ADaySetupOfAnEndedGameWritesTheClosingJournalAndNoSave) {
  NewRun(FamilyKit());
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  profile->DeleteSaveFile();
  session->get_Presenter()->ClearBuilders();
  session->set_GameEnded(true);
  session->StartDaySetup();
  RunFor(3.0f);
  EXPECT_FALSE(std::filesystem::exists(profile->get_SavePath()));
  // The closing journal opens with its kind-4 line instead of the day's lines.
  ASSERT_GE(session->get_Presenter()->get_LinesInUse(), 1);
  EXPECT_EQ(session->get_Presenter()->get_Lines()[0].get_Kind(), 4);
}

}  // namespace
}  // namespace session_test

namespace session_test {
namespace {

TEST_F(SessionFixture, StartingItemsFollowTheDifficulty) {
  struct Row {
    int difficulty;
    bool grants;
  };
  for (const Row row : {Row{0, false}, Row{2, true}}) {
    SCOPED_TRACE(row.difficulty);
    NewRun({u"Dolores"}, 2);
    profile->set_Difficulty(row.difficulty);
    ASSERT_NE(StartShelter(), nullptr);
    Step();
    if (row.grants) {
      EXPECT_FALSE(profile->get_DrawnItemsFirst().empty());
      EXPECT_GT(profile->get_DrawnSupplyA() + profile->get_DrawnSupplyB(), 0);
    } else {
      EXPECT_TRUE(profile->get_DrawnItemsFirst().empty());
      EXPECT_EQ(profile->get_DrawnSupplyA(), 0);
      EXPECT_EQ(profile->get_DrawnSupplyB(), 0);
      EXPECT_EQ(session->get_Supplies().get_StockA(), 0.0f);
    }
    DropShelter();
  }
}

// The end of a challenge (mode 6) always counts as won: the first finale is set and the
// run goes on the definition's record board with the day reached; a survival game (mode
// 4) keeps no record. The rescue countdown hides the continue control at the end.
TEST_F(SessionFixture, AChallengesEndSetsTheFinaleAndRecordsTheDay) {
  const struct {
    const char* name;
    int mode;
    bool countdown;
    bool recorded;
  } rows[] = {
      {"challenge", 6, false, true},
      {"survival with the countdown running", 4, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NewRun(FamilyKit(), row.mode);
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    const std::u16string record = engine::ToUtf16(profile->get_GameDefinition()->name());
    AchievementStore& store = SettingsManager::Instance()->get_Achievements();
    const int before = engine::PlayerPrefs::GetInt(AchievementStore::GetRecordCountKey(record), 0);
    JournalView& journal = *session->get_Presenter();
    journal.ShowContinueControl(true);
    if (row.countdown) session->get_Events().StartCountdownWith(3);
    session->EndGameNow();
    RunFor(6.0f);
    EXPECT_EQ(session->get_Events().get_FinaleA(), row.mode == 6);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AchievementStore::GetRecordCountKey(record), 0), before + (row.recorded ? 1 : 0));
    if (row.recorded) {
      float best = 0.0f;
      std::optional<std::chrono::year_month_day> date;
      ASSERT_TRUE(store.GetRecord(record, best, date));
      EXPECT_FLOAT_EQ(best, static_cast<float>(profile->get_Day()));
      EXPECT_TRUE(date.has_value());
    }
    ASSERT_TRUE(journal.continueControl);
    EXPECT_EQ(journal.continueControl->get_IsVisible(), !row.countdown);
    DropShelter();
  }
}

// At the end of a mode-5 game the characters named by the scenario's unlocked records
// wear the record's variant when it was won, and none when it was lost.
TEST_F(SessionFixture, AScenariosEndDressesItsCharactersInItsRecordsVariant) {
  StartFamilyDay();
  auto scenario = std::make_shared<GameDefinition>();
  std::string error;
  ASSERT_TRUE(scenario->ReadJson(nlohmann::json::parse(R"({"modeType": 5, "unlockId": "variant_hazmat"})"), error));
  profile->set_GameDefinition(scenario);
  AchievementStore& store = SettingsManager::Instance()->get_Achievements();
  ASSERT_FALSE(store.CollectUnlocked(u"variant_hazmat").empty());
  session->ApplyRecordVariants(true);
  EXPECT_EQ(Member(sim_names::kCharacterName1)->get_VariantId(), u"variant_hazmat");
  EXPECT_EQ(Member(sim_names::kCharacterName2)->get_VariantId(), u"variant_hazmat");
  session->ApplyRecordVariants(false);
  EXPECT_EQ(Member(sim_names::kCharacterName1)->get_VariantId(), u"");

  // Outside mode 5 nothing changes.
  Member(sim_names::kCharacterName1)->SetVariant(u"kept");
  auto survival = std::make_shared<GameDefinition>();
  ASSERT_TRUE(survival->ReadJson(nlohmann::json::parse(R"({"modeType": 4, "unlockId": "variant_hazmat"})"), error));
  profile->set_GameDefinition(survival);
  session->ApplyRecordVariants(true);
  EXPECT_EQ(Member(sim_names::kCharacterName1)->get_VariantId(), u"kept");
}

}  // namespace
}  // namespace session_test

namespace session_test {
namespace {

// What the run through the house brought reaches the shelter of a "Shelter start" game:
// the family member carried home lives in it and is named among those who made it, the
// items stand in its inventory, the supplies in its stocks; the difficulty's grant comes
// on top. A granted supply counts once: the catalogue's grant books it already, so the
// stocks are exactly what was carried plus what the grant reports.
TEST_F(SessionFixture, TheHaulOfTheHouseReachesTheShelterAndTheGrantComesOnTop) {
  const std::u16string_view timmy = sim_names::kCharacterName4;
  // Every plain item but the two supplies is in the haul, so the grant can only draw
  // supplies.
  std::vector<std::u16string> kit = {std::u16string(timmy), u"soup", u"soup", u"water"};
  for (const char* item : {"medkit", "gas_mask", "padlock", "backpack", "radio", "axe", "map", "rifle", "flashlight",
                           "cards", "bug_spray"}) {
    kit.push_back(engine::ToUtf16(item));
  }
  UseEnglish();
  NewRun(kit, 2);
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());

  const CharacterStats* carried = Member(timmy);
  ASSERT_NE(carried, nullptr);
  EXPECT_FALSE(carried->get_IsDead());
  EXPECT_TRUE(CharacterRegistry::IsActive(carried));
  for (const char* item : {"axe", "radio", "bug_spray"}) {
    SCOPED_TRACE(item);
    EXPECT_TRUE(profile->HasItem(engine::ToUtf16(item), false));
  }
  // The grant drew (supplies only, since nothing else was missing) and reported its
  // amounts; nothing of it was booked twice.
  ASSERT_GT(profile->get_DrawnSupplyA() + profile->get_DrawnSupplyB(), 0);
  EXPECT_EQ(session->get_Supplies().get_StockA(), 2.0f + static_cast<float>(profile->get_DrawnSupplyA()));
  EXPECT_EQ(session->get_Supplies().get_StockB(), 1.0f + static_cast<float>(profile->get_DrawnSupplyB()));

  std::u16string page;
  const JournalView& journal = *session->get_Presenter();
  for (int i = 0; i < journal.get_LinesInUse(); ++i) page += journal.get_Lines()[static_cast<std::size_t>(i)].get_Text();
  EXPECT_NE(page.find(u"Timmy"), std::u16string::npos) << engine::ToUtf8(page);
}

}  // namespace
}  // namespace session_test

namespace session_test {
namespace {

// The first day of a "Shelter start" game tells the two apart: what the shelter held
// (the difficulty's grant) is listed under a header that says so, and what the run
// carried home is what the count line says was brought. A header over the grant that
// claimed it as brought would name as the haul items the player never carried.
TEST_F(SessionFixture, TheFirstDayListsTheGrantAsFoundInTheShelter) {
  std::vector<std::u16string> kit = {std::u16string(sim_names::kCharacterName4), u"soup", u"axe", u"radio"};
  UseEnglish();
  NewRun(kit, 2);
  ASSERT_NE(StartShelter(), nullptr);
  ASSERT_TRUE(RunToDayReady());
  const std::vector<std::u16string>& granted = profile->get_DrawnItemsFirst();
  ASSERT_FALSE(granted.empty());

  const JournalView& journal = *session->get_Presenter();
  std::vector<std::u16string> lines;
  for (int i = 0; i < journal.get_LinesInUse(); ++i) lines.push_back(journal.get_Lines()[static_cast<std::size_t>(i)].get_Text());
  const auto header = std::find(lines.begin(), lines.end(), u"In the shelter we found:");
  ASSERT_NE(header, lines.end()) << "no header over the grant";
  std::vector<std::u16string> listed;
  for (auto it = header + 1; it != lines.end() && it->find(u'-') != std::u16string::npos; ++it) listed.push_back(*it);
  // One line per granted item, supplies folded into one line each.
  std::vector<std::u16string> items;
  for (const std::u16string& id : granted) {
    if (id == sim_names::kSupplyAItemName || id == sim_names::kSupplyBItemName) continue;
    items.push_back(id);
  }
  EXPECT_GE(listed.size(), items.size());
  for (const std::u16string& line : listed) {
    for (const char16_t* carried : {u"Axe", u"Radio"}) {
      EXPECT_EQ(line.find(carried), std::u16string::npos) << "a carried item listed with the grant: " << engine::ToUtf8(line);
    }
  }
  for (const std::u16string& line : lines) {
    if (line.back() == u':') {
      EXPECT_FALSE(line.starts_with(u"We brought")) << "a header claims the grant was brought";
    }
  }
  // The haul is told by the count line.
  EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::u16string& l) { return l.starts_with(u"We brought"); }),
            lines.end());
}

}  // namespace
}  // namespace session_test

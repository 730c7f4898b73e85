/*
 * Drives the summary shown after a run by writing how the run ended into the profile and reading
 * back what the screen shows. The fixture hangs the screen, three badges and five texts on game
 * objects, and Apply fills the profile's mode, shelter flag and RunStatistics for one row of a
 * table. Setup, BuildSummary or PickEndingSound then work from that profile, so the profile has to
 * be filled before they are called. Statistics that Apply does not take, such as survivors, go in
 * after it, because it resets them.
 */
#include "screens/level/run_summary_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/input/key_code.h"
#include "engine/player.h"
#include "engine/resources.h"
#include "engine/text/utf16.h"
#include "engine/ui/text.h"
#include "framework/game_definition.h"
#include "framework/profile_store.h"
#include "framework/run_statistics.h"
#include "framework/scene_loading_manager.h"
#include "framework/screen_transition.h"
#include "framework/settings_manager.h"
#include "framework/startup.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/screen_fader.h"
#include "simulation/text_variant_pool.h"
#include "support/scripted_input.h"

namespace {

namespace names = run_summary_names;

// Has no behaviour of its own: the tests read just its enabled flag, which the screen switches.
class Badge : public engine::Behaviour {};

// How a run ended, as the end sequence records it.
struct RunEnd {
  // Goes into the GameDefinition's mode type. The ending rows show how modes map to text keys: 2
  // reads MODE_0, 3 and 4 have their own, 5 and 6 share MODE_56.
  int mode;
  bool inShelter;
  // Passed in this order as the first four arguments of RunStatistics::Init. A row's "second flag"
  // is therefore flags[1], and the rows named "won" have flags[0] set as well as inShelter.
  bool flags[4];
  int kind;
};

// The screen is given a plain pointer to the pool member, so the pool belongs to the fixture and
// lasts through the test body.
class RunSummaryScreenTest : public ::testing::Test {
 protected:
  // Leaves the screen wired but not yet stepped: the only step comes before it is created, so each
  // test decides whether frames run or the screen's methods are called directly.
  void SetUp() override {
    CreatePersistentManagers();
    engine::GameObject::Create("profile")->AddComponent<ProfileStore>();
    player.Step();
    profile = ProfileStore::Instance();
    // The game's own texts, as a run applies them.
    SettingsManager::Instance()->Apply();
    // One ending text per pair of keys, its key naming the pair.
    for (std::u16string_view ending : {names::kEndingA, names::kEndingB, names::kEndingC, names::kEndingD, names::kEndingE}) {
      // Five endings by four mode keys give 20 entries, so whichever pair the screen asks for has
      // a text of its own, and a wrong choice reads as the wrong pair, such as ENDING_D+MODE_4.
      for (std::u16string_view mode : {names::kModeKey0, names::kModeKey3, names::kModeKey4, names::kModeKey56}) {
        // The names are string views while TextVariant takes pointers to strings, so each pair
        // needs named strings to point at.
        const std::u16string a(ending), b(mode);
        pool.AddEntry(TextVariant(a + u"+" + b, &a, &b));
      }
    }
    engine::GameObject* object = engine::GameObject::Create("summary");
    // Each text sits on an object of its own, whereas the badges share the screen's object.
    auto text = [&](const char* name) {
      return engine::GameObject::Create(name)->AddComponent<engine::ui::Text>();
    };
    ending = text("ending");
    leftTitles = text("left titles");
    leftValues = text("left values");
    rightTitles = text("right titles");
    rightValues = text("right values");
    first = object->AddComponent<Badge>();
    second = object->AddComponent<Badge>();
    third = object->AddComponent<Badge>();
    screen = object->AddComponent<RunSummaryScreen>();
    screen->set_EndingTexts(&pool);
    screen->set_EndingText(ending);
    screen->set_Badges(first, second, third);
    screen->set_Columns(leftTitles, leftValues, rightTitles, rightValues);
  }

  // A reference into the profile, not a copy: what a test sets here is what the screen reads.
  RunStatistics& Stats() { return profile->get_RunStatistics(); }

  // Reset comes before Init so that nothing counted for the previous row, survivors included,
  // leaks into this one. For the same reason a test adds survivors after this call.
  void Apply(const RunEnd& end) {
    SetMode(end.mode);
    profile->set_PlayerInShelter(end.inShelter);
    Stats().Reset();
    Stats().Init(end.flags[0], end.flags[1], end.flags[2], end.flags[3], end.kind, 0);
  }

  // Replaces the whole definition and leaves the statistics alone, which lets a test set the
  // statistics once and then walk through the modes.
  void SetMode(int mode) {
    auto definition = std::make_shared<GameDefinition>();
    definition->set_ModeType(mode);
    profile->set_GameDefinition(definition);
  }

  engine::Player player;
  // Built from player, so it must stay declared below it: members are constructed in the order of
  // their declaration.
  test_support::ScriptedInput script{player};
  ProfileStore* profile = nullptr;
  TextVariantPool pool;
  engine::ui::Text* ending = nullptr;
  engine::ui::Text* leftTitles = nullptr;
  engine::ui::Text* leftValues = nullptr;
  engine::ui::Text* rightTitles = nullptr;
  engine::ui::Text* rightValues = nullptr;
  Badge* first = nullptr;
  Badge* second = nullptr;
  Badge* third = nullptr;
  RunSummaryScreen* screen = nullptr;
};

// A survivor alone earns no badge: the row outside the shelter adds the first outsider and still
// expects all three off. Kind 4 with the third flag lights the third badge even though the first
// outsider survived.
TEST_F(RunSummaryScreenTest, BadgesAndEndingByModeAndFlags) {
  const std::u16string stranger(names::kFirstName), soldier(names::kSecondName);
  const struct {
    const char* name;
    RunEnd end;
    // Empty when nobody is added to the survivors.
    std::u16string survivor;
    bool badges[3];
    const char16_t* text;
  } rows[] = {
      {"won with the first outsider", {2, true, {true, false, false, false}, 1}, stranger, {true, false, false},
       u"ENDING_E+MODE_0"},
      {"won with the second, second flag", {4, true, {true, true, false, false}, 1}, soldier, {false, true, false},
       u"ENDING_D+MODE_4"},
      {"won but kind 4", {3, true, {true, false, true, false}, 4}, stranger, {false, false, true}, u"ENDING_E+MODE_3"},
      {"not in the shelter", {2, false, {true, false, false, false}, 1}, stranger, {false, false, false},
       u"ENDING_D+MODE_0"},
      {"fourth flag first", {5, true, {true, false, true, true}, 2}, u"", {false, false, false}, u"ENDING_A+MODE_56"},
      {"mode 5 won with the third flag", {5, true, {true, false, true, false}, 2}, u"", {false, false, false},
       u"ENDING_B+MODE_56"},
      {"mode 5 lost", {5, false, {false, false, true, false}, 2}, u"", {false, false, false}, u"ENDING_C+MODE_56"},
      {"mode 6 with an outsider alive", {6, false, {false, false, true, false}, 2}, soldier, {false, false, false},
       u"ENDING_B+MODE_56"},
      {"mode 6 without the third flag", {6, true, {true, false, false, false}, 2}, soldier, {false, true, false},
       u"ENDING_C+MODE_56"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Apply(row.end);
    if (!row.survivor.empty()) Stats().AddSurvivor(row.survivor);
    // The same screen is set up again for every row, so each badge is checked for off as well as
    // on; one left lit by the row before would fail here.
    screen->Setup();
    EXPECT_EQ(first->enabled(), row.badges[0]);
    EXPECT_EQ(second->enabled(), row.badges[1]);
    EXPECT_EQ(third->enabled(), row.badges[2]);
    EXPECT_EQ(ending->text(), row.text);
  }
}

// The game's own ending texts for the run alone (mode 3), which has no shelter days: at
// each ending it can reach, the text speaks of the run, never of supplies running out (a
// scavenging run left outside read "the last supplies ran out").
TEST_F(RunSummaryScreenTest, TheShippedEndingsOfTheRunAloneSpeakOfTheRun) {
  // The local shared_ptr holds the asset for the whole test, since the screen is handed only the
  // raw pointer.
  std::shared_ptr<TextVariantPool> shipped = engine::Resources::Load<TextVariantPool>(names::kEndingTextsAsset);
  ASSERT_NE(shipped, nullptr);
  screen->set_EndingTexts(shipped.get());
  const struct {
    const char* name;
    RunEnd end;
  } rows[] = {
      {"back in the shelter", {3, true, {true, false, false, false}, 1}},
      {"left outside", {3, false, {false, false, false, false}, 1}},
      {"the fourth flag", {3, true, {true, false, false, true}, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Apply(row.end);
    screen->Setup();
    const std::u16string text = ending->text();
    EXPECT_NE(text.find(u"THE RUN"), std::u16string::npos) << engine::ToUtf8(text);
    // The search is case-sensitive and so relies on the shipped texts being in capitals; the check
    // above for THE RUN would fail if they were not.
    EXPECT_EQ(text.find(u"SUPPLIES"), std::u16string::npos) << engine::ToUtf8(text);
  }
}

TEST_F(RunSummaryScreenTest, StatisticsSplitIntoLabelAndValueColumnsInTheModesThatShowThem) {
  const struct {
    std::u16string_view line;
    // The split falls two past the first colon, after the blank, and never past the end. In "Days
    // survived: 12" the colon is at 13, giving 15; in "Ends:" it is at 4, and 6 is cut to the
    // length, 5. Without a colon the split is 1, or 0 for an empty line.
    std::size_t split;
  } splits[] = {{u"Days survived: 12", 15u}, {u"A: b: c", 3u}, {u"No colon", 1u}, {u"N", 1u}, {u"Ends:", 5u}, {u"", 0u}};
  for (const auto& row : splits) {
    SCOPED_TRACE(engine::ToUtf8(row.line));
    EXPECT_EQ(RunSummaryScreen::SplitIndex(row.line), row.split);
  }

  Stats().set_Day(12);
  Stats().set_Expeditions(3);
  Stats().set_Returns(2);
  Stats().set_AcceptedQuestions(4);
  const engine::Value days[] = {12};
  const engine::Value none[] = {7};
  // Modes 2, 4, 6 and 7 show the columns. Mode 3 comes right after mode 2 has filled them, so its
  // empty texts prove that BuildSummary clears what was there.
  for (int mode : {1, 2, 3, 4, 5, 6, 7}) {
    SCOPED_TRACE(mode);
    SetMode(mode);
    screen->BuildSummary();
    if (!GameDefinition::IsModeTwoFourSixOrSeven(mode)) {
      for (const engine::ui::Text* text : {leftTitles, leftValues, rightTitles, rightValues}) EXPECT_EQ(text->text(), u"");
      continue;
    }
    // The title keeps the colon and the blank, and every line ends in a newline in both columns,
    // so a title and its value stay on the same row.
    EXPECT_EQ(leftTitles->text(), u"Days survived: \nWater rationed: \nSoup rationed: \nFinal score: \n");
    EXPECT_EQ(leftValues->text(), u"12\n0\n0\n0\n");
    EXPECT_EQ(rightTitles->text(), u"Visitors let in: \nVisitors turned away: \nExpeditions returned: \nActions taken: \n");
    EXPECT_EQ(rightValues->text(), u"4\n0\n2 of 3\n0\n");
  }

  // Mode 1 shows no statistics, so BuildSummary leaves four empty columns for the lines added by
  // hand below.
  SetMode(1);
  screen->BuildSummary();
  // The last argument picks the columns: false the left pair, true the right.
  screen->AddStatLine(u"Days survived: {0}", days, false);
  // Placeholders go by number, not position: {1} is 3 and {0} is 2, giving "Trips 3 of 2", which
  // has no colon and splits after the T.
  screen->AddStatLine(u"Trips {1} of {0}", std::vector<engine::Value>{2, 3}, true);
  // Neither an empty format nor, on the next line, a placeholder with no value to fill it adds a
  // row; the right columns end up with the Trips line alone.
  screen->AddStatLine(u"", none, true);
  screen->AddStatLine(u"Lonely: {0}", {}, true);
  EXPECT_EQ(leftTitles->text(), u"Days survived: \n");
  EXPECT_EQ(leftValues->text(), u"12\n");
  // No colon: the label keeps the first character, the value column the rest.
  EXPECT_EQ(rightTitles->text(), u"T\n");
  EXPECT_EQ(rightValues->text(), u"rips 3 of 2\n");
}

// The rationed amounts grow by quarter rations: each shows as much as was given, a
// whole amount without a decimal part (nothing rationed reads 0, not 0.0).
TEST_F(RunSummaryScreenTest, RationedAmountsShowWhatWasGiven) {
  // The amounts appear only in a mode that shows the statistics, and 4 is one of them.
  SetMode(4);
  const struct {
    float water;
    float soup;
    const char16_t* shown;
  } rows[] = {
      {0.0f, 0.0f, u"0\n0\n"},
      {0.25f, 2.5f, u"0.25\n2.5\n"},
      {3.0f, 10.75f, u"3\n10.75\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(engine::ToUtf8(row.shown));
    // Supply B is the water and supply A the soup, shown in that order as the second and third
    // values; the days before them and the score after them stay 0.
    Stats().set_SupplyBRationed(row.water);
    Stats().set_SupplyARationed(row.soup);
    screen->BuildSummary();
    EXPECT_EQ(leftValues->text(), u"0\n" + std::u16string(row.shown) + u"0\n");
  }
}

// The fader added here starts a transition in its first frame, which is what blocks the first key
// press. The key is released before the fade is run out, so the second press counts as a new one.
TEST_F(RunSummaryScreenTest, ContinuesOnceOutsideTransitionsAndLeavingResetsTheStatistics) {
  engine::GameObject::Create("fader")->AddComponent<ScreenFader>();
  player.Step();
  // The fade-in runs: a key does nothing.
  ASSERT_TRUE(ScreenTransition::get_IsRunning());
  script->PressKey(engine::KeyCode::Space);
  player.Step();
  EXPECT_FALSE(screen->get_Continued());
  script->ReleaseKey(engine::KeyCode::Space);
  while (ScreenTransition::get_IsRunning()) player.Step();

  // A marker for the reset: continuing must leave it at 9, and only the departure that follows
  // brings it to 0.
  Stats().set_Day(9);
  script->PressKey(engine::KeyCode::Space);
  player.Step();
  EXPECT_TRUE(screen->get_Continued());
  EXPECT_EQ(Stats().get_Day(), 9);
  script->ReleaseKey(engine::KeyCode::Space);
  // Bounded at 200 frames, so a departure that never resets the day fails the next check instead
  // of hanging the test.
  for (int frame = 0; frame < 200 && Stats().get_Day() != 0; ++frame) player.Step();
  EXPECT_EQ(Stats().get_Day(), 0);
  EXPECT_EQ(SceneLoadingManager::Instance()->get_SceneName(), "Menu");
}

TEST_F(RunSummaryScreenTest, ClearingTheEndingTextHidesItAndMarksThePhase) {
  // Hiding means a fully transparent colour; the text component itself is not checked for being
  // disabled.
  screen->ClearEndingText();
  EXPECT_EQ(ending->color(), engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(profile->get_Phase(), 3);
}

// The rows also fix which rule wins. A name stored in the run beats the rest, and mode 3 beats the
// fourth flag, since its row sets that flag and still expects kSoundLost. A win with the third or
// second flag then depends on the kind, and a kind without a sound gives an empty name.
TEST_F(RunSummaryScreenTest, EndingSoundPickedByTheRunsEnd) {
  const struct {
    const char* name;
    RunEnd end;
    const char16_t* text2;
    std::u16string_view sound;
  } rows[] = {
      {"named by the run", {2, true, {true, false, false, false}, 1}, u"custom", u"custom"},
      {"mode 3", {3, true, {true, false, false, true}, 1}, u"", names::kSoundLost},
      {"fourth flag", {2, true, {true, false, false, true}, 1}, u"", names::kSoundA},
      {"mode 5, third flag", {5, false, {false, false, true, false}, 1}, u"", names::kSoundB},
      {"lost", {2, false, {true, false, false, false}, 1}, u"", names::kSoundLost},
      {"won, third flag, kind 3", {2, true, {true, false, true, false}, 3}, u"", names::kSoundByKind[1]},
      {"won, third flag, kind 7", {2, true, {true, false, true, false}, 7}, u"", u""},
      {"won, second flag, kind 1", {2, true, {true, true, false, false}, 1}, u"", names::kSoundWon},
      {"won, second flag, kind 2", {2, true, {true, true, false, false}, 2}, u"", u""},
      {"won plainly", {2, true, {true, false, false, false}, 1}, u"", names::kSoundLost},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Apply(row.end);
    // Written for every row, empty ones too, so the first row's name cannot carry over to the
    // next.
    Stats().set_EndText2(row.text2);
    EXPECT_EQ(RunSummaryScreen::PickEndingSound(), row.sound);
  }
}

}  // namespace

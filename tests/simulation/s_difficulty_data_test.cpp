/*
 * Checks difficulty records from parsing through to the values a run starts with. The plain tests
 * read JSON into a record or collection, or build a range directly, and inspect the result. The
 * fixture tests go further: they write fields into a collection, hand it to a game definition,
 * give that to the profile and select a difficulty number, and only then trigger the code that
 * reads the record. Most tests loop over a table of rows, with a trace to identify the failing
 * one.
 */
#include "simulation/s_difficulty_data.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/game_definition.h"
#include "shelter_fixture.h"
#include "simulation/s_difficulty_collection.h"

namespace shelter_test {
namespace {

// Counts newline characters, so empty text gives 0 and a last line without a newline would not
// count.
int Lines(const std::u16string& text) { return static_cast<int>(std::count(text.begin(), text.end(), u'\n')); }

TEST(SDifficultyData, DescriptionShowsOnlyValuesWorthShowing) {
  EXPECT_TRUE(SDifficultyData().GetDescription().empty()) << "a record of zeros";
  struct Row {
    const char* name;
    nlohmann::json record;
    // A range shows once its max is above zero, so {0, 2} gives a line and {0, 0} none.
    int lines;
  } rows[] = {
      {"negative time offset", {{"timeOffset", -3}}, 0},
      {"time values", {{"timeOffset", 1}, {"timeLimit", 30}}, 2},
      {"range with max above zero", {{"supplyAUnits", {0, 2}}}, 1},
      {"zero range", {{"supplyBUnits", {0, 0}}}, 0},
      {"all four ranges", {{"supplyAUnits", {1, 1}}, {"supplyBUnits", {1, 2}}, {"randomItemCount", {2, 3}},
                           {"extraCharacterCount", {0, 1}}}, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh record per row keeps fields absent from this row's JSON from inheriting the previous
    // row's values.
    SDifficultyData data;
    data.ReadJson(row.record);
    EXPECT_EQ(Lines(data.GetDescription()), row.lines);
  }
}

TEST(SDifficultyData, RangesShowAsOneOrTwoNumbers) {
  struct Row {
    int min, max;
    const char16_t* minText;
    // Only the separator's presence is checked, not its text. Equal ends collapse to the first
    // number, while a min of 0 is still written.
    bool separated;
    const char16_t* maxText;
  } rows[] = {{3, 3, u"3", false, u""}, {3, 5, u"3", true, u"5"}, {0, 2, u"0", true, u"2"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.max);
    std::u16string minText, separator, maxText;
    IntRange(row.min, row.max).GetTexts(minText, separator, maxText);
    EXPECT_EQ(minText, row.minText);
    EXPECT_EQ(!separator.empty(), row.separated);
    EXPECT_EQ(maxText, row.maxText);
  }
}

TEST(SDifficultyCollection, PicksTheRecordOfTheDifficulty) {
  SDifficultyCollection c;
  c.ReadJson({{"easy", {{"startDay", 1}}}, {"normal", {{"startDay", 2}}}, {"hard", {{"startDay", 3}}}});
  struct Row {
    int difficulty;
    // Numbers outside 1 to 3 get a start day of 0, not that of the nearest record.
    int startDay;
  } rows[] = {{1, 1}, {2, 2}, {3, 3}, {0, 0}, {4, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.difficulty);
    EXPECT_EQ(c.ForDifficulty(row.difficulty).get_StartDay(), row.startDay);
  }
}

class DifficultyStartTest : public ShelterFixture {};

TEST_F(DifficultyStartTest, StartDayIsClampedIntoItsBounds) {
  struct Row {
    int startDay;
    int expected;
  } rows[] = {{0, 1}, {150000, 99999}, {12, 12}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.startDay);
    auto definition = std::make_shared<GameDefinition>();
    SDifficultyCollection c;
    // Difficulty 2, selected below, reads the normal record.
    c._normal._startDay = row.startDay;
    definition->set_Difficulties(c);
    profile->set_GameDefinition(definition);
    profile->set_Difficulty(2);
    profile->ApplyDifficultyStart();
    EXPECT_EQ(profile->get_Day(), row.expected);
  }
}

TEST_F(DifficultyStartTest, NewJournalDrawsItsTuningFromTheRecord) {
  auto definition = std::make_shared<GameDefinition>();
  SDifficultyCollection c;
  // Equal ends leave the draw one possible value, so exact checks hold without fixing a random
  // seed.
  c._hard._recentChance = IntRange(70, 70);
  c._hard._laterChance = IntRange(10, 10);
  c._hard._chanceStep = IntRange(5, 5);
  c._hard._itemChance = IntRange(90, 90);
  definition->set_Difficulties(c);
  profile->set_GameDefinition(definition);
  profile->set_Difficulty(3);
  events().StartNewJournal();
  EXPECT_EQ(events().get_ReturnChanceA(), 70);
  EXPECT_EQ(events().get_ReturnChanceB(), 10);
  EXPECT_EQ(events().get_CountdownStartChanceStep(), 5);
  EXPECT_EQ(events().get_ReturnItemChance(), 90);
  // The record sets nothing for this day, so only its inclusive bounds are checked.
  EXPECT_GE(events().get_FixedEventDay(), 5);
  EXPECT_LE(events().get_FixedEventDay(), 20);
}

}  // namespace
}  // namespace shelter_test

/*
 * Checks a single character record: clamped stats, rolled thresholds, flags and their change
 * markers, death and revival, carried item ids, status lines and the save block. Plain records on
 * the stack serve where the record alone matters, and AddMember supplies one from the registry
 * elsewhere. Setters and Kill leave change markers, which ComposeStatus and AddDeathLine later
 * turn into text keys, each marker told once. The save tests write a record, read it back and also
 * damage the bytes to see Load refuse them.
 */
#include "simulation/character_stats.h"

#include <gtest/gtest.h>

#include <limits>

#include "shelter_fixture.h"

namespace shelter_test {
namespace {

class CharacterStatsTest : public ShelterFixture {};

TEST_F(CharacterStatsTest, StatsClampToTheirRange) {
  // The last two rows would overflow a plain int sum, 50 + 2147483647 for one, so the amount has
  // to be limited before or while it is added.
  struct Row {
    const char* name;
    int start;
    int add;
    int expected;
  } rows[] = {
      {"loss below zero", 40, -150, 0}, {"gain above full", 90, 30, 100}, {"plain loss", 50, -20, 30},
      {"zero change", 0, 0, 0},
      {"an event's largest amount", 50, std::numeric_limits<int>::max(), 100},
      {"an event's smallest amount", 50, std::numeric_limits<int>::min(), 0},
  };
  CharacterStats c(u"x", false, true, true);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    c.set_StatA(row.start);
    // The return value is the stat after clamping, not the amount applied: 40 - 150 gives 0.
    EXPECT_EQ(c.AddStatA(row.add), row.expected);
    EXPECT_EQ(c.get_StatA(), row.expected);
  }
  // The setters clamp as well, so no caller can store a stat outside 0 to 100.
  c.set_StatB(130);
  EXPECT_EQ(c.get_StatB(), 100);
  c.set_StatD(-5);
  EXPECT_EQ(c.get_StatD(), 0);
}

TEST_F(CharacterStatsTest, NewRecordHasDefaultsUntilThresholdsAreRolled) {
  CharacterStats c(u"x", false, true, true);
  EXPECT_EQ(c.get_StatA(), 100);
  EXPECT_EQ(c.get_ThresholdA(), 50);
  EXPECT_EQ(c.get_ThresholdD(), 50);
  // The rolls are random, so 200 repeats probe the bounds. Thresholds run from 15 to 49, which
  // keeps a rolled one below the default of 50.
  for (int i = 0; i < 200; ++i) {
    c.RollThresholds();
    for (int t : {c.get_ThresholdA(), c.get_ThresholdB(), c.get_ThresholdC(), c.get_ThresholdD()}) {
      EXPECT_GE(t, 15);
      EXPECT_LE(t, 49);
    }
    EXPECT_GE(c.get_DayLimit(), 20);
    EXPECT_LE(c.get_DayLimit(), 30);
  }
}

TEST_F(CharacterStatsTest, LockFreezesFourFlagsButNotTheAffliction) {
  CharacterStats& c = AddMember(sim_names::kCharacterName2);
  c.set_IsLowA(true);
  c.set_IsLocked(true);
  EXPECT_FALSE(c.get_IsLowA()) << "locking clears the low flags";
  EXPECT_EQ(c.get_StateKey(), sim_names::kLockedStateKey);
  // Drops the markers left by the changes above. ComposeStatus tells one marker per call, so an
  // older one could be told in place of the affliction.
  c.ClearChangeMarkers();
  c.set_IsLowA(true);
  c.set_IsLowD(true);
  EXPECT_FALSE(c.get_IsLowA());
  EXPECT_FALSE(c.get_IsLowD());
  c.SetAfflicted(true);
  EXPECT_TRUE(c.get_IsAfflicted());
  // The list starts with the character's name, and ComposeStatus appends its key behind it.
  std::vector<std::u16string> keys{c.get_Name()};
  EXPECT_TRUE(c.ComposeStatus(keys, false)) << "the affliction marker was set";
  EXPECT_EQ(keys.back(), sim_names::kKeyAffliction);
}

TEST_F(CharacterStatsTest, StatMovesCrossTheThresholdAndLeaveTheFlag) {
  // With a threshold of 30 the plain move stops at 29, the highest value below it, while the
  // extreme one goes down to 0.
  struct Row {
    const char* name;
    bool want;
    bool toExtreme;
    int expectedD;
  } rows[] = {
      {"just below the threshold", true, false, 29},
      {"to the bottom", true, true, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CharacterStats c(u"x", false, true, true);
    c.set_ThresholdD(30);
    // The second argument picks the route: true moves the stat and leaves the flag alone, false
    // sets the flag at once.
    c.SetLowDByStat(row.want, true, row.toExtreme);
    EXPECT_EQ(c.get_StatD(), row.expectedD);
    EXPECT_FALSE(c.get_IsLowD()) << "the flag follows at the next daily update";
  }
  CharacterStats c(u"x", false, true, true);
  c.SetLowDByStat(true, false, false);
  EXPECT_TRUE(c.get_IsLowD()) << "without byStat the flag is set directly";
}

TEST_F(CharacterStatsTest, KillMarksTheDeathAndRefusesDuringTheFirstFinale) {
  CharacterStats& c = AddMember(sim_names::kCharacterName3);
  // Starts inactive so that the test can see Kill clear that state along with marking the death.
  c.set_IsInactive(true);
  ASSERT_TRUE(c.Kill(3));
  EXPECT_TRUE(c.get_IsDead());
  EXPECT_FALSE(c.get_IsInactive());
  EXPECT_TRUE(c.get_ChangedDead());
  EXPECT_EQ(c.get_DeathCause(), 3);

  // A second, living member is needed here, since the first is already dead and could not show the
  // refusal.
  CharacterStats& d = AddMember(sim_names::kCharacterName4);
  // Once this finale is set, Kill returns false and changes nothing, so callers have to check its
  // result.
  events().SetFinaleA(1);
  EXPECT_FALSE(d.Kill(5));
  EXPECT_FALSE(d.get_IsDead());
}

TEST_F(CharacterStatsTest, ReviveSetsStatsAndDrawsFourSetbacks) {
  for (int seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::InitState(seed);
    // Starts dead and not joined alive, the two states that the reset has to turn round.
    CharacterStats c(u"x", true, false, true);
    // The numbers are percent chances for the setbacks. The final 0 belongs to stat C, which
    // therefore comes back at 100 for all 30 seeds.
    c.ResetForNewStart(50, 50, 50, 0);
    EXPECT_FALSE(c.get_IsDead());
    EXPECT_TRUE(c.get_JoinedAlive());
    EXPECT_EQ(c.get_StatB(), 0) << "the low-B flag was clear";
    EXPECT_EQ(c.get_StatC(), 100) << "no chance for the stat-C setback";
    // A setback takes the stat to 0 and its absence leaves it full, so no value in between may
    // appear.
    EXPECT_TRUE(c.get_StatA() == 0 || c.get_StatA() == 100);
    EXPECT_TRUE(c.get_StatD() == 0 || c.get_StatD() == 100);
    EXPECT_GE(c.get_LowDDeathCountdown(), 21);
    EXPECT_LE(c.get_LowDDeathCountdown(), 36);
  }
}

TEST_F(CharacterStatsTest, CarriedItemsAreComparedById) {
  CharacterStats c(u"x", false, true, true);
  ItemData* radio = catalogue->FindByName(u"radio");
  c.AddCarriedItem(radio);
  EXPECT_TRUE(c.HasCarriedItem(u"radio"));
  // The lookup by item and the lookup by text both compare the id, so "radio" matches and "Radio"
  // does not.
  EXPECT_TRUE(c.HasCarriedItemOf(radio)) << "the id is carried, not the display name";
  EXPECT_FALSE(c.HasCarriedItem(u"Radio"));
  // The first removal takes the one entry out, and the second finds nothing and reports false.
  EXPECT_TRUE(c.RemoveCarriedItemOf(radio));
  EXPECT_FALSE(c.RemoveCarriedItemOf(radio));
}

TEST_F(CharacterStatsTest, ComposeStatusTellsOneMarkerPerCall) {
  CharacterStats& c = AddMember(sim_names::kCharacterName2);
  // The flags are set in the reverse of the order in which they are told, which shows that the
  // table decides and not the time of the change.
  c.set_IsLowB(true);    // low-B marker
  c.SetAfflicted(true);  // affliction marker, earlier in table order
  std::vector<std::u16string> keys;
  EXPECT_TRUE(c.ComposeStatus(keys, false));
  EXPECT_EQ(keys.back(), sim_names::kKeyAffliction);
  // Telling a marker uses it up, so the second call moves on to low B and the third returns false.
  EXPECT_TRUE(c.ComposeStatus(keys, false));
  EXPECT_EQ(keys.back(), sim_names::kKeyLowB);
  EXPECT_FALSE(c.ComposeStatus(keys, false)) << "nothing left to tell";
}

TEST_F(CharacterStatsTest, DeathLineIsToldOnceWithItsCauseKeys) {
  // The death key comes first and the keys of the cause follow, none for cause 0 and two for
  // causes 6 and 9.
  struct Row {
    const char* name;
    int cause;
    std::vector<std::u16string_view> keys;
  } rows[] = {
      {"no cause", 0, {sim_names::kKeyDeath}},
      {"starved", 1, {sim_names::kKeyDeath, sim_names::kKeyCBelowHalfway}},
      {"violent event", 6, {sim_names::kKeyDeath, sim_names::kKeyDeathE1, sim_names::kKeyDeathE2}},
      {"expedition danger", 9, {sim_names::kKeyDeath, sim_names::kKeyAway, sim_names::kKeyDeathE4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CharacterStats c(u"x", false, true, true);
    ASSERT_TRUE(c.Kill(row.cause));
    std::vector<std::u16string> keys;
    // The result says whether the death had been told before: false on the call that adds the
    // keys, true on later ones, which add nothing.
    EXPECT_FALSE(c.AddDeathLine(keys));
    // Has to stop the test on a mismatch, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(keys.size(), row.keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], row.keys[i]);
    keys.clear();
    EXPECT_TRUE(c.AddDeathLine(keys)) << "a death is told once";
    EXPECT_TRUE(keys.empty());
  }
}

TEST_F(CharacterStatsTest, SaveBlockHasFortySixValuesAndRoundTrips) {
  CharacterStats& c = AddMember(sim_names::kCharacterName1);
  // Four different values, so two stats swapped between Save and Load would show.
  c.set_StatA(12), c.set_StatB(34), c.set_StatC(56), c.set_StatD(78);
  c.set_DrainLevel(2), c.set_CriticalCount(3), c.set_CheckCount(4);
  c.SetAfflicted(true);
  c.set_IsLocked(true);
  c.SendAway(3, 3, true, false, true);
  engine::BinaryWriter plain;
  c.Save(plain);
  // Measured with nothing carried. Each carried id adds one value, which gives the + 2 further
  // down.
  EXPECT_EQ(CountValues(plain.data()), CharacterStats::kSavedValueCount);

  c.AddCarriedId(u"radio");
  c.AddCarriedId(u"map");
  engine::BinaryWriter writer;
  c.Save(writer);
  EXPECT_EQ(CountValues(writer.data()), CharacterStats::kSavedValueCount + 2);

  CharacterStats loaded;
  engine::BinaryReader reader(writer.data());
  ASSERT_TRUE(loaded.Load(reader));
  EXPECT_TRUE(reader.AtEnd());
  engine::BinaryWriter again;
  loaded.Save(again);
  EXPECT_EQ(again.data(), writer.data()) << "every saved field comes back";
  EXPECT_EQ(loaded.get_CarriedItems(), (std::vector<std::u16string>{u"radio", u"map"}));
  EXPECT_TRUE(loaded.get_IsAway());
  EXPECT_EQ(loaded.get_StateKey(), sim_names::kLockedStateKey);
}

TEST_F(CharacterStatsTest, LoadRejectsACutOrWrongBlock) {
  CharacterStats c(u"x", false, true, true);
  engine::BinaryWriter writer;
  c.Save(writer);
  const std::vector<std::uint8_t>& data = writer.data();
  // A cut at 5 falls just before the single letter of the name, and the last one lacks just the
  // final byte, so a block is refused however little is missing.
  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, data.size() / 2, data.size() - 1}) {
    SCOPED_TRACE(cut);
    std::vector<std::uint8_t> part(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(cut));
    CharacterStats loaded;
    engine::BinaryReader reader(part);
    EXPECT_FALSE(loaded.Load(reader));
  }
  engine::BinaryWriter wrong;
  wrong.WriteInt32(7);  // an int where the name should be
  engine::BinaryReader reader(wrong.data());
  CharacterStats loaded;
  EXPECT_FALSE(loaded.Load(reader));
}

// A found case: a checked save with a stat of 2147483647 overflowed the return roll's sum.
TEST_F(CharacterStatsTest, LoadRejectsAStatOutsideItsRange) {
  CharacterStats c(u"x", false, true, true);
  engine::BinaryWriter writer;
  c.Save(writer);
  // The name "x" takes six bytes (tag, length, one byte); each stat is a tag and four bytes.
  constexpr std::size_t kFirstStat = 6 + 1;
  // Stats lie five bytes apart: the value of stat 2 starts at 7 + 2 x 5 = 17, just behind its tag.
  for (int stat = 0; stat < 4; ++stat) {
    for (std::int32_t value : {std::numeric_limits<std::int32_t>::max(), -1, 101, 0, 100}) {
      SCOPED_TRACE(testing::Message() << "stat " << stat << " = " << value);
      // A fresh copy each time keeps the damage to the one stat under test.
      std::vector<std::uint8_t> data = writer.data();
      // Writes the value with the lowest byte first, so 101 becomes 101, 0, 0, 0.
      for (int b = 0; b < 4; ++b)
        data[kFirstStat + static_cast<std::size_t>(stat) * 5 + static_cast<std::size_t>(b)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * b));
      CharacterStats loaded;
      engine::BinaryReader reader(data);
      // The ends of the range, 0 and 100, must load, while -1 and 101 just outside must not.
      EXPECT_EQ(loaded.Load(reader), value >= 0 && value <= 100);
    }
  }
}

}  // namespace
}  // namespace shelter_test

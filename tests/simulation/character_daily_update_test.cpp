// The daily update of one character and its expeditions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/player_prefs.h"
#include "framework/game_definition.h"
#include "framework/settings_manager.h"
#include "screens/journal/journal_view.h"
#include "shelter_fixture.h"

namespace shelter_test {
namespace {

// Characters come in two ways. Member adds one to the shelter, for tests that need the profile,
// events or journal around it; the arithmetic tests build a loose probe and call DailyUpdate
// themselves.
class CharacterDailyUpdateTest : public ShelterFixture {
 protected:
  // A member with fixed thresholds, so the arithmetic below is exact.
  CharacterStats& Member(std::u16string_view name = sim_names::kCharacterName2) {
    CharacterStats& c = AddMember(name);
    c.set_ThresholdA(10), c.set_ThresholdB(10), c.set_ThresholdC(40), c.set_ThresholdD(10);
    c.ClearChangeMarkers();
    return c;
  }
  // One night: the day advances, then the character's update for it.
  void Night(CharacterStats& c, bool* returned = nullptr) {
    // The profile and the argument must carry the same new day. A test that sets day 10 has its
    // first night run as day 11.
    profile->set_Day(profile->get_Day() + 1);
    bool out = false;
    c.DailyUpdate(profile->get_Day(), registry(), out);
    if (returned != nullptr) *returned = out;
  }
  // Replaces the profile's whole game definition, so anything set on an earlier one is gone.
  void SetMode(int mode) {
    auto definition = std::make_shared<GameDefinition>();
    definition->set_ModeType(mode);
    profile->set_GameDefinition(definition);
  }
};

TEST_F(CharacterDailyUpdateTest, StatArithmeticOfOneDay) {
  // The last row in numbers: drain level 2 takes 8 from stat C, 20 to 12, which is 28 short of the
  // threshold of 40. Stat A pays that, 100 to 72, and the gain of 1 to 4 puts it between 73 and
  // 76. The gain is random, hence a range instead of one value.
  struct Row {
    const char* name;
    int drain;
    int startC;
    int expectedC;
    int minA, maxA;  // stat A after the day (deficit, then the good-day gain of 1 to 4)
  } rows[] = {
      {"one missed ration still recovers", 1, 50, 60, 100, 100},
      {"drain level 3 loses twelve", 3, 80, 68, 100, 100},
      {"deficit below the threshold is filled to it", 0, 30, 40, 100, 100},
      {"deficit is taken from stat A", 2, 20, 12, 73, 76},
  };
  profile->set_Day(10);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CharacterStats c(u"probe", false, true, true);
    c.set_ThresholdA(10), c.set_ThresholdC(40), c.set_ThresholdB(10), c.set_ThresholdD(10);
    c.set_StatC(row.startC);
    c.set_DrainLevel(row.drain);
    bool returned = false;
    c.DailyUpdate(11, registry(), returned);
    EXPECT_EQ(c.get_StatC(), row.expectedC);
    EXPECT_GE(c.get_StatA(), row.minA);
    EXPECT_LE(c.get_StatA(), row.maxA);
  }
}

TEST_F(CharacterDailyUpdateTest, StarvationKillsWithCauseOneExceptInModeOne) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    SetMode(mode);
    CharacterStats c(u"probe", false, true, true);
    c.set_ThresholdC(30);
    // Stat C at 0 is 30 short of its threshold, far more than the 5 left in stat A. Stat A must
    // stop at 0 and not go negative, in both modes.
    c.set_StatA(5), c.set_StatC(0), c.set_DrainLevel(6);
    bool returned = false;
    c.DailyUpdate(5, registry(), returned);
    EXPECT_EQ(c.get_StatA(), 0);
    EXPECT_EQ(c.get_IsDead(), mode != 1);
    if (mode != 1) {
      EXPECT_EQ(c.get_DeathCause(), 1);
    }
  }
}

TEST_F(CharacterDailyUpdateTest, CriticalCountWarnsThenKills) {
  // The counts sit on both sides of two edges: 1 and 2 around the first warning, 4 and 5 around
  // the death.
  struct Row {
    const char* name;
    int count;
    bool warned;
    bool dead;
  } rows[] = {
      {"below halfway", 1, false, false},
      {"halfway warns", 2, true, false},
      {"at the limit warns", 4, true, false},
      {"above the limit kills", 5, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CharacterStats c(u"probe", false, true, true);
    c.set_ThresholdA(10), c.set_ThresholdC(40), c.set_ThresholdB(10), c.set_ThresholdD(10);
    c.set_CriticalCount(row.count);
    bool returned = false;
    c.DailyUpdate(3, registry(), returned);
    EXPECT_EQ(c.get_IsDead(), row.dead);
    if (row.dead) {
      EXPECT_EQ(c.get_DeathCause(), 2);
    }
    std::vector<std::u16string> keys;
    const bool told = c.ComposeStatus(keys, false);
    // The warning is expected as the last key. The test for an empty list comes first because
    // back() on an empty vector is undefined.
    EXPECT_EQ(told && !keys.empty() &&
                  (keys.back() == sim_names::kKeyCriticalHalfway || keys.back() == sim_names::kKeyCriticalNearLimit),
              row.warned) << "the marker stays set on the night of the death";
  }
}

TEST_F(CharacterDailyUpdateTest, LowAAtZeroDiesWhenItsCountdownRunsOut) {
  CharacterStats& c = Member();
  profile->set_Day(10);
  c.set_StatA(0);
  c.SetLowAByStat(true, false, false);  // flag directly
  ASSERT_TRUE(c.get_IsLowA());
  // With a limit of N days, nights 1 to N-1 must be survived and the night after the loop is the
  // Nth. For N = 3 the loop runs two nights and the third one kills.
  for (int night = 1; night < registry().get_LowADays(); ++night) {
    Night(c);
    ASSERT_FALSE(c.get_IsDead()) << "night " << night;
  }
  Night(c);
  EXPECT_TRUE(c.get_IsDead());
  EXPECT_EQ(c.get_DeathCause(), 3);
}

TEST_F(CharacterDailyUpdateTest, LowDDiesAfterItsDaysAndItsEventFiresOnce) {
  // The character's own low-D event counts how often it ran.
  auto lowD = MakeEvent(sim_names::kLowDEvents[1]);
  // The event may repeat, so a count of 1 at the end shows that it was raised once, not that its
  // own once flag held it back.
  lowD->set_Once(false);
  EventAction& count = lowD->AddAction(lowD->PositiveActions());
  count.set_Kind(EventActionKind::IncrementSessionInt);
  count.set_Target(u"lowd_runs");
  AddEvent(EventManager::kKeyed, lowD);

  CharacterStats& c = Member(sim_names::kCharacterName2);
  profile->set_Day(10);
  c.set_ThresholdD(30);
  c.set_StatD(0);
  Night(c);
  ASSERT_TRUE(c.get_IsLowD());
  // Counting starts after the night that set the flag. The cap of 60 ends the loop if the death
  // never comes, and the check after it then fails.
  int nights = 0;
  while (!c.get_IsDead() && nights < 60) Night(c), ++nights;
  EXPECT_TRUE(c.get_IsDead());
  EXPECT_EQ(c.get_DeathCause(), 10);
  EXPECT_GE(nights, 21);
  EXPECT_LE(nights, 36);
  // The variable exists only once something has written it, so a null here means the event did not
  // run at all.
  const engine::Value* runs = events().get_SessionVariables().Find(u"lowd_runs");
  ASSERT_NE(runs, nullptr);
  EXPECT_EQ(runs->AsInt(), 1);
}

TEST_F(CharacterDailyUpdateTest, LockedCharacterNeverDiesOfLowD) {
  CharacterStats& c = Member();
  profile->set_Day(10);
  c.set_ThresholdD(30);
  c.set_StatD(0);
  Night(c);
  // Locked only after the flag is set, so the test covers a character who is already low on D.
  c.set_IsLocked(true);
  // Sixty nights go well past the 36 within which an unlocked character dies in the test above.
  // The countdown is read each night and must not fall below 21, the shortest wait accepted there.
  for (int night = 0; night < 60; ++night) {
    Night(c);
    ASSERT_FALSE(c.get_IsDead());
    EXPECT_GE(c.get_LowDDeathCountdown(), 21) << "fresh every day";
  }
}

TEST_F(CharacterDailyUpdateTest, ModeOneSkipsDailyDeathsButKeepsWarnings) {
  SetMode(1);
  CharacterStats& c = Member();
  // Well above 5, the count that kills in the test of the critical count, so only the mode keeps
  // this character alive.
  c.set_CriticalCount(9);
  Night(c);
  EXPECT_FALSE(c.get_IsDead());
  std::vector<std::u16string> keys;
  c.ComposeStatus(keys, false);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back(), sim_names::kKeyCriticalNearLimit);
}

TEST_F(CharacterDailyUpdateTest, InactiveAndDeadCharactersOnlyCountCheckDays) {
  CharacterStats& c = Member();
  c.set_IsInactive(true);
  // Half of the threshold of 40, a value that a normal night would change; that it is still 20
  // after twenty nights shows the stats were skipped.
  c.set_StatC(20);
  for (int i = 0; i < 20; ++i) Night(c);
  EXPECT_EQ(c.get_StatC(), 20);
  EXPECT_GT(c.get_CheckCount(), 0);
  CharacterStats& d = Member(sim_names::kCharacterName3);
  d.Kill(5);
  // Unlike an inactive character, a dead one does not even gain checks: the count must stand where
  // it was at the death.
  const int checks = d.get_CheckCount();
  for (int i = 0; i < 20; ++i) Night(d);
  EXPECT_EQ(d.get_CheckCount(), checks);
}

// [SECTION] expeditions

TEST_F(CharacterDailyUpdateTest, AwayDaysLieInTheirRangeAndTheReturnNightReports) {
  for (int seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // Seeded before SendAway draws the length, so a failing seed can be run again with the same
    // result. Both ends of the range, 2 and 6, are allowed.
    engine::Random::InitState(seed);
    CharacterStats c(u"probe", false, true, true);
    c.SendAway(2, 6, false, false, true);
    const int days = c.get_DaysAwayTotal();
    EXPECT_GE(days, 2);
    EXPECT_LE(days, 6);
    bool returned = false;
    // For a draw of 4 days, nights 1 to 3 must report no return and night 4 must report it. The
    // flag is an output of each update, not something that builds up.
    for (int night = 1; night < days; ++night) {
      c.DailyUpdate(night, registry(), returned);
      EXPECT_FALSE(returned) << "night " << night;
    }
    c.DailyUpdate(days, registry(), returned);
    EXPECT_TRUE(returned);
  }
}

TEST_F(CharacterDailyUpdateTest, SafeAndForcedReturns) {
  CharacterStats& safe = Member(sim_names::kCharacterName2);
  profile->set_Day(4);
  safe.set_StatB(70);
  // The second trip below differs in the fourth argument, and its return is forced.
  safe.SendAway(2, 2, true, true, true);
  EXPECT_EQ(events().get_AwayMember(), &safe);
  safe.ReturnFromAway(false);
  EXPECT_FALSE(safe.get_IsAway());
  EXPECT_FALSE(safe.get_IsDead());
  EXPECT_GE(safe.get_StatB(), 70) << "a safe return takes nothing";
  // The events keep one member as away and one as returned. Coming back moves the character from
  // the first to the second, so the away slot must be empty before the next departure.
  EXPECT_EQ(events().get_AwayMember(), nullptr);
  EXPECT_EQ(events().get_ReturnedMember(), &safe);

  CharacterStats& forced = Member(sim_names::kCharacterName3);
  forced.SendAway(2, 2, true, false, true);
  // Forcing the return kills the member with cause 8, yet the trip is still closed: the away flag
  // must not stay set on the dead.
  forced.ReturnFromAway(true);
  EXPECT_TRUE(forced.get_IsDead());
  EXPECT_EQ(forced.get_DeathCause(), 8);
  EXPECT_FALSE(forced.get_IsAway());
}

TEST_F(CharacterDailyUpdateTest, GuardItemPreventsTheInjury) {
  // Day 2 after two days away: the injury chance is the first return chance (100).
  for (bool guarded : {false, true}) {
    SCOPED_TRACE(guarded);
    // Each pass uses another member, since the first one stays in the shelter with the marks of
    // its trip.
    CharacterStats& c = Member(guarded ? sim_names::kCharacterName3 : sim_names::kCharacterName4);
    profile->set_Day(2);
    c.SendAway(2, 2, true, false, true);
    if (guarded) c.AddCarriedId(sim_names::kGuardItemName);
    c.ReturnFromAway(false);
    ASSERT_FALSE(c.get_IsDead());
    // The two bands leave out 76 to 84, so no single value of stat A could pass both with and
    // without the guard item.
    if (guarded) {
      EXPECT_GE(c.get_StatA(), 85);
    } else {
      EXPECT_LE(c.get_StatA(), 75);
    }
    EXPECT_EQ(c.get_CriticalCount(), 0);
    EXPECT_EQ(c.get_DrainLevel(), 2) << "the days away count as days without the first ration";
  }
}

TEST_F(CharacterDailyUpdateTest, CarriedItemsAreLostOrBroughtBack) {
  struct Row {
    const char* name;
    int itemChance;
    bool heldAfter;
  } rows[] = {{"lost on the way", 100, false}, {"brought back", 0, true}};
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CharacterStats& c = Member(n++ == 0 ? sim_names::kCharacterName3 : sim_names::kCharacterName4);
    // The chance is that of losing an item: 100 loses the radio and 0 brings it home. These two
    // ends leave nothing to the draw.
    events().set_ReturnItemChance(row.itemChance);
    profile->set_Day(20);
    c.SendAway(2, 2, true, true, true);
    c.AddCarriedId(u"radio");
    c.ReturnFromAway(false);
    EXPECT_EQ(profile->HasItem(u"radio", false), row.heldAfter);
    // The load is emptied whatever became of the item; one brought back is now held by the
    // profile.
    EXPECT_TRUE(c.get_CarriedItems().empty());
    // Clears the shelter's stock so that the radio of one row cannot be taken for that of another.
    profile->RemoveItem(u"radio", false);
  }
}

// A lost item leaves the member's load, and a second carried copy goes with it, counted
// for the run; the journal says so once per loss.
TEST_F(CharacterDailyUpdateTest, ALostItemTakesItsCarriedCopiesAndIsCounted) {
  // With two radios carried, the first is the loss itself and only the second adds to the count,
  // giving 1. A single radio gives 0, with or without a map beside it.
  const struct Row {
    const char* name;
    std::vector<std::u16string> carried;
    int counted;
  } rows[] = {{"one copy", {u"radio"}, 0}, {"two copies", {u"radio", u"radio"}, 1}, {"with another", {u"map", u"radio"}, 0}};
  std::u16string_view members[] = {sim_names::kCharacterName2, sim_names::kCharacterName3, sim_names::kCharacterName4};
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CharacterStats& c = Member(members[n++]);
    // The item count and the journal lines would otherwise carry over from row to row, and both
    // are compared as totals below.
    profile->ClearRunData();
    session->get_Presenter()->ClearBuilders();
    events().set_ReturnItemChance(100);
    profile->set_Day(20);
    c.SendAway(2, 2, true, true, true);
    for (const auto& id : row.carried) c.AddCarriedId(id);
    c.ReturnFromAway(false);
    EXPECT_TRUE(c.get_CarriedItems().empty());
    EXPECT_FALSE(profile->HasItem(u"radio", false));
    EXPECT_EQ(profile->GetItemCount(u"radio"), row.counted);
    const auto& lines = session->get_Presenter()->get_Lines();
    // The item's id is lower case, while the journal writes its display name, so the search is for
    // the capitalised word. The map's loss in the third row does not add to this number.
    const auto radioLines = std::count_if(lines.begin(), lines.end(), [](const JournalLine& line) {
      return line.get_Text().find(u"Radio") != std::u16string::npos;
    });
    EXPECT_EQ(radioLines, 1);
  }
}

// The items brought back follow the return's own text, before the lines the rest of the
// return appends (here the night guard item given up), not at the end of the day.
TEST_F(CharacterDailyUpdateTest, BroughtBackItemsFollowTheReturnText) {
  CharacterStats& c = Member();
  session->get_Presenter()->ClearBuilders();
  events().set_ReturnItemChance(0);
  profile->set_Day(20);
  // The shelter must own the guard item before the return, or there would be none to give up and
  // no line to compare with.
  profile->set_Items({std::u16string(sim_names::kNightGuardItemName)});
  c.SendAway(2, 2, true, true, true);
  c.AddCarriedId(u"radio");
  events().set_MemberTextA(u"came back");
  events().set_NightGuardItem(sim_names::kNightGuardItemName);
  c.ReturnFromAway(false);
  ASSERT_TRUE(profile->HasItem(u"radio", false));
  std::vector<std::u16string> texts;
  for (const JournalLine& line : session->get_Presenter()->get_Lines()) texts.push_back(line.get_Text());
  // Gives the index of the first line that contains the text, or texts.size() when there is none.
  auto at = [&](std::u16string_view part) {
    return std::find_if(texts.begin(), texts.end(), [&](const std::u16string& t) {
             return t.find(part) != std::u16string::npos;
           }) - texts.begin();
  };
  const auto returned = at(u"came back"), radio = at(u"Radio"), guard = at(u"Padlock");
  ASSERT_LT(guard, static_cast<std::ptrdiff_t>(texts.size())) << "the guard item was given up";
  EXPECT_EQ(radio, returned + 1);
  EXPECT_LT(radio, guard);
  EXPECT_EQ(session->get_Presenter()->get_Lines()[static_cast<std::size_t>(radio)].get_Kind(), 6);
}

// The departure's text opens the day's journal, ahead of what was written before it.
TEST_F(CharacterDailyUpdateTest, TheDepartureTextOpensTheJournal) {
  CharacterStats& c = Member();
  JournalView& journal = *session->get_Presenter();
  journal.ClearBuilders();
  // An older line is needed here: with an empty journal a text added at the end would be first as
  // well.
  journal.AddLine(u"the day so far", 3, 1, 0, false);
  events().set_MemberTextB(u"left at dawn");
  // The last argument is false here and true in the other departures of these tests.
  c.SendAway(2, 2, true, true, false);
  ASSERT_FALSE(journal.get_Lines().empty());
  EXPECT_EQ(journal.get_Lines().front().get_Text(), u"left at dawn");
  EXPECT_EQ(journal.get_Lines().front().get_Kind(), 11);
}

TEST_F(CharacterDailyUpdateTest, SecondDepartureDrawsANewLengthAndCounts) {
  CharacterStats& c = Member();
  // Equal bounds fix the length without depending on the seed. The second trip asks for 5, so a
  // leftover 3 from the first would show.
  c.SendAway(3, 3, true, true, true);
  EXPECT_EQ(c.get_DaysAwayTotal(), 3);
  c.ReturnFromAway(false);
  c.SendAway(5, 5, true, true, true);
  EXPECT_EQ(c.get_DaysAwayTotal(), 5);
  EXPECT_EQ(c.get_ExpeditionCount(), 2);
}

// The draws of the return roll, by lock and mode: the order of draws is behaviour.
TEST_F(CharacterDailyUpdateTest, ReturnRollDrawsTheBaseEvenWhenLocked) {
  struct Row {
    const char* name;
    bool locked;
    int mode;
    bool drawsBase;
    bool drawsChance;
  } rows[] = {
      {"unlocked", false, 0, true, true},
      {"locked", true, 0, true, false},
      {"locked, mode 1", true, 1, false, false},
      {"unlocked, mode 1", false, 1, false, true},
  };
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetMode(row.mode);
    // Rows need separate characters, so the index makes the names roller0 to roller3.
    CharacterStats& c = Member(u"roller" + engine::ToText16(index++));
    c.set_IsLocked(row.locked);
    // The draws a row expects are made by hand from a known seed, and the next number is kept.
    // After reseeding, the roll runs and the number drawn next must be the same. One draw too many
    // or too few moves the generator on and gives another number; the wide range makes a chance
    // match unlikely.
    engine::Random::InitState(77);
    if (row.drawsBase) engine::Random::Range(registry().get_ReturnRollMin(), registry().get_ReturnRollMax());
    if (row.drawsChance) engine::Random::Range(0, 100);
    const int expected = engine::Random::Range(0, 1 << 30);
    engine::Random::InitState(77);
    const bool passed = c.RollReturnChance(0);
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), expected);
    // A locked character passes even with a chance of 0. For the others the result depends on the
    // roll, so only the draws are compared.
    if (row.locked) {
      EXPECT_TRUE(passed);
    }
  }
}

}  // namespace
}  // namespace shelter_test

namespace shelter_test {
namespace {

class DeathCounterTest : public ShelterFixture {
 protected:
  void SetUp() override {
    ShelterFixture::SetUp();
    // Added after the base set-up, which has to provide managers_ first.
    settings_ = managers_->AddComponent<SettingsManager>();
  }
  SettingsManager* settings_ = nullptr;
};

TEST_F(DeathCounterTest, DeathsAreCountedByCauseInThePreferences) {
  struct Row {
    int cause;
    // Causes 8 and 9 share counter 4. An index of -1 equals none of 0 to 5, so such a row expects
    // all six counters to stay the same.
    int counterIndex;  // -1: counts nothing
  } rows[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {8, 4}, {9, 4}, {10, 5}, {5, -1}, {0, -1}, {7, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cause);
    int before[6];
    // Preferences keep their values from one row to the next, so each row compares against what
    // was stored just before its own death.
    for (int i = 0; i < 6; ++i) before[i] = engine::PlayerPrefs::GetInt(sim_names::kDeathCounterKeys[i]);
    CharacterStats c(u"probe", false, true, true);
    ASSERT_TRUE(c.Kill(row.cause));
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(engine::PlayerPrefs::GetInt(sim_names::kDeathCounterKeys[i]), before[i] + (i == row.counterIndex ? 1 : 0));
  }
}

// Adds up all six counters, so a second count is noticed even if it lands under another cause.
int DeathsCounted() {
  int total = 0;
  for (int i = 0; i < 6; ++i) total += engine::PlayerPrefs::GetInt(sim_names::kDeathCounterKeys[i]);
  return total;
}

TEST_F(DeathCounterTest, ACharacterWhoDiesOnceIsCountedOnceWhateverKillsItAgain) {
  {
    SCOPED_TRACE("a night that starves and then runs the critical count out");
    const int before = DeathsCounted();
    CharacterStats c(u"probe", false, true, true);
    c.set_ThresholdC(30);
    c.set_StatA(5), c.set_StatC(0), c.set_DrainLevel(6);
    // Starvation and a critical count of 5 are each enough to kill, with causes 1 and 2. Both have
    // a counter, so counting each would raise the total by 2.
    c.set_CriticalCount(5);
    bool returned = false;
    c.DailyUpdate(5, registry(), returned);
    ASSERT_TRUE(c.get_IsDead());
    EXPECT_EQ(DeathsCounted(), before + 1);
  }
  {
    SCOPED_TRACE("a second kill of the dead, then a new life's death");
    CharacterStats c(u"probe", false, true, true);
    const int before = DeathsCounted();
    ASSERT_TRUE(c.Kill(1));
    // Killing the dead again still returns true and overwrites the cause, but adds nothing to the
    // counters.
    ASSERT_TRUE(c.Kill(3));
    EXPECT_EQ(c.get_DeathCause(), 3);
    EXPECT_EQ(DeathsCounted(), before + 1);
    // The reset starts a new life, so the next death counts again: one for the first life and one
    // for this, before + 2.
    c.ResetForNewStart(50, 50, 50, 0);
    ASSERT_TRUE(c.Kill(2));
    EXPECT_EQ(DeathsCounted(), before + 2);
  }
}

}  // namespace
}  // namespace shelter_test

/*
 * Checks event actions, each a kind with a target, an amount and a text value that Execute applies
 * to characters, items, stocks, session variables, sounds or events. Execute returns whether the
 * action took effect, and the tests pair that result with the state left behind. Run builds and
 * executes a new action for one-off cases, while Make keeps one for tests that execute it again or
 * set a chance, a roll or conditions. Several tests depend on the order of their steps, since a
 * later call meets the items, stocks or schedule left by earlier ones.
 */
#include "simulation/event_action.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "shelter_fixture.h"
#include "support/cat.h"

namespace shelter_test {
namespace {

using K = EventActionKind;

class EventActionTest : public ShelterFixture {
 protected:
  // Sets the four fields that the tests vary and leaves chance, roll range and conditions at their
  // defaults.
  static EventAction Make(K kind, std::u16string_view target = u"", int amount = 0, std::u16string_view value = u"") {
    EventAction a;
    a.set_Kind(kind);
    a.set_Target(target);
    a.set_Amount(amount);
    a.set_Value(value);
    return a;
  }
  // Executes a new action each time, so no roll or resolved target carries over from an earlier
  // call. The result is true when the action took effect.
  bool Run(K kind, std::u16string_view target = u"", int amount = 0, std::u16string_view value = u"",
           bool protect = false) {
    EventAction a = Make(kind, target, amount, value);
    return a.Execute(false, protect);
  }
  // Null means that nothing is stored under the key, which is how the tests tell a failed action
  // from one that stored a value.
  const engine::Value* Var(std::u16string_view key) { return events().get_SessionVariables().Find(std::u16string(key)); }
};

// Kinds on a named character: the change, and the failure the kind reports.
TEST_F(EventActionTest, CharacterKindsOnANamedTarget) {
  // For each row, setup prepares the member, the action runs, and check looks at the member
  // afterwards, also when the action is expected to fail.
  struct Row {
    const char* name;
    K kind;
    int amount;
    std::function<void(CharacterStats&)> setup;
    bool expected;
    std::function<bool(const CharacterStats&)> check;
  };
  auto none = [](CharacterStats&) {};
  // The low kinds work through the stat: amount 1 takes it to 0, and amount 0 on a member who is
  // not low changes nothing and so fails. The add kinds succeed even when the clamp swallows the
  // change: 100 + 5 stays at 100, and 100 - 130 stops at 0. A kill with amount 0 records cause 5.
  const std::vector<Row> rows = {
      {"low B through stat B", K::SetLowB, 1, none, true, [](const CharacterStats& c) { return c.get_StatB() == 0; }},
      {"low B already so", K::SetLowB, 0, none, false, [](const CharacterStats& c) { return c.get_StatB() == 100; }},
      {"low D through stat D", K::SetLowD, 1, none, true, [](const CharacterStats& c) { return c.get_StatD() == 0; }},
      {"low A through stat A", K::SetLowA, 1, none, true, [](const CharacterStats& c) { return c.get_StatA() == 0; }},
      {"afflict", K::SetAfflicted, 1, none, true, [](const CharacterStats& c) { return c.get_IsAfflicted(); }},
      {"day limit", K::SetPastDayLimit, 1, none, true, [](const CharacterStats& c) { return c.get_IsPastDayLimit(); }},
      {"check count", K::SetCheckCount, 7, none, true, [](const CharacterStats& c) { return c.get_CheckCount() == 7; }},
      {"lock", K::SetLocked, 1, none, true, [](const CharacterStats& c) { return c.get_IsLocked(); }},
      {"add stat B", K::AddStatB, -30, none, true, [](const CharacterStats& c) { return c.get_StatB() == 70; }},
      {"add stat A", K::AddStatA, -130, none, true, [](const CharacterStats& c) { return c.get_StatA() == 0; }},
      {"add stat C", K::AddStatC, -5, none, true, [](const CharacterStats& c) { return c.get_StatC() == 95; }},
      {"add stat D", K::AddStatD, 5, none, true, [](const CharacterStats& c) { return c.get_StatD() == 100; }},
      {"kill with cause", K::Kill, 6, none, true,
       [](const CharacterStats& c) { return c.get_IsDead() && c.get_DeathCause() == 6 && c.get_SkipStatusLine(); }},
      {"kill without cause", K::Kill, 0, none, true, [](const CharacterStats& c) { return c.get_DeathCause() == 5; }},
      {"inactive", K::SetInactive, 1, none, true, [](const CharacterStats& c) { return c.get_IsInactive(); }},
      {"inactive already so", K::SetInactive, 0, none, false, [](const CharacterStats& c) { return !c.get_IsInactive(); }},
      {"reset critical reports its success", K::ResetCritical, 0, [](CharacterStats& c) { c.set_CriticalCount(3); },
       true, [](const CharacterStats& c) { return c.get_CriticalCount() == 0; }},
      {"revive needs the dead", K::Revive, 0, none, false, [](const CharacterStats& c) { return !c.get_IsDead(); }},
      {"revive", K::Revive, 0, [](CharacterStats& c) { c.Kill(5); }, true,
       [](const CharacterStats& c) { return !c.get_IsDead() && c.get_StatC() == 100; }},
      {"dead target refused", K::AddStatA, -10, [](CharacterStats& c) { c.Kill(5); }, false,
       [](const CharacterStats& c) { return c.get_StatA() == 100; }},
      {"away target refused", K::AddStatA, -10, [](CharacterStats& c) { c.SendAway(3, 3, true, true, true); }, false,
       [](const CharacterStats& c) { return c.get_StatA() == 100; }},
  };
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own member, m0, m1 and so on, so that deaths and absences do not reach the
    // following rows.
    const std::u16string name = test_support::Cat(u"m", engine::ToText16(index++));
    CharacterStats& c = AddMember(name);
    row.setup(c);
    EventAction a = Make(row.kind, name, row.amount);
    // The key contains the member's name, so a flag set by one row cannot pass for that of
    // another.
    a.set_FollowUpKey(u"done_" + name);
    EXPECT_EQ(a.Execute(false, false), row.expected);
    EXPECT_TRUE(row.check(c));
    EXPECT_EQ(Var(u"done_" + name) != nullptr, row.expected) << "the follow-up flag follows success only";
    // The same kind must fail on a name that belongs to no object, even where it has just
    // succeeded on the member.
    EXPECT_FALSE(Run(row.kind, u"nobody", row.amount)) << "no scene object and no keyword";
    // A row that sends its member away leaves them recorded as the away member. Clearing that lets
    // the next row start with nobody away.
    events().set_AwayMember(nullptr);
  }
}

TEST_F(EventActionTest, KeywordTargetsResolveForEachExecution) {
  EXPECT_FALSE(Run(K::AddStatA, sim_names::kAwayMemberKeyword, -10)) << "nobody is away";
  CharacterStats& a = AddMember(u"a");
  CharacterStats& b = AddMember(u"b");
  // One action serves the whole test, because the point is that executing it does not fix its
  // target.
  EventAction hurt = Make(K::AddStatA, sim_names::kAwayMemberKeyword, -10);
  a.SendAway(3, 3, true, true, true);
  EXPECT_TRUE(hurt.Execute(false, false)) << "the keyword reaches the away member";
  EXPECT_EQ(a.get_StatA(), 90);
  EXPECT_EQ(hurt.get_Target(), sim_names::kAwayMemberKeyword) << "the authored target stays a keyword";
  // Coming home frees the keyword, so that b can become the away member it stands for.
  a.ReturnFromAway(false);
  b.SendAway(3, 3, true, true, true);
  EXPECT_TRUE(hurt.Execute(false, false));
  EXPECT_EQ(b.get_StatA(), 90) << "the next execution resolves the keyword again";
  EXPECT_GE(a.get_StatA(), 80);
  // Death ends the absence too, which leaves the keyword with nobody to stand for.
  b.Kill(5);
  EXPECT_FALSE(hurt.Execute(false, false)) << "the dead are no longer away";
}

TEST_F(EventActionTest, AnyAndAllMemberKeywords) {
  // The two keywords differ on an empty list: changing all of nobody counts as done, while drawing
  // one from nobody fails.
  EXPECT_TRUE(Run(K::SetLowB, sim_names::kAllMembersKeyword, 1)) << "an empty list still takes effect";
  EXPECT_FALSE(Run(K::AddStatA, sim_names::kAnyMemberKeyword, -5)) << "nobody to draw";
  CharacterStats& a = AddMember(u"a");
  CharacterStats& b = AddMember(u"b");
  // With b dead, a is the one candidate, so the draw below needs no seed.
  b.Kill(5);
  EXPECT_TRUE(Run(K::AddStatA, sim_names::kAnyMemberKeyword, -5));
  EXPECT_EQ(a.get_StatA(), 95) << "the only active member is drawn";
  // Takes 10 from both, the dead b included, although a dead member addressed by name is refused.
  EXPECT_TRUE(Run(K::AddStatD, sim_names::kAllMembersKeyword, -10));
  EXPECT_EQ(a.get_StatD(), 90);
  EXPECT_EQ(b.get_StatD(), 90) << "the all form changes the dead too";
  EXPECT_FALSE(Run(K::Kill, sim_names::kAllMembersKeyword)) << "killing has no all form";
  EXPECT_FALSE(Run(K::GainItem, sim_names::kAllMembersKeyword));
  // Now a is inactive and b dead, so the draw has no candidate left.
  a.set_IsInactive(true);
  EXPECT_FALSE(Run(K::AddStatA, sim_names::kAnyMemberKeyword, -5)) << "dead, inactive or away only";
}

TEST_F(EventActionTest, MemberProtection) {
  CharacterStats& c = AddMember(u"a");
  // The last argument switches the protection on: the kill is refused and the member stays alive.
  EXPECT_FALSE(Run(K::Kill, u"a", 0, u"", true));
  EXPECT_FALSE(c.get_IsDead());
  // Set directly on the member, so that the action with amount 0 has someone to wake.
  c.set_IsInactive(true);
  EXPECT_FALSE(Run(K::SetInactive, u"a", 0, u"", true)) << "waking a member is refused under protection";
  // The same action goes through without protection, so the refusal above came from the protection
  // and not from the target.
  EXPECT_TRUE(Run(K::SetInactive, u"a", 0, u"", false));
}

TEST_F(EventActionTest, OrderOfTheGates) {
  EventAction none = Make(K::None);
  // A range is set, so a roll still at 0 shows that Execute returned before drawing.
  none.set_RollRange(1, 5);
  EXPECT_FALSE(none.Execute(false, false));
  EXPECT_EQ(none.get_Roll(), 0) << "kind 0 draws no roll";

  AddMember(u"a");
  EventAction chance0 = Make(K::AddStatA, sim_names::kAnyMemberKeyword, -5);
  // A chance of 0 cannot succeed, yet the roll and the resolved target are there afterwards,
  // because both come before the chance.
  chance0.set_Chance(0);
  chance0.set_RollRange(1, 5);
  EXPECT_FALSE(chance0.Execute(false, false));
  EXPECT_GT(chance0.get_Roll(), 0) << "the roll is drawn before the chance";
  EXPECT_EQ(chance0.get_ResolvedTarget(), u"a") << "and the keyword resolved";

  EventAction exclusive = Make(K::NoEffect);
  exclusive.set_Exclusive(true);
  exclusive.set_Chance(50);
  // Fixes the next random number at 7. If Execute drew for the chance, it would take that number
  // and the direct draw below would no longer return it.
  PinNextDraw(7);
  // The first argument being true is what makes an exclusive action refuse to run.
  EXPECT_FALSE(exclusive.Execute(true, false));
  EXPECT_EQ(engine::Random::Range(0, 100), 7) << "refused before the chance is drawn";

  EventAction rolled = Make(K::NoEffect);
  rolled.set_RollRange(1, 50);
  rolled.Execute(false, false);
  const int roll = rolled.get_Roll();
  // Ten more executions would almost surely change a value between 1 and 49 if each drew again.
  for (int i = 0; i < 10; ++i) rolled.Execute(false, false);
  EXPECT_EQ(rolled.get_Roll(), roll) << "a roll is drawn once";

  // The number 70 has no handling of its own, so the outcome rests on the target, for which
  // "managers" names an existing object.
  EventAction beyond = Make(static_cast<K>(70), u"managers");
  beyond.set_FollowUpKey(u"beyond");
  EXPECT_TRUE(beyond.Execute(false, false)) << "unknown kinds take effect when they have a target object";
  EXPECT_NE(Var(u"beyond"), nullptr);
  // This kind needs no target object and succeeds with an empty one.
  EXPECT_TRUE(Run(K::NoEffect));
}

TEST_F(EventActionTest, SessionValueKindsParseLocaleIndependently) {
  struct Row {
    const char* name;
    K kind;
    std::u16string value;
    bool expected;
    engine::Value stored;  // empty: nothing stored
  };
  // Numbers must read as a whole, so "4x2" is refused rather than taken as 4. The decimal sign is
  // the point whatever the locale. Flags accept surrounding spaces and capitals.
  const std::vector<Row> rows = {
      {"int", K::SetSessionInt, u"42", true, engine::Value(42)},
      {"int that does not read", K::SetSessionInt, u"4x2", false, engine::Value()},
      {"float with a point", K::SetSessionFloat, u"1.5", true, engine::Value(1.5f)},
      {"float with a comma is not a number", K::SetSessionFloat, u"1,5", false, engine::Value()},
      {"float that does not read", K::SetSessionFloat, u"abc", false, engine::Value()},
      {"text", K::SetSessionText, u"hello", true, engine::Value(u"hello")},
      {"flag from text", K::SetSessionFlag, u" False ", true, engine::Value(false)},
      {"flag from a bad text", K::SetSessionFlag, u"maybe", false, engine::Value()},
  };
  engine::Debug::SetEchoToStderr(false);
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A key of its own for each row, so that a missing value really means nothing was stored.
    const std::u16string key = test_support::Cat(u"v", engine::ToText16(index++));
    EXPECT_EQ(Run(row.kind, key, 0, row.value), row.expected);
    const engine::Value* v = Var(key);
    if (row.stored.IsEmpty()) {
      EXPECT_EQ(v, nullptr);
    } else {
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(*v, row.stored);
    }
  }
  // Without a text the flag comes from the amount, where 1 gives true.
  EXPECT_TRUE(Run(K::SetSessionFlag, u"amount_flag", 1));
  EXPECT_EQ(*Var(u"amount_flag"), engine::Value(true));
  events().get_SessionVariables().insert_or_assign(u"text", engine::Value(u"x"));
  // Reports success although nothing changes, so the result does not tell whether a number was
  // stepped.
  EXPECT_TRUE(Run(K::IncrementSessionInt, u"text"));
  EXPECT_EQ(*Var(u"text"), engine::Value(u"x")) << "a value of another type is left alone";
  // A missing count starts from 0: two steps up and one down leave 1.
  EXPECT_TRUE(Run(K::IncrementSessionInt, u"count"));
  EXPECT_TRUE(Run(K::IncrementSessionInt, u"count"));
  EXPECT_TRUE(Run(K::DecrementSessionInt, u"count"));
  EXPECT_EQ(*Var(u"count"), engine::Value(1));
}

TEST_F(EventActionTest, CountersSoundsAndFinales) {
  // Using takes from the counter, so at 0 it fails and the counter does not go negative.
  EXPECT_FALSE(Run(K::UseCounter)) << "nothing to use";
  EXPECT_EQ(events().get_Counter(), 0);
  // The counter is held between 0 and 99: 0 + 250 stops at 99, and 99 - 500 stops at 0. Both still
  // count as taking effect.
  EXPECT_TRUE(Run(K::AddCounter, u"", 250));
  EXPECT_EQ(events().get_Counter(), 99);
  EXPECT_TRUE(Run(K::AddCounter, u"", -500));
  EXPECT_EQ(events().get_Counter(), 0);

  // The rows run in order on the same slots: the 4 is refused because the first row left a 5
  // there, and another 5 may replace it.
  struct Row {
    const char* name;
    K kind;
    int priority;
    bool expected;
  } sounds[] = {
      {"empty slot", K::QueueSetupSoundA, 5, true},
      {"lower priority", K::QueueSetupSoundA, 4, false},
      {"equal priority replaces", K::QueueSetupSoundA, 5, true},
      {"priority 0 into a higher slot", K::QueueSequenceSoundA, 0, true},
      {"priority 0 again", K::QueueSequenceSoundA, 0, true},
  };
  for (const auto& row : sounds) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Run(row.kind, u"snd", row.priority), row.expected);
  }
  // Fills the slot directly with priority 3. The action after it has the default amount 0 as its
  // priority and loses.
  session->QueueCueAVariant(u"loud", 3);
  EXPECT_FALSE(Run(K::QueueSequenceSoundB, u"snd")) << "the slot holds a sound of priority 3";

  // The amount becomes the finale's value. The refused second choice leaves the 4 in place,
  // although it is of the other kind.
  EXPECT_TRUE(Run(K::ChooseFinaleA, u"", 4));
  EXPECT_FALSE(Run(K::ChooseFinaleB, u"", 1)) << "only one finale";
  EXPECT_EQ(events().get_FinaleValue(), 4);
  EXPECT_TRUE(Run(K::StartCountdown));
  EXPECT_FALSE(Run(K::StartCountdown)) << "already running";
}

TEST_F(EventActionTest, ItemKinds) {
  // Item kinds look for a scene object named like the item, so these three can be gained and
  // "rifle" cannot.
  for (std::u16string_view id : {u"radio", u"axe", u"map"}) AddItemObject(id);
  EXPECT_TRUE(Run(K::GainItem, u"radio"));
  EXPECT_TRUE(profile->HasItem(u"radio", false));
  EXPECT_FALSE(Run(K::GainItem, u"radio")) << "already held";
  // Using the radio also takes it from the profile, which is why removing it afterwards fails.
  EXPECT_TRUE(Run(K::UseItem, u"radio"));
  EXPECT_FALSE(Run(K::RemoveItem, u"radio")) << "not held any more";
  EXPECT_FALSE(Run(K::GainItem, u"rifle")) << "no scene object named like the item";

  // Asking for no items is a failure, whereas asking for five with two held takes both and
  // succeeds.
  EXPECT_FALSE(Run(K::LoseRandomItems, u"", 0));
  profile->AddItem(u"axe", 1, false);
  profile->AddItem(u"map", 1, false);
  EXPECT_TRUE(Run(K::LoseRandomItems, u"", 5)) << "more asked than held";
  EXPECT_EQ(profile->CountItems(true), 0);
  EXPECT_EQ(events().get_LostItems().size(), 2u);

  supplies().set_StockA(3.0f);
  // A stock is not taken in part: 4 from 3 is refused and leaves the 3, then 2 from 3 leaves 1.
  EXPECT_FALSE(Run(K::TakeStockA, u"", 4));
  EXPECT_TRUE(Run(K::TakeStockA, u"", 2));
  EXPECT_FLOAT_EQ(supplies().get_StockA(), 1.0f);
  EXPECT_TRUE(Run(K::AddStockB, u"", 2));
  EXPECT_FLOAT_EQ(supplies().get_StockB(), 2.0f);
  profile->AddItem(u"axe", 1, false);
  // Clears items and both stocks. The deltas hold what was lost in this step, -1 and -2. A running
  // total for stock B would be 0, since the 2 had only just been added.
  EXPECT_TRUE(Run(K::LoseEverything));
  EXPECT_EQ(profile->CountItems(true), 0);
  EXPECT_FLOAT_EQ(supplies().get_StockA(), 0.0f);
  EXPECT_FLOAT_EQ(events().get_SupplyADelta(), -1.0f);
  EXPECT_FLOAT_EQ(events().get_SupplyBDelta(), -2.0f);
}

TEST_F(EventActionTest, SchedulingKinds) {
  EventAsset* later = AddEvent(EventManager::kKeyed, MakeEvent(u"later"));
  later->set_Once(false);
  profile->set_Day(4);
  EventAction schedule = Make(K::ScheduleEvent, u"later", 2);
  // The upper end of the range is exclusive, so 1 is the one possible roll and the day below is
  // exact: 4 + 2 + 1 = 7.
  schedule.set_RollRange(1, 2);  // roll 1
  EXPECT_TRUE(schedule.Execute(false, false));
  EXPECT_EQ(later->get_NextDay(), 7) << "day + amount + roll";
  EXPECT_FALSE(schedule.Execute(false, false)) << "already scheduled";
  EXPECT_FALSE(Run(K::ScheduleEvent, u"missing"));
  // Frees the event again, since a scheduled one is refused a second time and the last step of
  // this test schedules it once more.
  EXPECT_TRUE(Run(K::UnscheduleEvent, u"later"));
  EXPECT_FALSE(events().IsScheduled(u"later"));
  EXPECT_TRUE(Run(K::UnscheduleEvent, u"later")) << "nothing to remove still takes effect";
  // The event has neither actions nor effects, so resolving it reports that nothing happened.
  EXPECT_FALSE(Run(K::ResolveEventNow, u"later")) << "an event without effective actions";
  EXPECT_TRUE(Run(K::RecallMember));
  EXPECT_TRUE(events().get_RecallRequested());
  // Day 4 plus this amount does not fit an int. The day has to stop at the largest int, as a
  // wrapped sum would land in the past.
  EventAction never = Make(K::ScheduleEvent, u"later", std::numeric_limits<int>::max());
  EXPECT_TRUE(never.Execute(false, false));
  EXPECT_EQ(later->get_NextDay(), std::numeric_limits<int>::max()) << "an amount past the last day";
}

TEST_F(EventActionTest, ConditionListsCombineRequiredAndOptional) {
  // An empty list passes. A failed required condition decides the result even if an optional one
  // after it would pass. Among optional conditions a single pass is enough.
  struct Row {
    const char* name;
    std::vector<std::pair<bool, bool>> conditions;  // (required, passes)
    bool expected;
  } rows[] = {
      {"empty list", {}, true},
      {"one optional that fails", {{false, false}}, false},
      {"optional fail then pass", {{false, false}, {false, true}}, true},
      {"required pass", {{true, true}}, true},
      {"required fail stops", {{true, false}, {false, true}}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EventAction a = Make(K::NoEffect);
    for (auto [required, passes] : row.conditions) {
      EventCondition& c = a.AddCondition();
      c.set_Required(required);
      // Always combined with Negate gives a condition whose outcome the row picks, without setting
      // up any game state.
      c.set_Kind(EventConditionKind::Always);
      c.set_Negate(!passes);
    }
    EXPECT_EQ(a.ConditionsMet(nullptr, u"", false), row.expected);
  }
}

// An event's amount and its own numbers may be any int. Where the game later steps or sums
// such a value (a session count, the check count on a check day, a return's bonus, a
// trip's days in the return and the next night, a repeat), the result is held at the
// int's end or at what a save keeps, never wrapped round (which the sanitizers halt on).
TEST_F(EventActionTest, NumbersAtAnIntsEndAreSteppedAndSummedWithoutWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // The first two rows step outward and must stay where they are. The last two step inward from
  // the same ends and must move by one, so the limit blocks just the overflowing direction.
  const struct Count {
    const char16_t* set;
    K step;
    int expected;
  } counts[] = {
      {u"2147483647", K::IncrementSessionInt, kMax},
      {u"-2147483648", K::DecrementSessionInt, kMin},
      {u"2147483647", K::DecrementSessionInt, kMax - 1},
      {u"-2147483648", K::IncrementSessionInt, kMin + 1},
  };
  int index = 0;
  for (const Count& row : counts) {
    const std::u16string key = test_support::Cat(u"n", engine::ToText16(index++));
    SCOPED_TRACE(engine::ToUtf8(key));
    // The start value goes in as text, which also shows that both ends of the int range can be
    // parsed.
    ASSERT_TRUE(Run(K::SetSessionInt, key, 0, row.set));
    EXPECT_TRUE(Run(row.step, key));
    EXPECT_EQ(*Var(key), engine::Value(row.expected));
  }

  CharacterStats& counted = AddMember(sim_names::kCharacterName1);
  ASSERT_TRUE(Run(K::SetCheckCount, sim_names::kCharacterName1, kMax));
  bool returned = false;
  // The update is given the member's own next check day, because that is when the count is
  // stepped.
  counted.DailyUpdate(counted.get_NextCheckDay(), registry(), returned);
  EXPECT_EQ(counted.get_CheckCount(), kMax) << "a check day at the end of the count";

  EventAsset* repeating = AddEvent(EventManager::kKeyed, MakeEvent(u"repeating"));
  // With day 3 as the start, the next date would be 3 + 2147483647, which has to be held at the
  // largest int.
  repeating->set_RepeatDays(kMax);
  profile->set_Day(3);
  ASSERT_TRUE(events().Schedule(repeating, -1));
  EXPECT_EQ(repeating->get_NextDay(), kMax) << "scheduled for today and its repeat";
  // Makes the event due today, so that choosing it goes through the second place where the repeat
  // is added.
  repeating->set_NextDay(3);
  events().ChooseDailyEvent(false, 3, false);
  EXPECT_EQ(events().get_CurrentEvent(), repeating);
  EXPECT_EQ(repeating->get_NextDay(), kMax) << "taken today, due again after its repeat";
}

// A trip of an event's days and a report number of an event's amount, both at an int's
// end, meet the return's rolls and sums: the trip is held to the days a save keeps and the
// member, all but sure to come back with such a bonus, does.
TEST_F(EventActionTest, ATripAndAReportNumberAtAnIntsEndReturn) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // The trip is limited to the largest counter a save accepts, so a record on a long trip can
  // still be written and loaded.
  constexpr int kHeld = CharacterStats::kMaxSavedCounter;
  // A length past the limit is cut to it with its sign kept, and an ordinary trip of 4 days passes
  // unchanged.
  const struct Row {
    std::u16string_view name;
    int days;
    int total;
  } rows[] = {
      {sim_names::kCharacterName2, kMax, kHeld},
      {sim_names::kCharacterName3, kMin, -kHeld},
      {sim_names::kCharacterName4, 4, 4},
  };
  EventAsset* trip = AddEvent(EventManager::kExpedition, MakeEvent(u"trip"));
  profile->set_Day(5);
  events().StartCountdownWith(0);  // over: the return rolls the member chance first
  for (const Row& row : rows) {
    SCOPED_TRACE(row.days);
    CharacterStats& c = AddMember(row.name);
    trip->set_ExpeditionDays(row.days);
    // SendAway takes its days from the current event, so the trip has to be current and carry the
    // row's days before the action runs.
    events().SetCurrentEvent(trip);
    ASSERT_TRUE(Run(K::SendAway, row.name));
    EXPECT_EQ(c.get_DaysAwayTotal(), row.total);
    EXPECT_EQ(c.get_DaysLeftAway(), row.total);
    // The largest report number and the bonus for the carried radio both enter the return, so
    // their sum has to hold at the int's end.
    ASSERT_TRUE(Run(K::SetReportNumber, u"", kMax));
    events().set_ReturnBonusNames({u"radio"});
    c.AddCarriedItem(catalogue->FindByName(u"radio"));
    // Comes back alive and at home in each row, and the member is then free to go through the next
    // night.
    c.ReturnFromAway(false);
    EXPECT_FALSE(c.get_IsAway());
    EXPECT_FALSE(c.get_IsDead());
    bool returned = false;
    c.DailyUpdate(profile->get_Day() + 1, registry(), returned);  // the drain of the days away
    EXPECT_FALSE(c.get_IsAway());
  }
}

TEST_F(EventActionTest, SecondListKinds) {
  AddOutsider(u"guest");
  // Killing needs a living target, so the outsider has to be revived before the same action works.
  EXPECT_FALSE(Run(K::KillSecondList, u"guest")) << "outsiders start dead";
  EXPECT_TRUE(Run(K::ReviveSecondList, u"guest"));
  EXPECT_TRUE(registry().IsAliveInSecond(u"guest"));
  EXPECT_TRUE(Run(K::KillSecondList, u"guest"));
  // Without an amount the cause stays 0 here, unlike the kill on the main list, which records 5.
  EXPECT_EQ(registry().FindByName(u"guest", true)->get_DeathCause(), 0);
}

}  // namespace
}  // namespace shelter_test

namespace shelter_test {
namespace {

// Reuses Make, Run and Var for a suite of its own, with objects, trips and events that the tests
// create themselves.
class EventActionSceneTest : public EventActionTest {};

TEST_F(EventActionSceneTest, ControlsAndUsedItems) {
  // New objects are active, so showing the lamp changes nothing and fails, while hiding it
  // succeeds.
  engine::GameObject* lamp = engine::GameObject::Create("lamp");
  EXPECT_FALSE(Run(K::ShowControl, u"lamp")) << "already visible";
  EXPECT_TRUE(Run(K::HideControl, u"lamp"));
  EXPECT_FALSE(lamp->activeSelf());

  // The object has to exist before the action, since item kinds find their target by the object's
  // name.
  engine::GameObject* medkit = engine::GameObject::Create(engine::ToUtf8(sim_names::kReservedItemName));
  // Marks the item as used without it ever being held, so it stands in the used list and not among
  // the held items.
  EXPECT_TRUE(Run(K::MarkItemUsed, sim_names::kReservedItemName));
  EXPECT_TRUE(profile->IsUsedItem(sim_names::kReservedItemName));
  EXPECT_FALSE(profile->HasItem(sim_names::kReservedItemName, false));
  EXPECT_FALSE(Run(K::MarkItemUsed, sim_names::kReservedItemName)) << "already used";
  EXPECT_FALSE(medkit->activeSelf()) << "an item not held hides its scene object";
  EXPECT_FALSE(Run(K::RestoreUsedItem, sim_names::kReservedItemName)) << "so item actions lose their target";
  // Brought back by hand, because a hidden object is not found and the item could not be restored.
  medkit->SetActive(true);
  EXPECT_TRUE(Run(K::RestoreUsedItem, sim_names::kReservedItemName));
  EXPECT_FALSE(profile->IsUsedItem(sim_names::kReservedItemName));
  EXPECT_FALSE(Run(K::RestoreUsedItem, sim_names::kReservedItemName)) << "not in the used list";
  // Names no item: the catalogue picks one that is missing, and the gained list records it.
  EXPECT_TRUE(Run(K::GainMissingItem));
  EXPECT_EQ(events().get_GainedItems().size(), 1u);
}

// The random grant hands out items only: a family member in the catalogue is never an
// item the profile holds, so granting one would be lost and drawn again every time.
TEST_F(EventActionTest, ARandomGrantNeverDrawsAFamilyMember) {
  ItemData* member = ItemCatalogue::CreateTemplate(sim_names::kFamilyNames[1], u"Member", true, 2);
  ItemData* axe = ItemCatalogue::CreateTemplate(u"axe", u"Axe", true);
  // Replaces the whole catalogue, so the axe is the one item that can be granted.
  catalogue->set_Items({member, axe});
  for (int seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::InitState(seed);
    // Takes the axe from the previous round away, so that each seed starts with it missing.
    profile->RemoveItem(u"axe", false);
    EXPECT_EQ(catalogue->GrantRandomMissingItem(false, false), axe);
    // The axe is held by now. A null result shows that the draw ends instead of falling back on
    // the family member.
    EXPECT_EQ(catalogue->GrantRandomMissingItem(false, false), nullptr) << "only the member is left, and it is no item";
  }
}

TEST_F(EventActionSceneTest, MembersTextsAndJournal) {
  CharacterStats& c = AddMember(u"walker");
  auto trip = MakeEvent(u"trip");
  trip->set_ExpeditionDays(4);
  EventAsset* event = AddEvent(EventManager::kKeyed, trip);
  // The length of the trip comes from the current event, so without one nobody can be sent.
  EXPECT_FALSE(Run(K::SendAway, u"walker")) << "no current event";
  events().SetCurrentEvent(event);
  EXPECT_TRUE(Run(K::SendAway, u"walker"));
  EXPECT_TRUE(c.get_IsAway());
  EXPECT_EQ(c.get_DaysAwayTotal(), 4);
  EXPECT_TRUE(c.get_LeftQuietly());
  // The trip holds one member at a time, so a second departure is refused while the first lasts.
  EXPECT_FALSE(Run(K::SendAway, u"walker")) << "someone is away already";

  EXPECT_TRUE(Run(K::SetReportNumber, u"", 12));
  EXPECT_EQ(events().get_ReportNumber(), 12);
  EXPECT_TRUE(Run(K::SetMemberTextA, u"text_a"));
  EXPECT_EQ(events().get_MemberTextA(), u"text_a");
  EXPECT_TRUE(Run(K::SetMemberTextB, u"text_b"));
  EXPECT_EQ(*events().get_MemberTextB(), u"text_b");
  EXPECT_TRUE(Run(K::SetEndText1, u"end_one"));
  EXPECT_EQ(profile->get_RunStatistics().get_EndText1(), u"end_one");
  EXPECT_TRUE(Run(K::AddMarkedName, u"brave"));
  // The name is plain text for this kind, yet it passes the same target check, and the away member
  // it matches stops it.
  EXPECT_FALSE(Run(K::AddMarkedName, u"walker")) << "a text naming an away member is refused like any character target";
  EXPECT_TRUE(Run(K::SetSidePanelHidden, u"", 1));
  EXPECT_TRUE(session->get_SideControlLocked());
  EXPECT_TRUE(Run(K::SetHint, u"hint_key"));
  EXPECT_EQ(session->get_Presenter()->get_HintKey(), u"hint_key");
  EXPECT_TRUE(Run(K::UnlockAchievement, u"ach_any")) << "without a settings manager it still counts";
  EXPECT_TRUE(Run(K::AddAchievementProgress, u"unknown", 1));

  auto now = MakeEvent(u"now");
  // The action has to sit in the event's own list, because resolving the event executes it from
  // there.
  EventAction& gain = now->AddAction(now->PositiveActions());
  gain.set_Kind(K::AddStockA);
  gain.set_Amount(2);
  AddEvent(EventManager::kKeyed, now);
  // Unlike an event without actions, this one has an effect, so the kind succeeds and stock A
  // rises by 2.
  EXPECT_TRUE(Run(K::ResolveEventNow, u"now"));
  EXPECT_FLOAT_EQ(supplies().get_StockA(), 2.0f);
  // Taking fails when more is asked than is there, and 0 is not more than an empty stock.
  EXPECT_TRUE(Run(K::TakeStockB, u"", 0)) << "taking nothing from nothing";
}

}  // namespace
}  // namespace shelter_test

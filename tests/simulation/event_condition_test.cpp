/*
 * Checks when an EventCondition holds, by putting members, supplies, items, history or scene
 * objects into a known state and evaluating one kind at a time. Most tests go through Eval, which
 * builds a fresh condition and passes on the optional event, text and flag. Member kinds are asked
 * before and after a change, so a condition that is simply always true cannot pass. Other tests
 * fix the rules around a kind: how negation and chance combine, what a missing target gives, and
 * which kinds accept the any-member keyword.
 */
#include "simulation/event_condition.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/transform.h"
#include "shelter_fixture.h"
#include "support/cat.h"

namespace shelter_test {
namespace {

using K = EventConditionKind;

class EventConditionTest : public ShelterFixture {
 protected:
  // Negation and chance keep their defaults. The default chance is 100, which draws nothing, so
  // results stay free of randomness until a test sets a lower one.
  EventCondition Make(K kind, std::u16string_view subject = u"", int operand = 0) {
    EventCondition c;
    c.set_Kind(kind);
    c.set_Subject(subject);
    c.set_Operand(operand);
    return c;
  }
  // Context, text and flag matter to a few kinds only, so they default to nothing. A kind that
  // needs the event, such as HasEventItems, must be given one.
  bool Eval(K kind, std::u16string_view subject = u"", int operand = 0, const EventAsset* context = nullptr,
            std::u16string_view text = u"", bool flag = false) {
    return Make(kind, subject, operand).Evaluate(context, text, flag);
  }
};

// Character kinds, named: (setup on the member, expected) and the missing and any forms.
TEST_F(EventConditionTest, CharacterKindsWithNamedMissingAndAnyTargets) {
  struct Row {
    const char* name;
    K kind;
    std::function<void(CharacterStats&)> setup;
    bool anyForm;  // has an any-member form
    // The bound for the two check count kinds; the other rows leave it at 0.
    int operand = 0;
    bool startHigh = false;  // starts with a high check count, so "below" starts false
  };
  // Each setup makes the smallest change that should turn its kind true. With the threshold of 50
  // set in the loop, a C of 10 satisfies both C kinds; a critical count of 2 is enough for the
  // halfway kind, and the near limit row uses 3.
  const std::vector<Row> rows = {
      {"dead", K::Dead, [](CharacterStats& c) { c.Kill(5); }, true},
      {"low A", K::LowA, [](CharacterStats& c) { c.SetLowAByStat(true, false, false); }, true},
      {"low B", K::LowB, [](CharacterStats& c) { c.SetLowBByStat(true, false, false); }, true},
      {"day limit", K::PastDayLimit, [](CharacterStats& c) { c.set_IsPastDayLimit(true); }, true},
      {"low D", K::LowD, [](CharacterStats& c) { c.SetLowDByStat(true, false, false); }, true},
      {"afflicted", K::Afflicted, [](CharacterStats& c) { c.SetAfflicted(true); }, true},
      {"C below halfway", K::StatCBelowHalfway, [](CharacterStats& c) { c.set_StatC(10); }, true},
      {"away", K::Away, [](CharacterStats& c) { c.SendAway(2, 2, true, true, true); }, false},
      {"has been away", K::HasBeenAway, [](CharacterStats& c) { c.SendAway(2, 2, true, true, true); }, true},
      {"critical halfway", K::CriticalHalfway, [](CharacterStats& c) { c.set_CriticalCount(2); }, true},
      {"locked", K::Locked, [](CharacterStats& c) { c.set_IsLocked(true); }, true},
      {"check count above", K::CheckCountAbove, [](CharacterStats& c) { c.set_CheckCount(3); }, false, 2},
      {"check count below", K::CheckCountBelow, [](CharacterStats& c) { c.set_CheckCount(1); }, false, 2, true},
      {"inactive", K::Inactive, [](CharacterStats& c) { c.set_IsInactive(true); }, true},
      {"C critical", K::StatCCritical, [](CharacterStats& c) { c.set_StatC(10); }, true},
      {"critical near limit", K::CriticalNearLimit, [](CharacterStats& c) { c.set_CriticalCount(3); }, true},
  };
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::u16string name = test_support::Cat(u"m", engine::ToText16(index++));
    CharacterStats& c = AddMember(name);
    // Set before the first evaluation, because the two C rows measure the stat against it.
    c.set_ThresholdC(50);
    // For the "below 2" row the count goes from 5, which is false, to 1, which is true.
    if (row.startHigh) c.set_CheckCount(5);
    EXPECT_FALSE(Eval(row.kind, name, row.operand)) << "before the change";
    row.setup(c);
    EXPECT_TRUE(Eval(row.kind, name, row.operand));
    EXPECT_FALSE(Eval(row.kind, u"nobody", row.operand)) << "missing character";
    // The lookup fails first and negation is applied to that false. A negated condition on someone
    // who does not exist therefore passes, which matters when an event names a member who may be
    // gone.
    EventCondition negated = Make(row.kind, u"nobody", row.operand);
    negated.set_Negate(true);
    EXPECT_TRUE(negated.Evaluate(nullptr, u"", false)) << "missing, negated";
    // The member satisfies the kind at this point, so a false result means that the keyword itself
    // is not accepted by that kind.
    EXPECT_EQ(Eval(row.kind, sim_names::kAnyMemberKeyword, row.operand), row.anyForm) << "any-member keyword";
    // Leave the member in a state the next rows' any-member walks do not trip over.
    events().set_AwayMember(nullptr);
    registry().RemoveCharacter(name, false);
  }
}

// One living and one dead member make Dead and Active true on the same list, so the walk neither
// stops at the first member nor skips dead ones. The living one would satisfy JoinedAlive by name,
// yet the keyword does not reach it.
TEST_F(EventConditionTest, AnyMemberWalksEveryoneIncludingTheDead) {
  EXPECT_FALSE(Eval(K::Dead, sim_names::kAnyMemberKeyword)) << "empty list";
  AddMember(u"a");
  AddMember(u"b").Kill(5);
  EXPECT_TRUE(Eval(K::Dead, sim_names::kAnyMemberKeyword));
  EXPECT_TRUE(Eval(K::Active, sim_names::kAnyMemberKeyword));
  EXPECT_FALSE(Eval(K::JoinedAlive, sim_names::kAnyMemberKeyword)) << "named-only kinds have no any form";
  EXPECT_FALSE(Eval(K::InSecondList, sim_names::kAnyMemberKeyword));
}

TEST_F(EventConditionTest, SessionStateKinds) {
  supplies().set_StockA(2.5f);
  supplies().set_StockB(3.0f);
  profile->set_Day(7);
  profile->set_Difficulty(2);
  events().AddToCounter(2);
  // A countdown started with 0 is active and over at once, so the two kinds are not opposites and
  // both rows expect true.
  events().StartCountdownWith(0);
  events().get_SessionVariables().insert_or_assign(u"flag", engine::Value(true));
  // Holds the int 1 beside the bool flag, to show that SessionFlagSet looks at the type and does
  // not accept a nonzero number.
  events().get_SessionVariables().insert_or_assign(u"number", engine::Value(1));
  session->QueueCueBExact(u"sound", 1);
  // All rows read the one state built above. Comparisons are strict: day 7 is not above 7, and
  // stock B at 3.0 equals 3 but is not above it. Stock A at 2.5 equals neither 2 nor 3, so it is
  // not rounded or cut to a whole number first. A kind outside the table gives false rather than
  // failing.
  struct Row {
    const char* name;
    K kind;
    std::u16string subject;
    int operand;
    bool expected;
  } rows[] = {
      {"always", K::Always, u"", 0, true},
      {"stock A 2.5 is not 2", K::StockAEquals, u"", 2, false},
      {"stock A 2.5 is not 3", K::StockAEquals, u"", 3, false},
      {"stock A above 2", K::StockAAbove, u"", 2, true},
      {"stock A below 3", K::StockABelow, u"", 3, true},
      {"stock B equals 3", K::StockBEquals, u"", 3, true},
      {"stock B above 3", K::StockBAbove, u"", 3, false},
      {"stock B below 4", K::StockBBelow, u"", 4, true},
      {"day below 8", K::DayBelow, u"", 8, true},
      {"day above 7", K::DayAbove, u"", 7, false},
      {"normal difficulty", K::DifficultyNormal, u"", 0, true},
      {"easy difficulty", K::DifficultyEasy, u"", 0, false},
      {"hard difficulty", K::DifficultyHard, u"", 0, false},
      {"counter positive", K::CounterPositive, u"", 0, true},
      {"countdown active", K::CountdownActive, u"", 0, true},
      {"countdown over", K::CountdownOver, u"", 0, true},
      {"finale A", K::FinaleA, u"", 0, false},
      {"finale B", K::FinaleB, u"", 0, false},
      {"session flag set", K::SessionFlagSet, u"flag", 0, true},
      {"an int is not a set flag", K::SessionFlagSet, u"number", 0, false},
      {"missing flag", K::SessionFlagSet, u"none", 0, false},
      {"setup sound queued", K::SetupSoundQueued, u"", 0, true},
      {"sequence sound queued", K::SequenceSoundQueued, u"", 0, false},
      {"no away member", K::HasAwayMember, u"", 0, false},
      {"yes count above 0", K::YesCountAbove, u"", 0, false},
      {"no count above -1", K::NoCountAbove, u"", -1, true},
      {"kind 0", K::None, u"", 0, false},
      {"kind above the table", static_cast<K>(62), u"", 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Eval(row.kind, row.subject, row.operand), row.expected);
  }
}

TEST_F(EventConditionTest, ItemsHistoryAndSchedule) {
  AddItemObject(u"radio");
  profile->AddItem(u"radio", 1, false);
  profile->AddItem(u"axe", 1, false);
  EXPECT_TRUE(Eval(K::HasItem, u"radio"));
  EXPECT_FALSE(Eval(K::HasItem, u"map"));
  // Two items are held, the radio and the axe, so the count is above 1 and below 3.
  EXPECT_TRUE(Eval(K::ItemCountAbove, u"", 1));
  EXPECT_TRUE(Eval(K::ItemCountBelow, u"", 3));

  CharacterStats& away = AddMember(u"walker");
  away.SendAway(3, 3, true, true, true);
  // The map is with the walker and not in the shelter's own items, which is what separates HasItem
  // from the two kinds that look at carried things.
  away.AddCarriedId(u"map");
  EXPECT_TRUE(Eval(K::AwayMemberCarries, u"map"));
  EXPECT_TRUE(Eval(K::HasItemOrCarried, u"map")) << "carried by the away member";
  EXPECT_FALSE(Eval(K::HasItem, u"map"));

  // Two events share the id "e1" and are resolved with opposite results, positive on day 1 and
  // negative on day 2. Outcome kinds look records up by id, so the test can show which of the two
  // counts.
  EventAsset* first = AddEvent(EventManager::kKeyed, MakeEvent(u"e1"));
  first->set_Once(false);
  events().ResolveEvent(first, 1, false, false, false);  // positive: no items
  auto question = MakeEvent(u"e1");
  question->set_Flags(true, false);
  EventAsset* second = AddEvent(EventManager::kKeyed, question);
  events().ResolveEvent(second, 2, false, false, false);  // no answer: negative
  EXPECT_TRUE(Eval(K::EventOutcomePositive, u"e1")) << "the oldest record decides";
  EXPECT_FALSE(Eval(K::EventOutcomeNotPositive, u"e1"));
  // An event with no record also counts as not positive. Combine this kind with EventInHistory
  // where it matters that the event took place.
  EXPECT_TRUE(Eval(K::EventOutcomeNotPositive, u"never"));
  EXPECT_TRUE(Eval(K::EventInHistory, u"e1"));
  EXPECT_FALSE(Eval(K::EventScheduled, u"e1"));
  // Having been resolved does not make an event scheduled; the two kinds read separate lists, and
  // the answer changes only with this call.
  events().Schedule(first, 9);
  EXPECT_TRUE(Eval(K::EventScheduled, u"e1"));
}

TEST_F(EventConditionTest, EventItemsTextAndCallerFlag) {
  auto e = MakeEvent(u"trade");
  // Repeated names add up to a quantity, so this asks for two radios and one axe. With just the
  // axe held, operands 0 and 1 pass and 2 does not.
  e->RequestedItems() = {u"radio", u"radio", u"axe"};
  EventAsset* event = AddEvent(EventManager::kKeyed, e);
  profile->AddItem(u"axe", 1, false);
  EXPECT_TRUE(Eval(K::HasEventItems, u"", 1, event)) << "the axe is held in its quantity";
  EXPECT_TRUE(Eval(K::HasEventItems, u"", 0, event));
  EXPECT_FALSE(Eval(K::HasEventItems, u"", 2, event)) << "one radio is not two";
  EXPECT_FALSE(Eval(K::HasEventItems, u"", 0, nullptr)) << "no context";

  EXPECT_TRUE(Eval(K::TextEquals, u"axe", 0, nullptr, u"axe"));
  EXPECT_FALSE(Eval(K::TextEquals, u"", 0, nullptr, u"")) << "an empty subject never matches";
  // The result is the flag handed to Evaluate, with no subject or operand involved.
  EXPECT_TRUE(Eval(K::CallerFlag, u"", 0, nullptr, u"", true));
  EXPECT_FALSE(Eval(K::CallerFlag, u"", 0, nullptr, u"", false));
}

TEST_F(EventConditionTest, ReturnedMemberAndSecondList) {
  CharacterStats& c = AddMember(u"walker");
  EXPECT_FALSE(Eval(K::IsReturnedMember, u"walker"));
  // Both steps are needed: a member counts as returned after being sent away and brought back, not
  // merely for being present.
  c.SendAway(2, 2, true, true, true);
  c.ReturnFromAway(false);
  EXPECT_TRUE(Eval(K::IsReturnedMember, u"walker"));
  EXPECT_TRUE(Eval(K::IsReturnedMember, sim_names::kAnyMemberKeyword));
  c.set_IsInactive(true);
  EXPECT_FALSE(Eval(K::IsReturnedMember, sim_names::kAnyMemberKeyword)) << "the any form asks for an active member";

  CharacterStats& outsider = AddOutsider(u"guest");
  EXPECT_FALSE(Eval(K::InSecondList, u"guest")) << "outsiders start dead";
  // The reset brings the outsider to life even with all four arguments at 0, and InSecondList asks
  // for a living one.
  outsider.ResetForNewStart(0, 0, 0, 0);
  EXPECT_TRUE(Eval(K::InSecondList, u"guest"));
}

// Negation is applied to the kind's result and the chance comes after it. Were it the other way
// round, a negated condition with chance 0 would always hold.
TEST_F(EventConditionTest, ChanceIsFinalAndDrawnOnlyBelowOneHundred) {
  EventCondition c = Make(K::Always);
  c.set_Chance(0);
  EXPECT_FALSE(c.Evaluate(nullptr, u"", false));
  c.set_Negate(true);
  EXPECT_FALSE(c.Evaluate(nullptr, u"", false)) << "a failed chance stays false under negation";

  // The draw must be strictly below the chance: 39 passes at 40 and 40 does not, while a chance of
  // 1 still passes on a draw of 0.
  struct Row {
    int draw;
    int chance;
    bool expected;
  } rows[] = {{39, 40, true}, {40, 40, false}, {0, 1, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.draw);
    EventCondition d = Make(K::Always);
    d.set_Chance(row.chance);
    PinNextDraw(row.draw);
    EXPECT_EQ(d.Evaluate(nullptr, u"", false), row.expected);
  }

  EventCondition always = Make(K::Always);
  always.set_Chance(100);
  // The pinned 5 is still there for the Range call after the evaluation, so nothing was drawn.
  // Drawing at 100 would shift every later roll of the same random sequence.
  PinNextDraw(5);
  always.Evaluate(nullptr, u"", false);
  EXPECT_EQ(engine::Random::Range(0, 100), 5) << "a chance of 100 draws nothing";
}

// Looks for the kind's name and the subject anywhere in the text, which leaves the rest of the
// wording free to change.
TEST_F(EventConditionTest, DescribeNamesTheKind) {
  EventCondition c = Make(K::LowA, u"Ted", 3);
  const std::u16string text = c.Describe();
  EXPECT_NE(text.find(u"LowA"), std::u16string::npos);
  EXPECT_NE(text.find(u"Ted"), std::u16string::npos);
}

}  // namespace
}  // namespace shelter_test

namespace shelter_test {
namespace {

class EventConditionSceneTest : public ShelterFixture {};

TEST_F(EventConditionSceneTest, CountsSlotsUsedItemsAndControls) {
  // Does the work of Eval for this fixture, which lacks that helper. No event, text or flag is
  // passed, so kinds that depend on those cannot be tested through it.
  auto eval = [](K kind, std::u16string_view subject, int operand = 0) {
    EventCondition c;
    c.set_Kind(kind);
    c.set_Subject(subject);
    c.set_Operand(operand);
    return c.Evaluate(nullptr, u"", false);
  };
  CharacterStats& a = AddMember(u"a");
  // The false keeps b from being joined or active, so one active member is counted although two
  // exist: above 0, below 2, but not above 1.
  CharacterStats& b = AddMember(u"b", false);
  // AnySlotActive goes by these names, so they must be set before it is asked. As b is not active,
  // a alone decides the answer, and making a inactive turns it false.
  registry().set_SlotNames({u"a", u"b"});
  EXPECT_TRUE(eval(K::Active, u"a"));
  EXPECT_FALSE(eval(K::Active, u"b"));
  EXPECT_TRUE(eval(K::JoinedAlive, u"a"));
  EXPECT_FALSE(eval(K::JoinedAlive, u"b"));
  EXPECT_TRUE(eval(K::ActiveCountAbove, u"", 0));
  EXPECT_TRUE(eval(K::ActiveCountBelow, u"", 2));
  EXPECT_FALSE(eval(K::ActiveCountAbove, u"", 1));
  EXPECT_TRUE(eval(K::AnySlotActive, u""));
  a.set_IsInactive(true);
  EXPECT_FALSE(eval(K::AnySlotActive, u""));
  (void)b;

  profile->AddItem(sim_names::kReservedItemName, 1, false);
  EXPECT_FALSE(eval(K::ItemUsed, sim_names::kReservedItemName));
  // The true asks for the item to be filed as used. ItemUsed stays false while the item is merely
  // held, so it reports use and not possession.
  profile->RemoveItem(sim_names::kReservedItemName, true);
  EXPECT_TRUE(eval(K::ItemUsed, sim_names::kReservedItemName)) << "an item with a used form is filed as used";

  engine::GameObject* lamp = engine::GameObject::Create("lamp");
  EXPECT_TRUE(eval(K::ControlVisible, u"lamp"));
  EXPECT_FALSE(eval(K::ControlNotVisible, u"lamp"));
  lamp->SetActive(false);
  EXPECT_FALSE(eval(K::ControlVisible, u"lamp"));
  // ControlNotVisible is thus also true for a misspelt name, so an authored condition with a wrong
  // control name passes without notice.
  EXPECT_TRUE(eval(K::ControlNotVisible, u"nothing")) << "a missing object is not visible";

  // Visibility is the control's own flag and every ancestor's.
  engine::GameObject* panel = engine::GameObject::Create("panel");
  engine::GameObject* bulb = engine::GameObject::Create("bulb");
  bulb->transform()->SetParent(panel->transform());
  EXPECT_TRUE(eval(K::ControlVisible, u"bulb"));
  // Only the panel is switched off and the bulb's own flag is left alone, so the change in the
  // result comes from the parent.
  panel->SetActive(false);
  EXPECT_FALSE(eval(K::ControlVisible, u"bulb")) << "hidden ancestor";
  EXPECT_TRUE(eval(K::ControlNotVisible, u"bulb"));
}

}  // namespace
}  // namespace shelter_test

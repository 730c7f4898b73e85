// The event manager's daily choice and the resolution of events.

#include <gtest/gtest.h>

#include "shelter_fixture.h"

namespace shelter_test {
namespace {

// Adds short forms for putting an event into a pool and for reading back which one was chosen. The
// random rolls come from PinNextDraw, so a choice that depends on a roll is fixed by the test
// rather than by a seed.
class EventChoiceTest : public ShelterFixture {
 protected:
  // Once is off unless asked for, because most tests here need the same event to stay eligible
  // after it has been chosen or resolved.
  EventAsset* Pooled(int category, std::u16string_view id, bool once = false) {
    auto e = MakeEvent(id);
    e->set_Once(once);
    return AddEvent(category, e);
  }
  // A null current event becomes "(none)", so an unexpected empty choice shows up as a readable
  // mismatch instead of a null dereference.
  std::u16string CurrentId() {
    EventAsset* e = events().get_CurrentEvent();
    return e != nullptr ? e->get_Id() : std::u16string(u"(none)");
  }
};

// The rows form one running sequence, so their order matters. A filler day raises the chance by 15
// and a main event puts it back to 60: after day 3 it is 60, the roll of 70 on day 4 misses and
// makes it 75, and the 10 on day 5 hits. On day 1 a roll of 30 is below every chance in the table,
// yet filler is chosen, so the day rule outranks the roll.
TEST_F(EventChoiceTest, MainEventChanceFollowsTheDailyRolls) {
  Pooled(EventManager::kMain, u"main");
  Pooled(EventManager::kFiller, u"filler");
  struct Row {
    int day;
    int roll;
    const char16_t* expected;
    int chanceAfter;
  } rows[] = {
      {1, 30, u"filler", 75},  // day 1 is never a main day
      {2, 80, u"filler", 90},
      {3, 50, u"main", 60},
      {4, 70, u"filler", 75},
      {5, 10, u"main", 60},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.day);
    profile->set_Day(row.day);
    events().ResetDay();
    // Pinned directly before the choice, since another draw in between would use up the roll.
    PinNextDraw(row.roll);
    events().ChooseDailyEvent(false, row.day, false);
    EXPECT_EQ(CurrentId(), row.expected);
    EXPECT_EQ(events().get_MainEventChance(), row.chanceAfter);
    EXPECT_EQ(events().get_Presentation(), 4) << "events without requests are notices";
  }
}

TEST_F(EventChoiceTest, ScenarioAndQueueComeFirst) {
  Pooled(EventManager::kFiller, u"filler");
  EventAsset* high = Pooled(EventManager::kKeyed, u"high");
  EventAsset* low = Pooled(EventManager::kKeyed, u"low");
  high->set_Priority(5);
  low->set_Priority(1);
  profile->set_Day(4);
  // The lower priority is scheduled first, so a queue that went by order of scheduling would fail
  // here. Both are due on day 4; the one left over is still taken on day 5, after its due day.
  events().Schedule(low, 4);
  events().Schedule(high, 4);
  events().ChooseDailyEvent(false, 4, false);
  EXPECT_EQ(CurrentId(), u"high");
  EXPECT_EQ(events().GetScheduledIds(), (std::vector<std::u16string>{u"low"}));
  const int chance = events().get_MainEventChance();
  profile->set_Day(5);
  events().ChooseDailyEvent(false, 5, false);
  EXPECT_EQ(CurrentId(), u"low") << "the other one is taken on a later day";
  EXPECT_EQ(events().get_MainEventChance(), chance) << "queue days leave the chance alone";

  Pooled(EventManager::kScenario, u"chapter1", true);
  Pooled(EventManager::kScenario, u"chapter2", true);
  // A due queue entry with priority 5 competes with the scenario pool and loses. No ResolveEvent
  // call stands between the two choices below, so choosing is enough to move from chapter1 to
  // chapter2.
  events().Schedule(high, 6);
  profile->set_Day(6);
  events().ChooseDailyEvent(false, 6, false);
  EXPECT_EQ(CurrentId(), u"chapter1");
  events().ChooseDailyEvent(false, 6, false);
  EXPECT_EQ(CurrentId(), u"chapter2");
}

// Being chosen moves the next day on by the repeat interval instead of removing the entry: due on
// 5, then 5 + 3 = 8, then 8 + 3 = 11. Days 6 and 7 fall through to the filler.
TEST_F(EventChoiceTest, RepeatingScheduledEventStaysQueued) {
  Pooled(EventManager::kFiller, u"filler");
  EventAsset* repeating = Pooled(EventManager::kKeyed, u"repeating");
  repeating->set_RepeatDays(3);
  events().Schedule(repeating, 5);
  for (int day = 5; day <= 8; ++day) {
    SCOPED_TRACE(day);
    profile->set_Day(day);
    events().ChooseDailyEvent(false, day, false);
    const bool expected = day == 5 || day == 8;
    EXPECT_EQ(CurrentId() == u"repeating", expected);
    EXPECT_TRUE(events().IsScheduled(u"repeating"));
  }
  EXPECT_EQ(repeating->get_NextDay(), 11);
}

TEST_F(EventChoiceTest, ExpiredScheduledEventIsDropped) {
  Pooled(EventManager::kFiller, u"filler");
  EventAsset* e = Pooled(EventManager::kKeyed, u"short");
  e->set_FirstDay(1);
  e->set_LastDay(3);
  // The due day of 10 lies past the last day of 3, so the entry can never run. It has to leave the
  // queue, and the same call must still go on to produce a filler.
  events().Schedule(e, 10);
  profile->set_Day(10);
  events().ChooseDailyEvent(false, 10, false);
  EXPECT_FALSE(events().IsScheduled(u"short"));
  EXPECT_EQ(CurrentId(), u"filler");
}

TEST_F(EventChoiceTest, RecentEventsAreNotPicked) {
  EventAsset* recent = Pooled(EventManager::kFiller, u"recent");
  EventAsset* other = Pooled(EventManager::kFiller, u"other");
  events().ResolveEvent(recent, 1, false, false, false);
  for (int seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    EXPECT_EQ(events().PickFillerEvent(), other);
  }
  // Four more resolved events push "recent" out of the window. They go into the keyed pool so that
  // they fill the history without becoming filler candidates themselves.
  for (std::u16string_view id : {u"x1", u"x2", u"x3", u"x4"})
    events().ResolveEvent(Pooled(EventManager::kKeyed, id), 1, false, false, false);
  // Both fillers are eligible now, so a single seed proves nothing; one hit among twenty is
  // enough.
  bool pickedRecent = false;
  for (int seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    pickedRecent |= events().PickFillerEvent() == recent;
  }
  EXPECT_TRUE(pickedRecent) << "out of the window of four";
}

// The event asks for a radio or supply A. A matching item is handed over, while offering the
// supply gives a positive result and leaves the radio where it is.
TEST_F(EventChoiceTest, ItemRequestResolution) {
  struct Row {
    const char* name;
    const char16_t* offered;  // null: nothing offered
    bool supplyA;
    bool positive;
    bool radioHeldAfter;
  } rows[] = {
      {"matching offer is taken", u"radio", false, true, false},
      {"other offer is negative", u"axe", false, false, true},
      {"nothing offered", nullptr, false, false, true},
      {"supply offered", nullptr, true, true, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    profile->AddItem(u"radio", 1, false);
    profile->AddItem(u"axe", 1, false);
    auto e = MakeEvent(u"trade" + engine::ToText16(n++));
    e->RequestedItems() = {u"radio", std::u16string(sim_names::kSupplyAItemName)};
    e->set_ItemRules(true, false, false);
    EventAsset* event = AddEvent(EventManager::kKeyed, e);
    // The reset comes before the offers, which must still stand when the event is resolved. Rows
    // with a null item set none at all.
    events().ResetDay();
    if (row.offered != nullptr) events().set_OfferedItem(catalogue->FindByName(row.offered));
    events().set_OfferedSupplyA(row.supplyA);
    events().ResolveEvent(event, 3, false, false, false);
    EXPECT_EQ(events().get_LastRecord()->get_Positive(), row.positive);
    EXPECT_EQ(profile->HasItem(u"radio", false), row.radioHeldAfter);
    // Removes radios until none is left. One carried over from an earlier row would make the held
    // check true even after the offered one was taken.
    while (profile->RemoveItem(u"radio", false)) {
    }
    while (profile->RemoveItem(u"axe", false)) {
    }
  }
}

TEST_F(EventChoiceTest, QuestionsExpeditionsAndSpecialEvents) {
  auto q = MakeEvent(u"question");
  q->set_Flags(true, false);
  q->set_Once(false);
  EventAsset* question = AddEvent(EventManager::kKeyed, q);
  events().ResolveEvent(question, 1, false, false, false);
  EXPECT_FALSE(events().get_LastRecord()->get_Positive()) << "no answer counts as no";
  // The same question is resolved twice, first unanswered and then with 1 for yes. The unanswered
  // round also adds to the no count, which is why both counts end at 1.
  events().SetAnswer(1);
  events().ResolveEvent(question, 1, false, false, false);
  EXPECT_TRUE(events().get_LastRecord()->get_Positive());
  EXPECT_EQ(events().get_YesCount(), 1);
  EXPECT_EQ(events().get_NoCount(), 1);

  auto x = MakeEvent(u"trip");
  x->set_Flags(false, true);
  events().ResolveEvent(AddEvent(EventManager::kExpedition, x), 1, false, false, false);
  EXPECT_FALSE(events().get_LastRecord()->get_Positive()) << "nobody left";

  const std::size_t records = events().get_History().size();
  events().ResolveEvent(Pooled(EventManager::kKeyed, sim_names::kSpecialEventA), 1, false, false, false);
  EXPECT_EQ(events().get_History().size(), records) << "special events stay out of the history";
}

TEST_F(EventChoiceTest, NightGuardItemKeepsTheNightEventAway) {
  auto night = MakeEvent(u"raid");
  night->set_Once(false);
  // The action serves as a witness: "raids" goes up when the event really runs, so the test can
  // tell a refused night from one that ran.
  EventAction& hit = night->AddAction(night->PositiveActions());
  hit.set_Kind(EventActionKind::IncrementSessionInt);
  hit.set_Target(u"raids");
  AddEvent(EventManager::kNight, night, false);
  PinNextDraw(35);  // one night: passes at 35 (at most 20 + 15)
  EXPECT_TRUE(events().RollNightEvent(1, 2));
  EXPECT_EQ(events().get_SessionVariables().Find(u"raids")->AsInt(), 1);
  PinNextDraw(36);
  EXPECT_FALSE(events().RollNightEvent(1, 2));
  profile->AddItem(sim_names::kNightGuardItemName, 1, false);
  // A draw of 0 would pass the roll, which leaves the guard item as the reason for the refusal.
  // The counter staying at 1 shows that neither refused night ran the action.
  PinNextDraw(0);
  EXPECT_FALSE(events().RollNightEvent(1, 2));
  EXPECT_EQ(events().get_NightGuardItem(), sim_names::kNightGuardItemName);
  EXPECT_EQ(events().get_SessionVariables().Find(u"raids")->AsInt(), 1);
}

// With nothing to choose from, the current event stays null and the presentation is 3, not the 4
// of a notice. Callers must therefore expect a null event after a choice.
TEST_F(EventChoiceTest, EmptyPoolsGiveAMemberChoice) {
  profile->set_Day(3);
  PinNextDraw(0);
  events().ChooseDailyEvent(false, 3, false);
  EXPECT_EQ(events().get_CurrentEvent(), nullptr);
  EXPECT_EQ(events().get_Presentation(), 3);
}

}  // namespace
}  // namespace shelter_test

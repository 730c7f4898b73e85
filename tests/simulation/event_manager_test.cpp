/*
 * Checks the event manager's bookkeeping: due days and the schedule, lookups in the pools, the
 * countdown, the counter and finales, the text entries, delayed actions and the binary save.
 * MakeEvent builds an asset, and AddEvent hands it to a pool and returns the raw pointer that the
 * tests then schedule, resolve and compare. The save tests fill one manager, write it to bytes and
 * read those into a second one, whose pools must already hold events with the same ids.
 */
#include "simulation/event_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "shelter_fixture.h"

namespace shelter_test {
namespace {

class EventManagerTest : public ShelterFixture {
 protected:
  // Adds an event to the keyed pool. With the defaults a lookup leaves it there, and scheduling it
  // without a day makes it due today.
  EventAsset* Keyed(std::u16string_view id, bool once = false, int repeat = 0) {
    auto e = MakeEvent(id);
    e->set_Once(once);
    e->set_RepeatDays(repeat);
    return AddEvent(EventManager::kKeyed, e);
  }
};

TEST_F(EventManagerTest, SchedulingSetsTheDueDay) {
  EventAsset* repeating = Keyed(u"repeating", false, 3);
  EventAsset* plain = Keyed(u"plain");
  profile->set_Day(10);
  struct Row {
    const char* name;
    EventAsset* event;
    int day;
    int expected;
  } rows[] = {
      {"today plus the repeat", repeating, -1, 13},
      {"today", plain, -1, 10},
      {"a given day", plain, 4, 4},
  };
  // Day -1 asks for the default: on day 10 a repeat of 3 gives 13, and no repeat gives 10. A day
  // given outright wins, so the last row moves the plain event from 10 to 4.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(events().Schedule(row.event, row.day));
    EXPECT_EQ(row.event->get_NextDay(), row.expected);
  }
  EXPECT_EQ(events().get_ScheduledEvents().size(), 3u) << "an event queued again is queued twice";
  EXPECT_FALSE(events().Schedule(nullptr, 1));
  EXPECT_FALSE(events().ScheduleById(u"", 1));
  EXPECT_FALSE(events().ScheduleById(u"missing", 1));
  // The plain event was queued by two rows and each call takes out one entry, so it is still
  // scheduled after the first call and gone after the second.
  EXPECT_TRUE(events().Unschedule(u"plain"));
  EXPECT_TRUE(events().IsScheduled(u"plain"));
  EXPECT_TRUE(events().Unschedule(u"plain"));
  EXPECT_FALSE(events().IsScheduled(u"plain"));
}

TEST_F(EventManagerTest, OnceOnlyEventsLeaveTheirPoolWhenFound) {
  EventAsset* once = Keyed(u"once", true);
  // Looking up a once-only event also takes it out of its pool, so the second lookup gives null.
  // The pointer must outlive the removal, since the category is read through it.
  EXPECT_EQ(events().FindEvent(u"once"), once);
  EXPECT_EQ(once->get_Category(), EventManager::kKeyed);
  EXPECT_EQ(events().FindEvent(u"once"), nullptr);
  EventAsset* kept = Keyed(u"kept", false);
  EXPECT_EQ(events().FindEvent(u"kept"), kept);
  EXPECT_EQ(events().FindEvent(u"kept"), kept);
}

TEST_F(EventManagerTest, CountdownTicksToZeroAndSchedulesItsEventOnce) {
  // The event has to be in a pool first, so that the countdown has something to schedule.
  Keyed(sim_names::kCountdownEvent);
  events().StartCountdownWith(1);
  // Three ticks from 1 would end at -2 without the floor at 0. The extra ticks must not queue the
  // event again either.
  for (int tick = 0; tick < 3; ++tick) events().TickCountdown();
  EXPECT_EQ(events().get_Countdown(), 0);
  EXPECT_TRUE(events().IsCountdownOver());
  EXPECT_EQ(events().get_ScheduledEvents().size(), 1u);
}

TEST_F(EventManagerTest, AdvanceCountdownRaisesItsStartChance) {
  EXPECT_FALSE(events().AdvanceCountdown()) << "the start chance is 0 at first";
  EXPECT_EQ(events().get_CountdownStartChance(), events().get_CountdownStartChanceStep());
  // The failed first call raised the chance from 0 to one step. A draw pinned one below the chance
  // counts as a hit, so the second call starts the countdown.
  PinNextDraw(events().get_CountdownStartChance() - 1);
  EXPECT_TRUE(events().AdvanceCountdown());
  EXPECT_TRUE(events().get_CountdownActive());
  const int before = events().get_Countdown();
  EXPECT_TRUE(events().AdvanceCountdown());
  EXPECT_EQ(events().get_Countdown(), before - 5) << "a running countdown loses its step";
}

TEST_F(EventManagerTest, CounterAndFinales) {
  // The counter stays within 0 to 99: 2 - 5 gives 0 and 0 + 200 gives 99. The last row adds the
  // largest int to 10, a sum that does not fit an int, so it has to be limited without
  // overflowing.
  struct Row {
    int start;
    int add;
    int expected;
  } rows[] = {{2, -5, 0}, {0, 200, 99}, {10, 5, 15}, {10, std::numeric_limits<int>::max(), 99}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.add);
    // Taking 1000 away brings the counter down to 0 whatever the row before left, so each row
    // begins at its own start value.
    events().AddToCounter(-1000);
    events().AddToCounter(row.start);
    events().AddToCounter(row.add);
    EXPECT_EQ(events().get_Counter(), row.expected);
  }
  events().AddToCounter(-1000);
  // An empty counter has nothing to take: the call reports false and the value stays at 0.
  EXPECT_FALSE(events().TakeCounter(true));
  EXPECT_EQ(events().get_Counter(), 0);

  // Finale A can be set again and the later value, 2, replaces the 1. With A set, the call for B
  // returns false.
  EXPECT_TRUE(events().SetFinaleA(1));
  EXPECT_TRUE(events().SetFinaleA(2));
  EXPECT_EQ(events().get_FinaleValue(), 2);
  EXPECT_FALSE(events().SetFinaleB(3));
}

TEST_F(EventManagerTest, TextEntriesSortAndCut) {
  events().AddTextEntry(u"five", 1, 5);
  events().AddTextEntry(u"one", 1, 1);
  events().AddTextEntry(u"three", 2, 3);
  events().AddTextEntry(u"", 2, 0);  // ignored
  // The second argument of AddTextEntry is the day and the third the sort order. The cut to two
  // comes after the sort: cutting first would keep five and one instead of one and three.
  const std::vector<TextVariant> entries = events().GetTextEntries(2, true, true);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].get_Key(), u"one");
  EXPECT_EQ(entries[1].get_Key(), u"three");
  EXPECT_EQ(*EventManager::GetEntryDay(&entries[1]), u"2");
  // A limit of 0 means no limit. The count of 3 also shows that the entry with the empty text was
  // not stored.
  EXPECT_EQ(events().GetTextEntries(0, false, false).size(), 3u);
}

TEST_F(EventManagerTest, DelayedActionsRunOnceEvenWhenResolvedTwice) {
  auto e = MakeEvent(u"delayed");
  e->set_Once(false);
  EventAction& later = e->AddAction(e->DelayedActions());
  later.set_Kind(EventActionKind::IncrementSessionInt);
  later.set_Target(u"runs");
  later.set_RollRange(2, 3);  // due two days after the resolution
  EventAsset* event = AddEvent(EventManager::kKeyed, e);
  profile->set_Day(5);
  event->Prepare();
  // The second resolution must not queue the event again, or its action would run twice on the due
  // day.
  events().ResolveEvent(event, 5, false, false, false);
  events().ResolveEvent(event, 5, false, false, false);
  EXPECT_EQ(events().get_DelayedEvents().size(), 1u);
  // Resolved on day 5 with a delay of 2, the action is due on day 7: day 6 runs nothing, and day 7
  // runs it once and brings the variable to 1.
  profile->set_Day(6);
  EXPECT_EQ(events().RunDelayedActions(), 0);
  profile->set_Day(7);
  EXPECT_EQ(events().RunDelayedActions(), 1);
  EXPECT_EQ(events().get_SessionVariables().Find(u"runs")->AsInt(), 1);
  profile->set_Day(8);
  events().RunDelayedActions();
  EXPECT_TRUE(events().get_DelayedEvents().empty()) << "nothing more is due";
}

class EventManagerSaveTest : public EventManagerTest {
 protected:
  // Fills every part of the block with something to carry.
  void FillState() {
    CharacterStats& walker = AddMember(u"walker");
    AddMember(u"home");
    EventAsset* a = Keyed(u"a", false, 2);
    EventAsset* b = Keyed(u"b");
    EventAsset* gone = Keyed(u"gone");
    auto delayed = MakeEvent(u"d");
    delayed->set_Once(false);
    EventAction& act = delayed->AddAction(delayed->DelayedActions());
    act.set_Kind(EventActionKind::NoEffect);
    act.set_RollRange(3, 4);
    EventAsset* d = AddEvent(EventManager::kKeyed, delayed);
    profile->set_Day(4);
    events().Schedule(gone, 6);
    events().Schedule(a, 9);
    events().Schedule(b, 7);
    // Resolving does not take an event off the schedule, so gone and b end up in both the schedule
    // and the history. Gone is resolved first and so holds history index 0, where the test of
    // dropped events looks for it.
    events().ResolveEvent(gone, 2, false, false, false);
    d->Prepare();
    events().ResolveEvent(d, 3, false, false, false);
    events().ResolveEvent(b, 3, false, false, false);
    events().AddTextEntry(u"entry", 3, 7);
    // A bool, an int, a float and a string, so that the save has to carry the type of a value
    // along with the value.
    events().get_SessionVariables().insert_or_assign(u"flag", engine::Value(true));
    events().get_SessionVariables().insert_or_assign(u"count", engine::Value(3));
    events().get_SessionVariables().insert_or_assign(u"ratio", engine::Value(0.25f));
    events().get_SessionVariables().insert_or_assign(u"name", engine::Value(u"radio"));
    events().AddLostItem(catalogue->FindByName(u"axe"));
    events().AddPendingItem(catalogue->FindByName(u"map"));
    events().AddSupplyADelta(-1.5f);
    events().AddToCounter(4);
    events().StartCountdownWith(12);
    events().set_MemberTextB(std::u16string());
    walker.SendAway(3, 3, true, true, true);
    events().SetCurrentEvent(a);
  }
  std::vector<std::uint8_t> SaveOf(const EventManager& m) {
    engine::BinaryWriter w;
    m.Save(w);
    return w.Take();
  }
  // A second journal over the same events, as a continued game has it.
  void LoadInto(EventManager& target, const std::vector<std::uint8_t>& data, bool withGone) {
    // Load finds events by id in the target's own pools, so these are filled before it runs. The
    // target gets copies, so a match after loading cannot come from sharing the source's objects.
    for (std::u16string_view id : {u"a", u"b", u"gone", u"d"}) {
      if (!withGone && id == u"gone") continue;
      const EventAsset* source = EventManager::FindInList(events().get_KeyedEvents(), id);
      target.AddEvents(EventManager::kKeyed, {std::make_shared<EventAsset>(*source)}, true);
    }
    engine::BinaryReader reader(data);
    ASSERT_TRUE(target.Load(reader));
    // Bytes left over would mean that Load and Save disagree about the layout, even though Load
    // reported success.
    EXPECT_TRUE(reader.AtEnd());
  }
};

TEST_F(EventManagerSaveTest, RoundTripIsExact) {
  FillState();
  const std::vector<std::uint8_t> saved = SaveOf(events());
  EventManager loaded;
  LoadInto(loaded, saved, true);
  // Comparing the bytes of a second save covers the saved fields without naming each one. The
  // checks after it cover what has to be found again on loading: the member in the registry and
  // the event in the pool.
  EXPECT_EQ(SaveOf(loaded), saved);
  EXPECT_EQ(loaded.get_AwayMember(), registry().FindByName(u"walker", false));
  ASSERT_NE(loaded.get_CurrentEvent(), nullptr);
  EXPECT_EQ(loaded.get_CurrentEvent()->get_Id(), u"a");
  EXPECT_TRUE(loaded.get_MemberTextB().has_value()) << "an empty member text is not none";
}

TEST_F(EventManagerSaveTest, AnEventTheAssetsNoLongerHaveIsDropped) {
  FillState();
  const std::vector<std::uint8_t> saved = SaveOf(events());
  EventManager loaded;
  LoadInto(loaded, saved, false);
  // The ids left keep the order in which they were queued, although b (day 7) is due before a (day
  // 9).
  EXPECT_EQ(loaded.GetScheduledIds(), (std::vector<std::u16string>{u"a", u"b"}));
  ASSERT_EQ(loaded.get_History().size(), 3u);
  EXPECT_EQ(loaded.get_History()[0].get_Event(), nullptr) << "the record stays, without its event";
  EXPECT_TRUE(loaded.GetHistoryOutcome(u"b"));
  // Everything after the dropped values still lines up.
  EXPECT_EQ(loaded.get_Counter(), 4);
  EXPECT_EQ(loaded.get_Countdown(), 12);
  EXPECT_EQ(loaded.get_TextEntriesList().size(), 1u);
  EXPECT_EQ(*loaded.get_SessionVariables().Find(u"ratio"), engine::Value(0.25f));
  EXPECT_EQ(*loaded.get_SessionVariables().Find(u"name"), engine::Value(u"radio"));
  EXPECT_FLOAT_EQ(loaded.get_SupplyADelta(), -1.5f);
  EXPECT_EQ(loaded.get_DelayedEvents().size(), 1u);
  EXPECT_EQ(loaded.get_DelayedEvents()[0]->GetDelayedDay(0), 3);
  EXPECT_EQ(loaded.get_AwayMember(), registry().FindByName(u"walker", false));
}

TEST_F(EventManagerSaveTest, ACutBlockFails) {
  FillState();
  const std::vector<std::uint8_t> saved = SaveOf(events());
  // The last cut is a single byte short, so even the end of the final value must be noticed. The
  // pools are empty here, but a missing event is dropped without failing the load, so the false
  // comes from the cut.
  for (std::size_t cut : {std::size_t{1}, saved.size() / 3, saved.size() - 1}) {
    SCOPED_TRACE(cut);
    std::vector<std::uint8_t> part(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(cut));
    EventManager loaded;
    engine::BinaryReader reader(part);
    EXPECT_FALSE(loaded.Load(reader));
  }
}

}  // namespace
}  // namespace shelter_test

#include <gtest/gtest.h>

#include "session_fixture.h"

namespace session_test {
namespace {

using E = SessionEvent;

// Records the page-flow events in the order they are raised.
class PageFlowTest : public SessionFixture {
 protected:
  void StartDay() {
    NewRun(FamilyKit());
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    for (E e : {E::PagesShown, E::PagesHidden, E::JournalPaused, E::ReadingStarted, E::FirstPageReached,
                E::FirstPageLeft, E::ChoicePromptShown, E::ChoicePromptHidden, E::PageSide0Shown, E::PageSide0Hidden,
                E::PageSide1Shown, E::PageSide1Hidden, E::StatusPageShown, E::StatusPageLeft, E::FinalPageShown,
                E::FinalPageLeft, E::EventPageShown, E::EventPageLeft, E::PageTurned}) {
      session->get_Event(e).AddListener([this, e] { raised.push_back(e); });
    }
  }
  // Waits out the turn gate and any page turn, then clears the record.
  void Settle() {
    ASSERT_TRUE(RunUntil([&] {
      return session->get_TurnGateOpen() && session->get_TurnsEnabled() && session->get_Presenter()->get_KeepPage();
    }));
    raised.clear();
  }
  std::vector<E> raised;
};

TEST_F(PageFlowTest, EachTurnRaisesItsEventsInOrder) {
  StartDay();
  struct Row {
    const char* name;
    int state;
    int pages;
    int page;
    bool forward;
    int stateAfter;
    int pageAfter;
    std::vector<E> events;
  };
  const Row rows[] = {
      {"title page forward starts reading", 4, 1, 0, true, 5, 0, {E::PagesShown, E::ReadingStarted}},
      {"forward from page 0 of 3", 5, 3, 0, true, 5, 1, {E::FirstPageLeft, E::PageSide0Hidden, E::PageSide1Shown, E::PageTurned}},
      {"back to page 0", 5, 3, 1, false, 5, 0,
       {E::FirstPageReached, E::PageSide1Hidden, E::PageSide0Shown, E::PageTurned}},
      {"back at page 0 does nothing", 5, 3, 0, false, 5, 0, {}},
      {"a single page goes to the status page", 5, 1, 0, true, 6, 0,
       {E::FirstPageLeft, E::PageSide0Hidden, E::StatusPageShown, E::PageTurned}},
      {"status forward without an event page", 6, 1, 0, true, 8, 0,
       {E::FinalPageShown, E::StatusPageLeft, E::PageTurned}},
      {"status back shows the page again", 6, 1, 0, false, 5, 0,
       {E::StatusPageLeft, E::FirstPageReached, E::PageSide0Shown, E::PageTurned}},
      {"final back to the status page", 8, 1, 0, false, 6, 0, {E::StatusPageShown, E::FinalPageLeft, E::PageTurned}},
      {"event page forward", 7, 1, 0, true, 8, 0, {E::FinalPageShown, E::EventPageLeft, E::PageTurned}},
      {"event page back", 7, 1, 0, false, 6, 0, {E::EventPageLeft, E::StatusPageShown, E::PageTurned}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Settle();
    JournalView& journal = *session->get_Presenter();
    // Pages turn only while the view is paused.
    if (journal.get_IsRunning()) {
      session->PauseJournal();
      Settle();
    }
    session->set_State(row.state);
    journal.set_PageCount(row.pages);
    journal.set_CurrentPage(row.page);
    journal.set_PageSide(row.page % 2);  // pages alternate between the two sides
    if (row.forward) {
      session->PageForward();
    } else {
      session->PageBack();
    }
    RunFor(0.6f);
    EXPECT_EQ(session->get_State(), row.stateAfter);
    EXPECT_EQ(journal.get_CurrentPage(), row.pageAfter);
    EXPECT_EQ(raised, row.events);
  }
}

TEST_F(PageFlowTest, ASecondTurnWithinTheGateDoesNothing) {
  StartDay();
  Settle();
  session->PauseJournal();
  Settle();
  session->set_State(SessionManager::kReading);
  session->get_Presenter()->set_PageCount(3);
  session->PageForward();
  RunFor(0.1f);
  session->PageForward();  // 0.1 s later: the gate is still closed
  RunFor(0.6f);
  EXPECT_EQ(session->get_Presenter()->get_CurrentPage(), 1);
  EXPECT_EQ(std::count(raised.begin(), raised.end(), E::PageTurned), 1);
}

TEST_F(PageFlowTest, FinalPageWaitsForTheChoice) {
  StartDay();
  ReadToFinalPage();
  Settle();
  EXPECT_TRUE(session->CanEndDay());  // no question today: the day can end
  session->PageForward();
  EXPECT_EQ(raised.front(), E::PagesHidden);
  EXPECT_TRUE(session->get_Presenter()->get_NextDayShown());
}

}  // namespace
}  // namespace session_test

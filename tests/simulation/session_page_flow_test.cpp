#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "session_fixture.h"
#include "screens/journal/journal_view.h"
#include "ui/core/df_control.h"
#include "ui/text/controls/df_rich_text_label.h"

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
  // Puts the pages in a state (the view paused, so pages may turn) and turns once.
  void Turn(int state, int pages, int page, bool forward) {
    Settle();
    JournalView& journal = *session->get_Presenter();
    if (journal.get_IsRunning()) {
      session->PauseJournal();
      Settle();
    }
    session->set_State(state);
    journal.set_PageCount(pages);
    journal.set_CurrentPage(page);
    journal.set_PageSide(page % 2);  // pages alternate between the two sides
    if (forward) {
      session->PageForward();
    } else {
      session->PageBack();
    }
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
    Turn(row.state, row.pages, row.page, row.forward);
    JournalView& journal = *session->get_Presenter();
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

// A turn that changes the page side lays a leaf over the spine: forward the right page's
// leaf lifts first, back the left one; staying on the side (the status page's way back)
// turns no leaf. The leaves are at rest and hidden once the turn's half second is over.
TEST_F(PageFlowTest, ATurnToTheOtherSideLaysALeafOverTheSpine) {
  StartDay();
  auto leaf = [](const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    return object != nullptr ? object->GetComponent<dfControl>() : nullptr;
  };
  dfControl* right = leaf("TurningLeafRight");
  dfControl* left = leaf("TurningLeafLeft");
  ASSERT_NE(right, nullptr);
  ASSERT_NE(left, nullptr);
  const float rightRest = right->get_Width();
  const struct {
    const char* name;
    int state;
    int page;
    bool forward;
    bool rightShownFirst;
    bool leftShownFirst;
  } rows[] = {
      {"forward lifts the right leaf", SessionManager::kReading, 0, true, true, false},
      {"back lifts the left leaf", SessionManager::kReading, 1, false, false, true},
      {"back from the status page turns no leaf", SessionManager::kStatusPage, 0, false, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Turn(row.state, 3, row.page, row.forward);
    RunFor(0.1f);
    EXPECT_EQ(right->get_IsVisible(), row.rightShownFirst);
    EXPECT_EQ(left->get_IsVisible(), row.leftShownFirst);
    if (row.rightShownFirst) {
      EXPECT_LT(right->get_Width(), rightRest);
    }
    if (const char* folder = std::getenv("SHELTER_SCREEN_SHOTS"); folder != nullptr && row.forward) {
      engine::Image image;
      engine::SoftwareRenderer().RenderFrame(image);
      engine::PngWriter::Write(std::string(folder) + "/page_turn_first_half.png", image);
      RunFor(0.2f);
      engine::SoftwareRenderer().RenderFrame(image);
      engine::PngWriter::Write(std::string(folder) + "/page_turn_second_half.png", image);
    }
    RunFor(0.6f);
    EXPECT_FALSE(right->get_IsVisible());
    EXPECT_FALSE(left->get_IsVisible());
    EXPECT_NEAR(right->get_Width(), rightRest, 0.5f);
  }
}

}  // namespace
}  // namespace session_test

namespace session_test {
namespace {

// Past the day's last page the reading moves on to the status and the choice: the book
// keeps the page read last, never the day's title over a blank page.
TEST_F(SessionFixture, TheLastPageReadStaysOnTheBookThroughTheStatusAndTheChoice) {
  StartFamilyDay();
  ReadToFinalPage();
  JournalView& journal = *session->get_Presenter();
  ASSERT_EQ(journal.pageLabels.size(), 2u);
  const dfRichTextLabel* last = journal.pageLabels[static_cast<std::size_t>(journal.get_PageSide())].get();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(last->get_IsVisible());
  EXPECT_FALSE(last->get_Text().empty());
  EXPECT_FLOAT_EQ(last->get_ScrollPosition().y,
                  journal.pageLabels[0]->get_Height() * static_cast<float>(journal.get_PageCount() - 1));
}

}  // namespace
}  // namespace session_test

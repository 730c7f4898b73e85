// The journal's side panel beside the pause menu and the session's next-day signal.
#include <gtest/gtest.h>

#include "../../simulation/session_fixture.h"
#include "screens/journal/journal_view.h"
#include "screens/level/pause_menu.h"
#include "simulation/ration_buttons.h"
#include "simulation/simulation_names.h"
#include "ui/controls/df_sprite.h"

namespace session_test {
namespace {

class JournalSidePanelTest : public SessionFixture {
 protected:
  // The session is looked up in the built scene instead of being started by the fixture's helper,
  // which leaves room to hand the side control to the presenter before the run reaches its first
  // ready day.
  void SetUp() override {
    SessionFixture::SetUp();
    NewRun(FamilyKit());
    BuildShelterScene();
    session = engine::Object::FindObjectOfType<SessionManager>();
    ASSERT_NE(session, nullptr);
    // The scene's pause menu, which the view follows from the session's start.
    pause = engine::Object::FindObjectOfType<PauseMenu>();
    ASSERT_NE(pause, nullptr);
    side = engine::GameObject::Create("side")->AddComponent<dfSprite>();
    session->get_Presenter()->sideControl = side;
    ASSERT_TRUE(RunToDayReady());
  }
  PauseMenu* pause = nullptr;
  dfSprite* side = nullptr;
};

TEST_F(JournalSidePanelTest, PausingHidesThePanelAndResumingBringsBackOnlyAWantedOne) {
  JournalView& journal = *session->get_Presenter();
  // The first argument is the wish to see the panel. Pausing overrides what is shown but keeps
  // that wish, and resuming reads it back.
  journal.SetSideControlVisible(true, true, false);
  ASSERT_TRUE(side->gameObject()->activeSelf());
  pause->TogglePause();
  EXPECT_FALSE(side->gameObject()->activeSelf());
  EXPECT_TRUE(journal.get_SideWanted());  // hidden, not forgotten
  pause->TogglePause();
  EXPECT_TRUE(side->gameObject()->activeSelf());

  // With the wish withdrawn, a full pause and resume must not bring the panel back.
  journal.SetSideControlVisible(false, true, false);
  pause->TogglePause();
  pause->TogglePause();
  EXPECT_FALSE(side->gameObject()->activeSelf());
}

// The argument runs opposite to the resulting flag: false hides the pages and starts the
// presentation, true shows them again and ends it. Each call raises its own event once.
TEST_F(JournalSidePanelTest, TheNextDaySignalBeginsAndEndsThePresentation) {
  JournalView& journal = *session->get_Presenter();
  int hidden = 0;
  int shown = 0;
  session->get_Event(SessionEvent::PagesHidden).AddListener([&] { ++hidden; });
  session->get_Event(SessionEvent::PagesShown).AddListener([&] { ++shown; });
  journal.NotifyNextDay(false);
  EXPECT_EQ(hidden, 1);
  EXPECT_TRUE(journal.get_NextDayShown());
  journal.NotifyNextDay(true);
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(journal.get_NextDayShown());
}

TEST_F(JournalSidePanelTest, TheBookOpensAndClosesThroughTheView) {
  int opened = 0;
  int closed = 0;
  session->get_Event(SessionEvent::BookOpened).AddListener([&] { ++opened; });
  session->get_Event(SessionEvent::BookClosed).AddListener([&] { ++closed; });
  // One call each way must raise exactly one event, so a count of 2 would mean that both
  // directions share a signal or that it is raised twice.
  session->get_Presenter()->RaiseOpenedOrClosed(true);
  session->get_Presenter()->RaiseOpenedOrClosed(false);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(JournalSidePanelTest, TheSceneFollowsTheDaysChoicesRationsAndPauseLink) {
  // Pausing is allowed exactly while the pages take turns.
  EXPECT_TRUE(pause->get_CanPause());
  // Turns are switched back on afterwards so that the choices and rations below run in the normal
  // state of a day.
  session->SetTurnsEnabled(false);
  EXPECT_FALSE(pause->get_CanPause());
  session->SetTurnsEnabled(true);

  engine::GameObject* one = JournalView::FindChildControl(JournalView::kChoiceControlName1, nullptr);
  engine::GameObject* two = JournalView::FindChildControl(JournalView::kChoiceControlName2, nullptr);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  struct Row {
    int option;
    float first;
    float second;
  };
  // The two options exclude each other. Row 2 runs on the state left by row 1, so it also proves
  // that choosing the second option dims the first one again.
  for (const Row row : {Row{1, 1.0f, JournalView::kUnselectedOpacity}, Row{2, JournalView::kUnselectedOpacity, 1.0f}}) {
    SCOPED_TRACE(row.option);
    row.option == 1 ? session->ChooseOption1() : session->ChooseOption2();
    EXPECT_NEAR(one->GetComponent<dfControl>()->get_Opacity(), row.first, 1.0f / 255);
    EXPECT_NEAR(two->GetComponent<dfControl>()->get_Opacity(), row.second, 1.0f / 255);
  }

  // A ration given shows on its button; taken back, the button dims again.
  RationButtons* ted = nullptr;
  // The scene has a set of ration buttons for each of several characters, so the right one is
  // found by the name it is bound to, not by its place in the list.
  for (RationButtons* slot : engine::Object::FindObjectsOfType<RationButtons>()) {
    if (slot->get_BoundName() == sim_names::kCharacterName1) ted = slot;
  }
  ASSERT_NE(ted, nullptr);
  ASSERT_NE(ted->rationAControl.get(), nullptr);
  // The same call gives and takes back the ration. It must succeed the first time, or the opacity
  // checks after it would say nothing about a given ration.
  ASSERT_TRUE(ted->ToggleRationA());
  EXPECT_NEAR(ted->rationAControl->get_Opacity(), CharacterBoundBehaviour::kActiveOpacity, 1.0f / 255);
  EXPECT_TRUE(ted->rationAControl->get_IsVisible());
  ted->ToggleRationA();
  EXPECT_NEAR(ted->rationAControl->get_Opacity(), CharacterBoundBehaviour::kInactiveOpacity, 1.0f / 255);
}

}  // namespace
}  // namespace session_test

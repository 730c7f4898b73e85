// The journal's side panel beside the pause menu and the session's next-day signal.
#include <gtest/gtest.h>

#include "../../simulation/session_fixture.h"
#include "screens/journal/journal_view.h"
#include "screens/level/pause_menu.h"
#include "ui/controls/df_sprite.h"

namespace session_test {
namespace {

class JournalSidePanelTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    // The level's pause menu exists before the session starts and wires the view.
    pause = engine::GameObject::Create("pause")->AddComponent<PauseMenu>();
    NewRun(FamilyKit());
    BuildShelterScene();
    session = engine::Object::FindObjectOfType<SessionManager>();
    ASSERT_NE(session, nullptr);
    side = engine::GameObject::Create("side")->AddComponent<dfSprite>();
    session->get_Presenter()->sideControl = side;
    ASSERT_TRUE(RunToDayReady());
  }
  PauseMenu* pause = nullptr;
  dfSprite* side = nullptr;
};

TEST_F(JournalSidePanelTest, PausingHidesThePanelAndResumingBringsBackOnlyAWantedOne) {
  JournalView& journal = *session->get_Presenter();
  journal.SetSideControlVisible(true, true, false);
  ASSERT_TRUE(side->gameObject()->activeSelf());
  pause->TogglePause();
  EXPECT_FALSE(side->gameObject()->activeSelf());
  EXPECT_TRUE(journal.get_SideWanted());  // hidden, not forgotten
  pause->TogglePause();
  EXPECT_TRUE(side->gameObject()->activeSelf());

  journal.SetSideControlVisible(false, true, false);
  pause->TogglePause();
  pause->TogglePause();
  EXPECT_FALSE(side->gameObject()->activeSelf());
}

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
  session->get_Presenter()->RaiseOpenedOrClosed(true);
  session->get_Presenter()->RaiseOpenedOrClosed(false);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace session_test

#include "screens/journal/journal_book_view.h"

#include <gtest/gtest.h>

#include "../../simulation/session_fixture.h"
#include "engine/screen.h"
#include "ui/controls/df_sprite.h"
#include "ui/controls/gestures/df_flick_gesture.h"
#include "ui/controls/gestures/df_pan_gesture.h"
#include "ui/controls/gestures/df_resize_gesture.h"

namespace session_test {
namespace {

class JournalBookViewTest : public SessionFixture {
 protected:
  void StartReading() {
    NewRun(FamilyKit());
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
    // The scene's data arrives before the book wakes.
    // A control is placed relative to its parent.
    auto* parent = engine::GameObject::Create("journal")->AddComponent<dfSprite>();
    parent->set_Size({1920, 1080});
    auto* object = engine::GameObject::Create("book", parent->transform());
    object->SetActive(false);
    book = object->AddComponent<dfSprite>();
    book->set_Size({800, 600});
    object->AddComponent<dfPanGesture>();
    flick = object->AddComponent<dfFlickGesture>();
    resize = object->AddComponent<dfResizeGesture>();
    view = object->AddComponent<JournalBookView>();
    view->session = session;
    object->SetActive(true);
    Step();
  }
  // Turns may start only with the turn gate open and the journal paused.
  void ReadyToTurn() {
    ASSERT_TRUE(RunUntil([&] {
      return session->get_TurnGateOpen() && session->get_TurnsEnabled() && session->get_Presenter()->get_KeepPage();
    }));
    if (session->get_Presenter()->get_IsRunning()) {
      session->PauseJournal();
      ASSERT_TRUE(RunUntil([&] { return session->get_TurnGateOpen() && !session->get_Presenter()->get_Busy(); }));
    }
    session->set_State(SessionManager::kReading);
    session->get_Presenter()->set_PageCount(3);
    session->get_Presenter()->set_CurrentPage(1);
    session->get_Presenter()->set_PageSide(1);
  }

  dfSprite* book = nullptr;
  dfFlickGesture* flick = nullptr;
  dfResizeGesture* resize = nullptr;
  JournalBookView* view = nullptr;
};

TEST_F(JournalBookViewTest, AFlickBeyondTheThresholdTurnsRightBackAndLeftForward) {
  StartReading();
  // Travel in world units is pixels times the book's pixel size; a threshold made of the
  // same product makes the boundary exact.
  const float pixels = 2000.0f;
  view->flickThreshold = pixels * book->PixelsToUnits();
  struct Row {
    const char* name;
    float travel;
    int pageAfter;
  };
  const Row rows[] = {
      {"to the right past the threshold turns back", pixels * 1.5f, 0},
      {"to the left past the threshold turns forward", -pixels * 1.5f, 2},
      {"exactly the threshold to the right does nothing", pixels, 1},
      {"exactly the threshold to the left does nothing", -pixels, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ReadyToTurn();
    flick->set_StartPosition({1000, 300});
    flick->set_CurrentPosition({1000 + row.travel, 300});
    view->OnFlick(flick);
    RunFor(0.6f);
    EXPECT_EQ(session->get_Presenter()->get_CurrentPage(), row.pageAfter);
  }
  // With page drag off, a flick is ignored.
  ReadyToTurn();
  view->DisablePageDrag();
  flick->set_CurrentPosition({1000 + pixels * 1.5f, 300});
  view->OnFlick(flick);
  RunFor(0.6f);
  EXPECT_EQ(session->get_Presenter()->get_CurrentPage(), 1);
}

TEST_F(JournalBookViewTest, ZoomStaysWithinItsBoundsAndAPutAwayAndReturnRestoreTheUsersScale) {
  StartReading();
  const auto scale = [&] { return book->transform()->localScale().x; };
  view->ZoomBy(100000.0f);
  EXPECT_FLOAT_EQ(scale(), 2.0f);
  view->ZoomBy(-100000.0f);
  EXPECT_FLOAT_EQ(scale(), 0.5f);
  // A resize zooms by five times its size change: 0.5 x (400 + 5 x 40) / 400 = 0.75.
  resize->set_SizeDelta(40.0f);
  view->OnResize(resize);
  EXPECT_FLOAT_EQ(scale(), 0.75f);

  // The side panel opening slides the book aside at scale 1; closing brings the 0.75 back.
  session->get_Event(SessionEvent::JournalResumed).Invoke();
  EXPECT_TRUE(view->get_PutAway());
  EXPECT_FALSE(view->get_PageDragEnabled());
  EXPECT_FALSE(view->enabled());
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  EXPECT_FLOAT_EQ(book->get_RelativePosition().x, JournalBookView::kPutAwayLeftX);
  session->get_Event(SessionEvent::JournalPaused).Invoke();
  EXPECT_FALSE(view->get_PutAway());
  EXPECT_TRUE(view->enabled());
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(scale(), 0.75f);
  EXPECT_FLOAT_EQ(book->get_RelativePosition().x, JournalBookView::kReturnX);
  EXPECT_TRUE(view->get_PageDragEnabled());
}

TEST_F(JournalBookViewTest, APanThatFitsTheScreenSpringsBackAndATallBookIsBounded) {
  StartReading();
  engine::Screen::SetResolution(1920, 1080);
  auto* panelObject = engine::GameObject::Create("panel");
  auto* panel = panelObject->AddComponent<dfSprite>();
  view->panel = panel;
  // Height factor -200 (a 4:3 screen): there is always room, and the book springs to y 0.
  view->heightFactor = -200.0f;
  panel->set_Size({100, 1000});
  book->set_RelativePosition({0, 50, 0});
  view->ApplyPan({0, 300});
  EXPECT_LT(book->get_RelativePosition().y, 50.0f);
  EXPECT_GE(book->get_RelativePosition().y, 0.0f);
  // Half a screen down, where a put-away leaves it, the book is back within seconds.
  book->set_RelativePosition({0, 540, 0});
  RunFor(5.0f);
  EXPECT_NEAR(book->get_RelativePosition().y, 0.0f, 1.0f);
  // Factor 1 and a panel three screens tall: room is 1080 - 3240 and the pan is kept
  // within half of what does not fit.
  view->heightFactor = 1.0f;
  panel->set_Size({100, 3240});
  book->set_RelativePosition({0, 0, 0});
  view->ApplyPan({0, 5000});
  EXPECT_FLOAT_EQ(book->get_RelativePosition().y, 1080.0f);
  view->ApplyPan({0, -5000});
  EXPECT_FLOAT_EQ(book->get_RelativePosition().y, -1080.0f);
  engine::Screen::SetResolution(1024, 768);
}

}  // namespace
}  // namespace session_test

/*
 * Checks how TouchExamineHandler turns a tap into effects. OnTap either runs the single-tap effect
 * at once or, in double-tap mode, waits out a window for a second tap. Two fingers block
 * activation, and hidden controls hand the tap on to linked handlers. The tests tell the outcomes
 * apart by the run counts of two effects, and the waiting depends on stepping the player.
 */
#include "screens/journal/touch_examine_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "support/scripted_input.h"
#include "engine/player.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "ui/controls/df_sprite.h"

namespace {

class TouchExamineHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handler = Make("object");
  }

  // A handler with one effect for single taps and one for double taps.
  TouchExamineHandler* Make(const char* name) {
    auto* h = engine::GameObject::Create(name)->AddComponent<TouchExamineHandler>();
    h->textKey = engine::ToUtf16(name);
    EventEffect single;
    EventEffect twice;
    // An effect starts out answering single taps. Clearing this flag makes the second one answer
    // double taps, and Singles and Doubles rely on this order in the list.
    twice._onPrimary = false;
    h->effects = {single, twice};
    return h;
  }
  int Singles(const TouchExamineHandler* h) const { return h->effects[0].get_RunCount(); }
  int Doubles(const TouchExamineHandler* h) const { return h->effects[1].get_RunCount(); }
  // Steps whole frames until the real-time clock has passed the target, so the wait can run
  // slightly over but never short.
  void RunMs(float ms) {
    const float until = engine::Time::realtimeSinceStartup() + ms / 1000.0f;
    while (engine::Time::realtimeSinceStartup() < until) player.Step();
  }

  engine::Player player;
  // Built from the player, so it has to be declared after it: members are initialized in order of
  // declaration.
  test_support::ScriptedInput script{player};
  TouchExamineHandler* handler = nullptr;
};

TEST_F(TouchExamineHandlerTest, TellsASingleTapFromADoubleTapByTheWindow) {
  handler->OnTap();
  EXPECT_EQ(Singles(handler), 1);  // without the double-tap mode a tap is taken at once
  EXPECT_EQ(handler->get_NameText(), u"object");

  handler->doubleTapMode = true;
  handler->OnTap();
  // No effect after 300 ms and one after 450 ms puts the end of the window between the two.
  RunMs(300);
  EXPECT_EQ(Singles(handler), 1);  // still waiting
  RunMs(150);
  EXPECT_EQ(Singles(handler), 2);  // the window ran out: a single tap
  EXPECT_EQ(Doubles(handler), 0);

  handler->OnTap();
  RunMs(300);
  handler->OnTap();
  player.Step();
  EXPECT_EQ(Doubles(handler), 1);
  // Waits past the window again, to show that the first tap does not also count as a single one
  // later.
  RunMs(500);
  EXPECT_EQ(Singles(handler), 2);  // the double tap took the window
}

TEST_F(TouchExamineHandlerTest, TwoFingersNeverActivate) {
  script->BeginTouch(1, {10, 10});
  script->BeginTouch(2, {50, 50});
  player.Step();
  // Makes sure both scripted touches have arrived; without them the zero below would prove
  // nothing.
  ASSERT_EQ(engine::Input::touchCount(), 2);
  handler->OnTap();
  // Calling Activate directly shows that it refuses two fingers as well, and not just OnTap.
  handler->Activate(true, 0, 0);
  EXPECT_EQ(Singles(handler), 0);
}

TEST_F(TouchExamineHandlerTest, HiddenControlsPassTheTapToLinkedHandlers) {
  auto* control = engine::GameObject::Create("page")->AddComponent<dfSprite>();
  control->Hide();
  handler->controls = {control};
  TouchExamineHandler* other = Make("other");
  handler->linked = {other};
  handler->OnTap();
  EXPECT_EQ(Singles(handler), 0);
  EXPECT_EQ(Singles(other), 1);
  // Shown, the control makes the first handler take the tap; always-active ignores it.
  control->Show();
  handler->OnTap();
  EXPECT_EQ(Singles(handler), 1);
  control->Hide();
  handler->alwaysActive = true;
  handler->OnTap();
  EXPECT_EQ(Singles(handler), 2);
}

TEST_F(TouchExamineHandlerTest, VisibilityFollowsTheControlsAndASubControlsTooltipNamesTheTap) {
  handler->RefreshVisibility();
  EXPECT_TRUE(handler->gameObject()->activeSelf());  // no controls: always there
  auto* control = engine::GameObject::Create("page")->AddComponent<dfSprite>();
  auto* sub = engine::GameObject::Create("item")->AddComponent<dfSprite>();
  sub->set_Tooltip(u"a radio");
  handler->controls = {control};
  handler->subControls = {{sub}};
  handler->useSubControls = true;
  // With the handler's own key empty, the name has to come from the tooltip of the visible
  // sub-control.
  handler->textKey.clear();
  handler->OnTap();
  EXPECT_EQ(handler->get_NameText(), u"a radio");
  control->Hide();
  handler->RefreshVisibility();
  EXPECT_FALSE(handler->gameObject()->activeSelf());
}

}  // namespace

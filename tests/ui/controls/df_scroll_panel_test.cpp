// The scroll panel: clamped, rounded scrolling that moves the children, the flow layout,
// the scrollbars kept in step, and its input (drag, touch, wheel, keys) with momentum.
#include "ui/controls/df_scroll_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/key_code.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using uitest::QuadControl;
using uitest::UiScene;

// A 100 x 200 panel that has already run its first frame, with a log of the scroll positions it
// announces. Tests that need something done before that frame must build a scene of their own.
class dfScrollPanelTest : public testing::Test {
 protected:
  void SetUp() override {
    panel = scene.Add<dfScrollPanel>(0, 0, 100, 200);
    panel->ScrollPositionChanged.AddListener([this](dfControl*, Vector2 p) { notices.push_back(p); });
    scene.Frame();
    // Drops whatever was announced during set-up, so that a test counts only its own notices.
    notices.clear();
  }
  QuadControl* Child(float x, float y, float w, float h) {
    return scene.Add<QuadControl>(x, y, w, h, panel->transform(), "child");
  }
  // Position and MoveDelta are set independently: the handler compares the first with the point of
  // the press and scrolls by the second. A test can therefore cross the drag threshold by a hair
  // and still scroll by a round number.
  dfMouseEventArgs Pointer(Vector2 position, Vector2 moveDelta = {}) {
    dfMouseEventArgs args(panel, dfMouseButtons::Left, 0, engine::Ray(), position, 0.0f);
    args.MoveDelta = moveDelta;
    return args;
  }

  UiScene scene;
  dfScrollPanel* panel = nullptr;
  std::vector<Vector2> notices;
};

TEST_F(dfScrollPanelTest, ScrollingClampsRoundsAndMovesTheChildren) {
  // Without children every position clamps to (0, 0), yet each assignment is announced.
  panel->set_ScrollPosition(Vector2(30.0f, 40.0f));
  EXPECT_EQ(panel->get_ScrollPosition(), Vector2(0.0f, 0.0f));
  EXPECT_EQ(notices.size(), 1u);

  // 500 pixels of content in a view of 200 leave 300 to scroll, so 900 clamps to 300. The child is
  // just as wide as the view, so an x of 50 clamps to 0.
  QuadControl* tall = Child(0, 0, 100, 500);
  const struct {
    Vector2 assigned, expected;
  } rows[] = {{{0, 120.4f}, {0, 120}}, {{0, 120.6f}, {0, 121}}, {{50, 900}, {0, 300}}, {{0, -5}, {0, 0}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.assigned.y);
    panel->set_ScrollPosition(row.assigned);
    EXPECT_EQ(panel->get_ScrollPosition(), row.expected);
    // Scrolling moves the child itself, by the rounded position and in the opposite direction.
    EXPECT_EQ(tall->get_RelativePosition(), Vector3(0.0f, -row.expected.y, 0.0f));
  }
  panel->ScrollToBottom();
  EXPECT_EQ(panel->get_ScrollPosition(), Vector2(0.0f, 300.0f));
  panel->ScrollToTop();
  EXPECT_EQ(panel->get_ScrollPosition(), Vector2(0.0f, 0.0f));
}

// A child exactly reaching the edge starts a new row: 80 + 40 and 50 + 50 reach 100.
TEST_F(dfScrollPanelTest, AWrappingFlowStartsANewRowAtTheEdge) {
  const struct {
    float width;
    std::vector<Vector3> places;
  } rows[] = {{40, {{0, 0, 0}, {40, 0, 0}, {0, 20, 0}}}, {50, {{0, 0, 0}, {0, 20, 0}, {0, 40, 0}}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.width);
    panel->ClearChildren();
    scene.Frame();
    panel->set_WrapFlow(true);
    std::vector<QuadControl*> children;
    for (int i = 0; i < 3; ++i) children.push_back(Child(0, 0, row.width, 20));
    // Switching the layout on places the children at once; no frame runs before the positions are
    // checked.
    panel->set_AutoLayout(true);
    for (std::size_t i = 0; i < children.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(children[i]->get_RelativePosition(), row.places[i]);
    }
    // Switched off again so that the next row's switch-on is a real change and lays out its new
    // children.
    panel->set_AutoLayout(false);
  }
}

TEST_F(dfScrollPanelTest, PaddingsAreNormalisedAndReanchorTheContent) {
  QuadControl* child = Child(30, 40, 50, 300);
  // The negative right padding is raised to 0, while the other sides are kept.
  panel->set_ContentPadding(engine::RectOffset(5, -3, 7, 2));
  EXPECT_EQ(panel->get_ContentPadding(), engine::RectOffset(5, 0, 7, 2));
  // The top-left-most child lands on the padding corner.
  EXPECT_EQ(child->get_RelativePosition(), Vector3(5.0f, 7.0f, 0.0f));
  // The view is 200 - 9 high; the content is the child's 300 pixels.
  panel->ScrollToBottom();
  // The bottom padding narrows the view but is not added to the content, so the furthest position
  // is 109.
  EXPECT_EQ(panel->get_ScrollPosition().y, 300.0f - 191.0f);
}

TEST_F(dfScrollPanelTest, OnlyScrollbarsSetByTheFirstLateUpdateDriveThePanel) {
  Child(0, 0, 100, 500);
  const struct {
    bool beforeFirstFrame;
    float expectedY;
  } rows[] = {{true, 60}, {false, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.beforeFirstFrame);
    // The fixture's panel is past its first frame, so each row needs a fresh scene to choose
    // whether the bar is set before or after it.
    UiScene world;
    dfScrollPanel* own = world.Add<dfScrollPanel>(0, 0, 100, 200);
    world.Add<QuadControl>(0, 0, 100, 500, own->transform(), "child");
    dfScrollbar* bar = world.Add<dfScrollbar>(0, 0, 10, 200);
    if (row.beforeFirstFrame) own->set_VertScrollbar(bar);
    world.Frame();
    if (!row.beforeFirstFrame) own->set_VertScrollbar(bar);
    // Either way the bar follows the panel.
    own->set_ScrollPosition(Vector2(0.0f, 20.0f));
    EXPECT_EQ(bar->get_Value(), 20.0f);
    // The bar's maximum is the full height of the content, not the 300 pixels that can be
    // scrolled.
    EXPECT_EQ(bar->get_MaxValue(), 500.0f);
    // Back to zero first, so that a final position of 0 means the bar's 60 was ignored and not
    // that an older position remained.
    own->set_ScrollPosition(Vector2(0.0f, 0.0f));
    bar->set_Value(60.0f);
    EXPECT_EQ(own->get_ScrollPosition().y, row.expectedY);
  }
}

TEST_F(dfScrollPanelTest, ADragScrollsOnlyPastFivePixels) {
  Child(0, 0, 100, 500);
  const struct {
    // Distance of the pointer from the press, in pixels. Exactly 5 is still not a drag.
    float distance;
    bool scrolls;
  } rows[] = {{5.0f, false}, {5.01f, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.distance);
    // Starting in the middle of the range keeps the clamping at either end out of the result.
    panel->set_ScrollPosition(Vector2(0.0f, 100.0f));
    dfMouseEventArgs down = Pointer(Vector2(50.0f, 150.0f));
    panel->OnMouseDown(&down);
    // The finger moves up 20 pixels: the content follows it, scrolling down.
    dfMouseEventArgs move = Pointer(Vector2(50.0f, 150.0f + row.distance), Vector2(0.0f, 20.0f));
    panel->OnMouseMove(&move);
    EXPECT_EQ(panel->get_ScrollPosition().y, row.scrolls ? 120.0f : 100.0f);
    EXPECT_EQ(move.Used, row.scrolls);
    // The release ends the press. Without it the last part of the test, which needs an unpressed
    // panel, would still be dragging.
    dfMouseEventArgs up = Pointer(Vector2());
    panel->OnMouseUp(&up);
  }
  // Without a press only touches drag the content.
  panel->set_ScrollPosition(Vector2(0.0f, 100.0f));
  dfMouseEventArgs mouse = Pointer(Vector2(50.0f, 190.0f), Vector2(0.0f, 20.0f));
  panel->OnMouseMove(&mouse);
  EXPECT_EQ(panel->get_ScrollPosition().y, 100.0f);
  // The touch has the same position and the same delta as the mouse move just before, so only the
  // kind of event explains the different result.
  dfTouchEventArgs touch(panel, dfTouchInfo(0, Vector2(50.0f, 190.0f), Vector2(), 0.0f, 0, 1), engine::Ray());
  touch.MoveDelta = Vector2(0.0f, 20.0f);
  panel->OnMouseMove(&touch);
  EXPECT_EQ(panel->get_ScrollPosition().y, 120.0f);
}

TEST_F(dfScrollPanelTest, MomentumAveragesTheMovesAndDecaysAfterTheRelease) {
  // This leaves 1800 pixels to scroll, so the end of the content does not cut the first moves
  // short.
  Child(0, 0, 100, 2000);
  panel->set_UseScrollMomentum(true);
  dfMouseEventArgs down = Pointer(Vector2(50.0f, 100.0f));
  panel->OnMouseDown(&down);
  for (float step : {10.0f, 20.0f}) {
    // The pointer stands 50 pixels from the press, so both moves count as drags and scroll 10 + 20
    // = 30 pixels.
    dfMouseEventArgs move = Pointer(Vector2(50.0f, 150.0f), Vector2(0.0f, step));
    panel->OnMouseMove(&move);
  }
  // Each move is averaged with the momentum so far: (0 + 10) / 2 = 5, then (5 + 20) / 2 = 12.5.
  EXPECT_EQ(panel->get_Momentum(), Vector2(0.0f, 12.5f));
  // Held down, the momentum waits.
  scene.Frame();
  EXPECT_EQ(panel->get_ScrollPosition().y, 30.0f);
  dfMouseEventArgs up = Pointer(Vector2());
  panel->OnMouseUp(&up);
  scene.Frame();
  EXPECT_EQ(panel->get_ScrollPosition().y, 42.0f);  // 30 + 12.5, the half rounded to even
  EXPECT_LT(panel->get_Momentum().y, 12.5f);
  // Enough frames for the momentum to die away; one more frame must then leave the position
  // exactly where it is.
  for (int i = 0; i < 200; ++i) scene.Frame();
  const float settled = panel->get_ScrollPosition().y;
  scene.Frame();
  EXPECT_EQ(panel->get_ScrollPosition().y, settled);
}

TEST_F(dfScrollPanelTest, WheelAndKeysScrollByTheirSteps) {
  // Larger than the panel both ways, so neither axis is held at zero by clamping.
  Child(0, 0, 500, 500);
  panel->set_WheelAxis(dfScrollPanel::LayoutDirection::Vertical);
  panel->set_ScrollPosition(Vector2(50.0f, 50.0f));
  dfMouseEventArgs wheel(panel, dfMouseButtons::None, 0, engine::Ray(), Vector2(), 1.0f);
  panel->OnMouseWheel(&wheel);
  // One positive notch scrolls up by 10 pixels, and only along the wheel axis.
  EXPECT_EQ(panel->get_ScrollPosition(), Vector2(50.0f, 40.0f));
  // The wheel leaves momentum behind as well. No frame runs in this test, so it cannot disturb the
  // key steps below.
  EXPECT_EQ(panel->get_Momentum(), Vector2(0.0f, -10.0f));
  EXPECT_TRUE(wheel.Used);

  // Keys do nothing until keyboard scrolling is on.
  dfKeyEventArgs off(panel, static_cast<int>(engine::KeyCode::DownArrow), false, false, false);
  panel->OnKeyDown(&off);
  EXPECT_FALSE(off.Used);
  panel->set_KeyboardScrolling(true);
  // The rows form a chain: each expected position is one pixel from the one before, starting at
  // the (50, 40) left by the wheel.
  const struct {
    engine::KeyCode key;
    Vector2 expected;
  } rows[] = {{engine::KeyCode::DownArrow, {50, 41}},
              {engine::KeyCode::UpArrow, {50, 40}},
              {engine::KeyCode::RightArrow, {51, 40}},
              {engine::KeyCode::LeftArrow, {50, 40}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.key));
    dfKeyEventArgs key(panel, static_cast<int>(row.key), false, false, false);
    panel->OnKeyDown(&key);
    EXPECT_EQ(panel->get_ScrollPosition(), row.expected);
    EXPECT_TRUE(key.Used);
  }
}

TEST_F(dfScrollPanelTest, AFocusedChildIsScrolledIntoView) {
  QuadControl* near = Child(0, 0, 100, 50);
  QuadControl* far = Child(0, 400, 100, 50);
  panel->set_UseScrollMomentum(true);
  dfFocusEventArgs focusNear(near);
  // The child already lies wholly in view, so nothing scrolls.
  panel->OnGotFocus(&focusNear);
  EXPECT_EQ(panel->get_ScrollPosition(), Vector2(0.0f, 0.0f));
  dfFocusEventArgs focusFar(far);
  panel->OnGotFocus(&focusFar);
  // Scrolls just far enough to show the child's lower edge: 400 + 50 - 200 = 250. The position is
  // reached at once, without a frame, although momentum is on.
  EXPECT_EQ(panel->get_ScrollPosition(), Vector2(0.0f, 250.0f));
  panel->BringIntoView(near);
  // This child lies above the view, so its top edge is brought to the top of the panel.
  EXPECT_EQ(panel->get_ScrollPosition(), Vector2(0.0f, 0.0f));
}

TEST_F(dfScrollPanelTest, SizeToContentAndCenterChildren) {
  Child(10, 20, 30, 40);
  Child(50, 0, 20, 30);
  // Turning the reset off re-anchors the content once: the children move by (-10, 0).
  panel->set_AutoReset(false);
  panel->SizeToContent();
  // The children cover x from 10 to 70 and y from 0 to 60. Once moved to the left edge they need
  // exactly 60 x 60.
  EXPECT_EQ(panel->get_Size(), Vector2(60.0f, 60.0f));
  // Makes room around the content; at its fitted size there would be nothing to centre.
  panel->set_Size(Vector2(100.0f, 100.0f));
  panel->CenterChildren();
  // The children span 60 x 60: 20 pixels of space on each side.
  EXPECT_EQ(panel->get_Controls()[0]->get_RelativePosition(), Vector3(20.0f, 40.0f, 0.0f));
}

TEST_F(dfScrollPanelTest, VirtualTilesNeedTheSwitch) {
  QuadControl* prototype = Child(0, 0, 10, 10);
  panel->set_VirtualScrolling(true);
  panel->set_VirtualTileTemplate(prototype);
  EXPECT_EQ(panel->get_VirtualTileTemplate(), prototype);
  panel->set_VirtualScrolling(false);
  // Switching off hides the template from the getter, and the check after switching on again shows
  // that it was forgotten, so it has to be set anew.
  EXPECT_EQ(panel->get_VirtualTileTemplate(), nullptr);
  panel->set_VirtualScrolling(true);
  EXPECT_EQ(panel->get_VirtualTileTemplate(), nullptr);
  // Serving as a template does not make the control itself a virtual tile.
  EXPECT_FALSE(dfScrollPanel::IsVirtualTile(prototype));
}

}  // namespace

/*
 * Drives drag and resize handles by calling their mouse handlers directly, then checks the place,
 * size and order of the windows they sit in. A gesture is a press, some moves and a release on one
 * handle. The press has to come first, because the expected results are measured from the pressed
 * point. The fixture turns GUI pixels into a screen position and a camera ray, so gestures can be
 * written in the same pixels as the window rectangles.
 */
#include "ui/controls/controls/df_drag_handle.h"
#include "ui/controls/controls/df_resize_handle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using uitest::QuadControl;

class HandlesTest : public testing::Test {
 protected:
  // Mouse arguments whose ray goes through a GUI pixel.
  dfMouseEventArgs At(dfControl* source, float x, float y, dfMouseButtons buttons = dfMouseButtons::Left) {
    const Vector2 screen = scene.ScreenOf(x, y);
    dfMouseEventArgs args(source);
    args.Buttons = buttons;
    args.Position = screen;
    args.Ray = scene.camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
    return args;
  }
  static Vector2 Place(dfControl* c) {
    const Vector3 p = c->get_RelativePosition();
    return Vector2(p.x, p.y);
  }
  // The tolerance absorbs float noise: 29.9996 counts as whole, 29.99 does not.
  static bool Whole(float v) { return std::abs(v - std::round(v)) < 1e-3f; }

  uitest::UiScene scene;
};

// A handle created with size zero picks its size and place from its parent and drops the requested
// (5, 5). In a 320 x 200 window the drag handle becomes a strip 320 wide and 30 high, and the
// resize handle a square of 25 in the corner at 320 - 25 = 295 and 200 - 25 = 175. The handle that
// has a size keeps its place at (7, 8). Handles outside a window fall back to fixed sizes.
TEST_F(HandlesTest, HandlesWithoutASizeTakeTheirDefaultPlace) {
  QuadControl* window = scene.Add(20, 20, 320, 200);
  auto* drag = scene.Add<dfDragHandle>(5, 5, 0, 0, window->transform());
  auto* resize = scene.Add<dfResizeHandle>(5, 5, 0, 0, window->transform());
  auto* sized = scene.Add<dfResizeHandle>(7, 8, 10, 10, window->transform());
  auto* lonelyDrag = scene.Add<dfDragHandle>(0, 0, 0, 0);
  auto* lonelyResize = scene.Add<dfResizeHandle>(0, 0, 0, 0);
  scene.Frame();
  EXPECT_EQ(drag->get_Size(), Vector2(320, 30));
  EXPECT_EQ(Place(drag), Vector2(0, 0));
  EXPECT_EQ(static_cast<int>(drag->get_Anchor()), 13);
  EXPECT_EQ(resize->get_Size(), Vector2(25, 25));
  EXPECT_NEAR(Place(resize).x, 295.0f, 1e-3f);
  EXPECT_NEAR(Place(resize).y, 175.0f, 1e-3f);
  EXPECT_EQ(static_cast<int>(resize->get_Anchor()), 10);
  EXPECT_NEAR(Place(sized).x, 7.0f, 1e-3f);
  EXPECT_EQ(lonelyDrag->get_Size(), Vector2(200, 25));
  EXPECT_EQ(lonelyResize->get_Size(), Vector2(25, 25));
}

// The steps share one window and one press at (50, 30), so their order matters and offsets count
// from the press, not from the previous step. Moving to (60.3, 35.2) is 10.3 right and 5.2 down,
// which becomes 10 and 5 and takes the window from (20, 20) to (30, 25). A move with the right
// button leaves the window alone but is still marked used.
TEST_F(HandlesTest, ADragHandleMovesItsParentByWholePixelsWithTheLeftButtonOnly) {
  QuadControl* window = scene.Add(20, 20, 200, 100);
  auto* handle = scene.Add<dfDragHandle>(0, 0, 200, 30, window->transform());
  scene.Frame();
  dfMouseEventArgs down = At(handle, 50, 30);
  handle->OnMouseDown(&down);
  EXPECT_TRUE(down.Used);
  const struct {
    const char* name;
    float x, y;
    dfMouseButtons buttons;
    Vector2 expected;
  } steps[] = {
      {"right button only", 90, 60, dfMouseButtons::Right, {20, 20}},
      {"less than half a pixel", 50.3f, 30.2f, dfMouseButtons::Left, {20, 20}},
      {"ten right, five down", 60.3f, 35.2f, dfMouseButtons::Left, {30, 25}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    dfMouseEventArgs move = At(handle, step.x, step.y, step.buttons);
    handle->OnMouseMove(&move);
    EXPECT_TRUE(move.Used);
    scene.Frame();  // the window notices its moved transform in its update
    EXPECT_NEAR(Place(window).x, step.expected.x, 1e-3f);
    EXPECT_NEAR(Place(window).y, step.expected.y, 1e-3f);
  }
  dfMouseEventArgs up = At(handle, 60, 35);
  handle->OnMouseUp(&up);
  EXPECT_TRUE(Whole(Place(window).x) && Whole(Place(window).y));
}

// The press alone has to raise two levels: the inner window above its sibling, and the outer
// window above the other top-level one. Both rivals are added after the window they compete with.
TEST_F(HandlesTest, ADragHandleBringsItsWindowsToTheFront) {
  QuadControl* outer = scene.Add(0, 0, 300, 300);
  QuadControl* other = scene.Add(0, 0, 300, 300);
  QuadControl* inner = scene.Add(10, 10, 100, 100, outer->transform());
  QuadControl* sibling = scene.Add(10, 10, 100, 100, outer->transform());
  auto* handle = scene.Add<dfDragHandle>(0, 0, 100, 20, inner->transform());
  scene.Frame();
  dfMouseEventArgs down = At(handle, 20, 20);
  handle->OnMouseDown(&down);
  EXPECT_GT(outer->get_ZOrder(), other->get_ZOrder());
  EXPECT_GT(inner->get_ZOrder(), sibling->get_ZOrder());
}

// Offsets count from the press at (200, 140). Moving to (220, 150) adds 20 and 10 to 120 x 100,
// giving 140 x 110. For the left and top edges the opposite edge is the fixed one, so place and
// size change together: with the top pulled to 0 the height stops at 120, and since the bottom
// stays at 150 the window's top lands at 30.
TEST_F(HandlesTest, AResizeHandleKeepsItsParentWithinItsLimits) {
  // Single bits, so a row can combine edges with a bitwise or before the cast to dfResizeEdge.
  enum { kRight = 2, kBottom = 8, kLeft = 1, kTop = 4 };
  const struct {
    const char* name;
    int edges;
    Vector2 pointerTo;
    Vector2 size;
    Vector2 place;
  } rows[] = {
      {"right and bottom grow", kRight | kBottom, {220, 150}, {140, 110}, {100, 50}},
      {"never below the minimum", kRight | kBottom, {0, 0}, {40, 30}, {100, 50}},
      {"never above the maximum", kRight | kBottom, {399, 299}, {150, 120}, {100, 50}},
      {"the left edge moves, the right stays", kLeft, {210, 140}, {110, 100}, {110, 50}},
      {"the top edge moves, the bottom stays", kTop, {200, 160}, {120, 80}, {100, 70}},
      {"the top edge stops at the largest height", kTop, {200, 0}, {120, 120}, {100, 30}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QuadControl* window = scene.Add(100, 50, 120, 100);
    window->set_MinimumSize(Vector2(40, 30));
    window->set_MaximumSize(Vector2(150, 120));
    auto* handle = scene.Add<dfResizeHandle>(95, 75, 25, 25, window->transform());
    handle->set_Edges(static_cast<dfResizeEdge>(row.edges));
    int moves = 0;
    handle->MouseMove.AddListener([&](dfControl*, dfMouseEventArgs*) { ++moves; });
    window->MouseMove.AddListener([&](dfControl*, dfMouseEventArgs*) { ++moves; });
    scene.Frame();
    dfMouseEventArgs down = At(handle, 200, 140);
    handle->OnMouseDown(&down);
    dfMouseEventArgs move = At(handle, row.pointerTo.x, row.pointerTo.y);
    handle->OnMouseMove(&move);
    dfMouseEventArgs up = At(handle, row.pointerTo.x, row.pointerTo.y);
    handle->OnMouseUp(&up);
    EXPECT_NEAR(window->get_Width(), row.size.x, 1e-3f);
    EXPECT_NEAR(window->get_Height(), row.size.y, 1e-3f);
    EXPECT_NEAR(Place(window).x, row.place.x, 1e-3f);
    EXPECT_NEAR(Place(window).y, row.place.y, 1e-3f);
    // Resizing consumes the move: neither the handle nor its window raises MouseMove.
    EXPECT_EQ(moves, 0);
  }
}

// With no edge to move, the event must stay unused, unlike a drag handle's move with the wrong
// button.
TEST_F(HandlesTest, AResizeHandleWithNoEdgesIgnoresMoves) {
  QuadControl* window = scene.Add(100, 50, 120, 100);
  auto* handle = scene.Add<dfResizeHandle>(95, 75, 25, 25, window->transform());
  handle->set_Edges(dfResizeEdge::None);
  scene.Frame();
  dfMouseEventArgs down = At(handle, 200, 140);
  handle->OnMouseDown(&down);
  dfMouseEventArgs move = At(handle, 260, 180);
  handle->OnMouseMove(&move);
  EXPECT_FALSE(move.Used);
  EXPECT_EQ(window->get_Size(), Vector2(120, 100));
}

}  // namespace

/*
 * Exercises how a control keeps its place and size inside a parent: anchoring when the parent's
 * width changes, suspended layout, conversion between relative and absolute positions, and
 * rounding to whole pixels. Most tests place a child, give it an anchor, widen the parent and read
 * the child back, so the margins in force are those of the width before the change. Positions are
 * compared with a tolerance because they travel through world units, and move counters show how
 * often a layout really took effect.
 */
#include "ui/core/df_control.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using uitest::QuadControl;
using uitest::UiScene;

// Anchors are written as sums of bits. Going by the rows and by 5 being Top and Left, 1 is top, 4
// left, 8 right, 64 centred horizontally and 256 proportional.
dfAnchorFlags Flags(int value) { return static_cast<dfAnchorFlags>(value); }

class dfControlLayout : public testing::Test {
 protected:
  // A parent of W x 100 pixels with one child at (x, 10) of w x 20 pixels, anchored.
  QuadControl* Child(float W, float x, float w, int anchor) {
    // The anchor is set last, once the child stands in its parent, so the margins it keeps are
    // measured at width W.
    parent = scene.Add(0, 0, W, 100);
    QuadControl* child = scene.Add(x, 10, w, 20, parent->transform());
    child->set_Anchor(Flags(anchor));
    return child;
  }

  UiScene scene;
  QuadControl* parent = nullptr;
};

TEST_F(dfControlLayout, AnchorsKeepTheirMarginsWhenTheParentGrows) {
  struct Row {
    const char* name;
    int anchor;
    float W, x, w, newW;
    float expectedX, expectedWidth;
  };
  // For a child at 20, 50 wide, in a parent of 200, the right margin is 200 - 20 - 50 = 130. At
  // 240 a stretched child is 240 - 20 - 130 = 90 wide, while one anchored right only moves to 240
  // - 130 - 50 = 60.
  const Row rows[] = {
      {"left and right stretch", 1 | 4 | 8, 200, 20, 50, 240, 20, 90},
      {"right only keeps the width", 1 | 8, 200, 20, 50, 240, 60, 50},
      {"left only stays", 1 | 4, 200, 20, 50, 240, 20, 50},
      {"no horizontal flag keeps x", 1, 200, 20, 50, 240, 20, 50},
      // RoundToInt(25.5) is 26: halves round to even.
      {"centred, odd width", 1 | 64, 120, 10, 50, 101, 26, 50},
      {"centred wins over left and right", 1 | 4 | 8 | 64, 200, 20, 50, 300, 125, 50},
      {"proportional left and right", 1 | 4 | 8 | 256, 200, 50, 100, 400, 100, 200},
      {"proportional centred only without left and right", 1 | 64 | 256, 200, 20, 50, 300, 125, 50},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QuadControl* child = Child(row.W, row.x, row.w, row.anchor);
    parent->set_Width(row.newW);
    // Positions pass through world space, so they carry float noise.
    EXPECT_NEAR(child->get_RelativePosition().x, row.expectedX, 1e-3f);
    EXPECT_FLOAT_EQ(child->get_Width(), row.expectedWidth);
    engine::Object::DestroyImmediate(parent->gameObject());
  }
}

TEST_F(dfControlLayout, ProportionalMarginsAreFractionsOfTheParent) {
  QuadControl* child = Child(400, 100, 200, 1 | 4 | 8 | 256);
  const auto* margins = child->get_LayoutState()->margins();
  ASSERT_NE(margins, nullptr);
  EXPECT_FLOAT_EQ(margins->left, 0.25f);
  // The right margin is the right edge as a fraction from the left: (100 + 200) / 400 = 0.75, not
  // the gap of 100 / 400.
  EXPECT_FLOAT_EQ(margins->right, 0.75f);
  parent->set_Width(800);
  EXPECT_NEAR(child->get_RelativePosition().x, 200.0f, 1e-3f);
  EXPECT_FLOAT_EQ(child->get_Width(), 400.0f);
}

TEST_F(dfControlLayout, AnchorZeroNeverFollowsTheParent) {
  parent = scene.Add(0, 0, 200, 100);
  QuadControl* child = scene.Add(20, 10, 50, 20, parent->transform());
  auto* state = child->get_LayoutState();
  ASSERT_NE(state, nullptr);
  // A control created without anchor gets Top and Left.
  EXPECT_EQ(child->get_Anchor(), Flags(5));
  child->set_Anchor(dfAnchorFlags::None);
  parent->set_Width(300);
  EXPECT_NEAR(child->get_RelativePosition().x, 20.0f, 1e-3f);
  EXPECT_FLOAT_EQ(child->get_Width(), 50.0f);
}

TEST_F(dfControlLayout, SuspendedLayoutRunsOnceWhenFullyResumed) {
  QuadControl* child = Child(200, 20, 50, 1 | 8);
  int moves = 0;
  child->PositionChanged.AddListener([&moves](dfControl*, Vector2) { ++moves; });
  child->SuspendLayout();
  child->SuspendLayout();
  // The explicit request and the parent's resize both fall into the suspended time, and together
  // they may cause one move only.
  child->get_LayoutState()->RequestLayout();
  parent->set_Width(260);
  EXPECT_EQ(moves, 0);
  // Suspensions are counted, so the first of two resumes must leave the request pending.
  child->ResumeLayout();
  EXPECT_EQ(moves, 0);
  EXPECT_TRUE(child->get_LayoutState()->get_HasPendingLayoutRequest());
  child->ResumeLayout();
  EXPECT_EQ(moves, 1);
  EXPECT_NEAR(child->get_RelativePosition().x, 80.0f, 1e-3f);
  // Resuming at a count of 0 runs nothing and stays at 0.
  child->ResumeLayout();
  EXPECT_EQ(child->get_LayoutState()->suspendCount(), 0);
  EXPECT_EQ(moves, 1);
}

TEST_F(dfControlLayout, RelativePositionsRoundTripAndTopLevelOnesAreWholePixels) {
  QuadControl* top = scene.Add(33, 44, 100, 100);
  EXPECT_FLOAT_EQ(top->get_RelativePosition().x, 33.0f);
  EXPECT_FLOAT_EQ(top->get_RelativePosition().y, 44.0f);
  QuadControl* nested = scene.Add(0, 0, 10, 10, top->transform());
  nested->set_RelativePosition(Vector3(2.5f, 7.25f, 0.0f));
  EXPECT_NEAR(nested->get_RelativePosition().x, 2.5f, 1e-3f);
  EXPECT_NEAR(nested->get_RelativePosition().y, 7.25f, 1e-3f);
  // 33 from the top-level control plus 2.5 from the nested one.
  EXPECT_NEAR(nested->GetAbsolutePosition().x, 35.5f, 1e-3f);
  int moves = 0;
  nested->PositionChanged.AddListener([&moves](dfControl*, Vector2) { ++moves; });
  // Setting the position it already has must not notify.
  nested->set_RelativePosition(Vector3(2.5f, 7.25f, 0.0f));
  EXPECT_EQ(moves, 0);
}

TEST_F(dfControlLayout, MakePixelPerfectRoundsSizeAndPosition) {
  QuadControl* control = scene.Add(10, 10, 20, 20);
  control->set_Size(Vector2(20.4f, 30.6f));
  // Shifts the control 0.3 of a pixel off the grid, converted to world units.
  control->transform()->set_position(control->transform()->position() + Vector3(0.3f * scene.manager->PixelsToUnits(), 0.0f, 0.0f));
  control->MakePixelPerfect();
  EXPECT_FLOAT_EQ(control->get_Width(), 20.0f);
  EXPECT_FLOAT_EQ(control->get_Height(), 31.0f);
  const float p = scene.manager->PixelsToUnits();
  const float px = control->transform()->position().x / p;
  EXPECT_NEAR(px, std::round(px), 1e-3f);
}

}  // namespace

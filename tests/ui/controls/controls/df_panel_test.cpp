/*
 * Checks how a panel sizes itself, arranges and clips its children, and draws its background.
 * Layout tests attach a flow layout to the panel's own object, add children and run a frame, after
 * which the children's relative positions are compared with hand-computed ones. Some later changes
 * must take effect without another frame, and those tests read the result straight after the
 * setter. Clipping is tested with points against the panel's planes, and the background through
 * the number of vertices rendered.
 */
#include "ui/controls/controls/df_panel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "ui/controls/controls/df_flow_layout_panel.h"
#include "ui/support/atlas_fixtures.h"
#include "ui/support/ui_test_scene.h"
#include "ui/text/df_language_manager.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using uitest::QuadControl;

class dfPanelTest : public testing::Test {
 protected:
  dfPanel* Panel(float w, float h) { return scene.Add<dfPanel>(0, 0, w, h); }
  dfFlowLayoutPanel* Flow(dfPanel* panel) { return panel->gameObject()->AddComponent<dfFlowLayoutPanel>(); }
  QuadControl* Child(dfPanel* panel, float w, float h) { return scene.Add<QuadControl>(0, 0, w, h, panel->transform()); }
  // To a hundredth of a pixel: positions go through world space and back.
  static Vector2 At(dfControl* c) {
    const Vector3 p = c->get_RelativePosition();
    // Rounding allows exact comparison with the expected vectors. Adding 0.0f turns a negative
    // zero, which rounding can produce, into a plain zero.
    return Vector2(std::round(p.x * 100.0f) / 100.0f + 0.0f, std::round(p.y * 100.0f) / 100.0f + 0.0f);
  }

  uitest::UiScene scene;
};

// A child wraps when its far edge would pass the limit. In a row of 100, two children of 40 with a
// gap of 5 end at 85; a third would end at 130, so it starts a new row at 20 + 5 = 25. Row
// thickness is rounded up: 20.5 + 5 = 25.5 becomes 26. A positive maximum replaces the panel's
// extent, so with 60 the second child, ending at 85, already wraps. Columns follow the same rule
// with the axes swapped.
TEST_F(dfPanelTest, FlowLayoutWrapsRowsAndColumnsAtTheEdge) {
  const struct {
    const char* name;
    dfFlowLayoutPanel::LayoutDirection direction;
    Vector2 panelSize;
    int maxLayoutSize;
    std::vector<Vector2> sizes;
    std::vector<Vector2> expected;
  } rows[] = {
      {"three 40 x 20 in a row of 100",
       dfFlowLayoutPanel::LayoutDirection::Horizontal,
       {100, 200},
       0,
       {{40, 20}, {40, 20}, {40, 20}},
       {{0, 0}, {45, 0}, {0, 25}}},
      {"a row 20.5 high is 26 thick",
       dfFlowLayoutPanel::LayoutDirection::Horizontal,
       {100, 200},
       0,
       {{40, 20.5f}, {40, 20}, {40, 20}},
       {{0, 0}, {45, 0}, {0, 26}}},
      {"a negative maximum uses the panel",
       dfFlowLayoutPanel::LayoutDirection::Horizontal,
       {100, 200},
       -5,
       {{40, 20}, {40, 20}, {40, 20}},
       {{0, 0}, {45, 0}, {0, 25}}},
      {"a maximum row length wraps earlier",
       dfFlowLayoutPanel::LayoutDirection::Horizontal,
       {300, 200},
       60,
       {{40, 20}, {40, 20}},
       {{0, 0}, {0, 25}}},
      {"columns wrap at the bottom",
       dfFlowLayoutPanel::LayoutDirection::Vertical,
       {200, 60},
       0,
       {{30, 25}, {30, 25}, {30, 25}},
       {{0, 0}, {0, 30}, {35, 0}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dfPanel* panel = Panel(row.panelSize.x, row.panelSize.y);
    dfFlowLayoutPanel* flow = Flow(panel);
    flow->set_ItemSpacing(Vector2(5, 5));
    flow->set_Direction(row.direction);
    flow->set_MaxLayoutSize(row.maxLayoutSize);
    std::vector<QuadControl*> children;
    for (Vector2 size : row.sizes) children.push_back(Child(panel, size.x, size.y));
    scene.Frame();
    for (std::size_t i = 0; i < children.size(); ++i) EXPECT_EQ(At(children[i]), row.expected[i]) << "child " << i;
  }
}

// A negative spacing is raised to zero, separately for each axis. With a left border of 3 and a
// top border of 2, the second child starts at 3 + 40 + 5 = 48. When the first is disabled its
// width drops out but its gap remains, leaving 3 + 5 = 8.
TEST_F(dfPanelTest, FlowLayoutFollowsChildChangesAndSkipsDisabledChildrenButNotTheirSpacing) {
  dfPanel* panel = Panel(100, 200);
  dfFlowLayoutPanel* flow = Flow(panel);
  flow->set_ItemSpacing(Vector2(-3, 4));
  EXPECT_EQ(flow->get_ItemSpacing(), Vector2(0, 4));
  flow->set_ItemSpacing(Vector2(5, 5));
  flow->set_BorderPadding(engine::RectOffset(3, 0, 2, 0));
  QuadControl* first = Child(panel, 40, 20);
  QuadControl* second = Child(panel, 40, 20);
  scene.Frame();
  EXPECT_EQ(At(second), Vector2(48, 2));
  first->set_enabled(false);
  flow->PerformLayout();
  EXPECT_EQ(At(second), Vector2(8, 2));  // spacing still before the second child
  first->set_enabled(true);
  first->set_Size(Vector2(60, 20));  // a resize lays out again
  // With the first child 60 wide, the second would run from 68 to 108 and pass the edge at 100. It
  // wraps to the left border, one row height of 20 and a gap of 5 further down.
  EXPECT_EQ(At(second), Vector2(0 + 3, 2 + 25));
}

// The second child ends exactly on the panel's edge: that is close enough to stay in the row, yet
// counts as clipped when hiding is on. Turning hiding off has to make it visible again.
TEST_F(dfPanelTest, HiddenClippedControlsIncludeOneEndingOnTheInnerEdge) {
  dfPanel* panel = Panel(90, 200);
  dfFlowLayoutPanel* flow = Flow(panel);
  QuadControl* fits = Child(panel, 40, 20);
  QuadControl* touches = Child(panel, 50, 20);
  scene.Frame();
  flow->set_HideClippedControls(true);
  EXPECT_TRUE(fits->get_IsVisibleSelf());
  EXPECT_FALSE(touches->get_IsVisibleSelf());  // 40 + 50 reaches 90
  flow->set_HideClippedControls(false);
  EXPECT_TRUE(touches->get_IsVisibleSelf());
}

// The object carries no panel for the layout to work on. The component must already be disabled
// when AddComponent returns, without a frame.
TEST_F(dfPanelTest, AFlowLayoutWithoutAPanelDisablesItself) {
  engine::GameObject* object = engine::GameObject::Create("alone", scene.manager->transform());
  auto* flow = object->AddComponent<dfFlowLayoutPanel>();
  EXPECT_FALSE(flow->enabled());
}

// The new size is the farthest right and bottom edge of the children plus the right and bottom
// padding. The width comes from b, 70 + 20 + 4 = 94, and so does the height, 5 + 40 + 6 = 51; the
// gaps to the left and top are kept. Centering splits the free space evenly: (200 - 50) / 2 = 75
// and (100 - 50) / 2 = 25.
TEST_F(dfPanelTest, FitToContentsAndCenterChildControls) {
  dfPanel* panel = Panel(10, 10);
  panel->FitToContents();  // no children: nothing
  EXPECT_EQ(panel->get_Size(), Vector2(10, 10));
  QuadControl* a = Child(panel, 50, 20);
  QuadControl* b = Child(panel, 20, 40);
  a->set_RelativePosition(Vector3(10, 10, 0));
  b->set_RelativePosition(Vector3(70, 5, 0));
  panel->set_Padding(engine::RectOffset(0, 4, 0, 6));
  panel->FitToContents();
  EXPECT_NEAR(panel->get_Size().x, 94.0f, 1e-3f);
  EXPECT_NEAR(panel->get_Size().y, 51.0f, 1e-3f);

  dfPanel* box = Panel(200, 100);
  QuadControl* c = Child(box, 50, 50);
  c->set_RelativePosition(Vector3(0, 0, 0));
  box->CenterChildControls();
  EXPECT_EQ(At(c), Vector2(75, 25));
}

// The component is added directly, so no size is assigned to it first. The resolution must be set
// beforehand, as the panel has its size as soon as it is created: half of 1024 x 768.
TEST_F(dfPanelTest, AZeroSizePanelTakesHalfTheCamera) {
  engine::Screen::SetResolution(1024, 768);
  engine::GameObject* object = engine::GameObject::Create("panel", scene.manager->transform());
  dfPanel* panel = object->AddComponent<dfPanel>();
  EXPECT_EQ(panel->get_Size(), Vector2(512, 384));
}

// The paddings of 10, 20, 5 and 15 are left, right, top and bottom, so the visible area runs from
// 10 to 180 across and from 5 to 85 down. Offsets down are negative because world y points up. The
// points at 185 across and 90 down lie inside the panel but beyond that area.
TEST_F(dfPanelTest, ClippingPlanesAreInsetByThePadding) {
  dfPanel* panel = scene.Add<dfPanel>(100, 50, 200, 100);
  panel->set_ClipChildren(true);
  panel->set_Padding(engine::RectOffset(10, 20, 5, 15));
  const float u = panel->PixelsToUnits();
  const auto& corners = panel->GetCorners();
  const Vector3 topLeft = corners[0];
  const auto& planes = panel->GetClippingPlanes();
  const struct {
    const char* name;
    Vector3 point;
    bool inside;
  } rows[] = {
      {"just inside the padding", topLeft + Vector3(11 * u, -6 * u, 0), true},
      {"in the left padding", topLeft + Vector3(9 * u, -50 * u, 0), false},
      {"in the top padding", topLeft + Vector3(50 * u, -4 * u, 0), false},
      {"in the right padding", topLeft + Vector3(185 * u, -50 * u, 0), false},
      {"in the bottom padding", topLeft + Vector3(50 * u, -90 * u, 0), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    bool inside = true;
    // A point is visible when it lies on the positive side of all the planes; failing one is
    // enough to clip it.
    for (const engine::Plane& plane : planes) inside = inside && plane.GetSide(row.point);
    EXPECT_EQ(inside, row.inside);
  }
}

// The switch back to English works if the panel keeps the key BACK, since "plain-de" is not a key
// in the table. Localization is turned on before the sprite is set, so the key is translated
// straight away. "framed" has no entry in the table and is used as it stands.
TEST_F(dfPanelTest, TheBackgroundIsOneSpriteAndItsKeySurvivesLanguageSwitches) {
  dfAtlas* atlas = uitest::MakeAtlas("panel atlas", {uitest::AtlasSprite("plain-en", {8, 8}),
                                                     uitest::AtlasSprite("plain-de", {8, 8}),
                                                     uitest::AtlasSprite("framed", {8, 8}, engine::RectOffset(2, 2, 2, 2))});
  auto* languages = scene.manager->gameObject()->AddComponent<dfLanguageManager>();
  languages->set_DataFile(std::make_shared<engine::TextAsset>("table", "KEY,EN,DE\nBACK,plain-en,plain-de\n"));
  languages->LoadLanguage(dfLanguageCode::EN);
  dfPanel* panel = Panel(100, 50);
  panel->set_Atlas(atlas);
  panel->set_IsLocalized(true);
  panel->set_BackgroundSprite("BACK");
  EXPECT_EQ(panel->get_BackgroundSprite(), "plain-en");
  languages->LoadLanguage(dfLanguageCode::DE);
  EXPECT_EQ(panel->get_BackgroundSprite(), "plain-de");
  languages->LoadLanguage(dfLanguageCode::EN);
  EXPECT_EQ(panel->get_BackgroundSprite(), "plain-en");
  EXPECT_EQ(panel->Render()->Vertices.Count(), 4);
  panel->set_BackgroundSprite("framed");
  // A sprite with borders is drawn as nine parts of four vertices in a shared 4 x 4 grid, so 16
  // vertices instead of 36.
  EXPECT_EQ(panel->Render()->Vertices.Count(), 16);  // nine-sliced
  panel->set_BackgroundSprite("missing");
  // A name the atlas does not contain must give an empty mesh, not leave the previous sprite's
  // vertices behind.
  EXPECT_EQ(panel->Render()->Vertices.Count(), 0);
}

}  // namespace

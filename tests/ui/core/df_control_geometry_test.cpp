/*
 * Measures controls in world units and compares them with hand-computed numbers: corners, hit
 * positions, opacity, rebuilds, the collider box and screen rectangles. The fixture puts the
 * control's top left corner at the world origin with y up, so pixel rows further down become
 * negative y. Opacity and the collider box are kept between calls, so their tests ask once, change
 * something the value depends on, and ask again. Those two tables build a new scene for each row
 * because their changes move, hide or destroy controls.
 */
#include "ui/core/df_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "engine/physics/box_collider.h"
#include "ui/support/ui_test_scene.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using uitest::QuadControl;
using uitest::UiScene;

// At 0.01 units per pixel the tolerance equals a hundredth of a pixel.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// A control on its own (no manager) measures 0.0026 units per pixel; one under a
// manager whose design height is 200 measures 0.01.
class dfControlGeometry : public testing::Test {
 protected:
  // The height comes first because it sets the pixel size. The 100 x 50 pixel control then
  // measures 1.0 x 0.5 units, and moving it to the origin without rotation lets the tests write
  // corners as plain numbers.
  void SetUp() override {
    scene.manager->set_FixedHeight(200);
    control = scene.Add(0, 0, 100, 50);
    control->transform()->set_position(Vector3(0.0f, 0.0f, 0.0f));
    control->transform()->set_rotation(engine::Quaternion::identity);
  }
  UiScene scene;
  QuadControl* control = nullptr;
};

TEST_F(dfControlGeometry, CornersFollowPivotSizeAndPixelSize) {
  ASSERT_FLOAT_EQ(control->PixelsToUnits(), 0.01f);
  // The corners run top left, top right, bottom left, bottom right, so the last two are not in the
  // order of a walk around the edge.
  const auto& c = control->GetCorners();
  ExpectNear(c[0], Vector3(0.0f, 0.0f, 0.0f));
  ExpectNear(c[1], Vector3(1.0f, 0.0f, 0.0f));
  ExpectNear(c[2], Vector3(0.0f, -0.5f, 0.0f));
  ExpectNear(c[3], Vector3(1.0f, -0.5f, 0.0f));
  ExpectNear(control->GetCenter(), Vector3(0.5f, -0.25f, 0.0f));
  const engine::Bounds bounds = control->GetBounds();
  ExpectNear(bounds.center, Vector3(0.5f, -0.25f, 0.0f));
  // A new pivot keeps the rectangle in place: the transform moves to the pivot point.
  control->set_Pivot(dfPivotPoint::MiddleCenter);
  ExpectNear(control->GetCorners()[0], Vector3(0.0f, 0.0f, 0.0f));
  ExpectNear(control->transform()->position(), Vector3(0.5f, -0.25f, 0.0f));
}

TEST_F(dfControlGeometry, HitPositionsMeasureFromTheTopLeftCorner) {
  // The ray meets the control's plane at (0.25, -0.1). Divided by 0.01 and with y turned
  // downwards, that is pixel (25, 10).
  const engine::Ray inside(Vector3(0.25f, -0.1f, -1.0f), Vector3(0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(control->IntersectsRay(inside));
  const Vector2 hit = control->GetHitPosition(inside);
  EXPECT_NEAR(hit.x, 25.0f, 1e-3f);
  EXPECT_NEAR(hit.y, 10.0f, 1e-3f);

  // This ray lands 150 pixels across a control 100 wide. The clamped version still reports a hit
  // and pulls it to the right edge, while the plain version returns the position beyond the edge.
  const engine::Ray right(Vector3(1.5f, -0.1f, -1.0f), Vector3(0.0f, 0.0f, 1.0f));
  Vector2 clamped;
  EXPECT_TRUE(control->GetHitPositionClamped(right, clamped));
  EXPECT_NEAR(clamped.x, 100.0f, 1e-3f);
  EXPECT_GT(control->GetHitPosition(right).x, 100.0f);

  struct Miss {
    const char* name;
    engine::Ray ray;
  };
  // Neither ray reaches the plane in its forward direction: one runs along it, the other starts
  // past it and points away. Callers recognise the failure by the lowest float value in x, since 0
  // would be a valid position.
  const Miss misses[] = {
      {"parallel", engine::Ray(Vector3(0.1f, -0.1f, -1.0f), Vector3(1.0f, 0.0f, 0.0f))},
      {"plane behind the origin", engine::Ray(Vector3(0.1f, -0.1f, 1.0f), Vector3(0.0f, 0.0f, 1.0f))},
  };
  for (const Miss& miss : misses) {
    SCOPED_TRACE(miss.name);
    EXPECT_FALSE(control->IntersectsRay(miss.ray));
    EXPECT_EQ(control->GetHitPosition(miss.ray).x, std::numeric_limits<float>::lowest());
  }
  // With child clipping on, a hit on the plane must also lie within the rectangle, so the ray at
  // 150 pixels now misses.
  control->set_ClipChildren(true);
  EXPECT_FALSE(control->IntersectsRay(right));
}

TEST_F(dfControlGeometry, OpacityMultipliesAlongTheParentChainAndTruncates) {
  QuadControl* child = scene.Add(0, 0, 10, 10, control->transform());
  control->set_Opacity(0.0f);
  EXPECT_FLOAT_EQ(child->CalculateOpacity(), 0.0f);
  control->set_Opacity(1.0f);
  // 0.25 * 255 is 63.75, and the stored alpha drops the fraction. Rounding would give 64 and fail
  // the next check.
  child->set_Opacity(0.25f);  // alpha 63
  EXPECT_EQ(child->ApplyOpacity(engine::Color32(1, 2, 3, 255)).a, 63);
  EXPECT_EQ(child->ApplyOpacity(engine::Color32(1, 2, 3, 255)).r, 1);
}

// The answer is kept between calls: every change that could move it must be seen, in a
// parent two levels up as well.
TEST(dfControlOpacity, FollowsEveryChangeOfTheChainAfterBeingAsked) {
  struct Case {
    const char* name;
    std::function<void(QuadControl& top, QuadControl& middle, QuadControl& other)> change;
    float expected;
  };
  // Each expected value starts from the middle control's 127 / 255 with the other links at 1.
  // Halving the top as well multiplies a second 127 / 255, about 0.248 in all. Moving the leaf
  // under the other control leaves only 63 / 255, and destroying the middle one leaves no factor
  // below 1. The last row gives the top control a colour with alpha 0, which must not count as its
  // opacity.
  const Case cases[] = {
      {"an ancestor's alpha", [](QuadControl& top, QuadControl&, QuadControl&) { top.set_Opacity(0.5f); },
       (127.0f / 255.0f) * (127.0f / 255.0f)},
      {"its parent's alpha", [](QuadControl&, QuadControl& middle, QuadControl&) { middle.set_Opacity(1.0f); }, 1.0f},
      {"a move under another parent",
       [](QuadControl&, QuadControl& middle, QuadControl& other) { other.AddChild(middle.get_Controls()[0]); },
       63.0f / 255.0f},
      {"its parent control destroyed",
       [](QuadControl&, QuadControl& middle, QuadControl&) { engine::Object::DestroyImmediate(&middle); }, 1.0f},
      {"the colour, not the alpha",
       [](QuadControl& top, QuadControl&, QuadControl&) { top.set_Color(engine::Color32(9, 9, 9, 0)); },
       127.0f / 255.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene fresh;
    QuadControl* top = fresh.Add(0, 0, 100, 100);
    QuadControl* middle = fresh.Add(0, 0, 50, 50, top->transform());
    QuadControl* leaf = fresh.Add(0, 0, 10, 10, middle->transform());
    QuadControl* other = fresh.Add(0, 0, 100, 100);
    middle->set_Opacity(0.5f);  // alpha 127
    other->set_Opacity(0.25f);  // alpha 63
    // Asking here fills the kept answer. Without this call the leaf would compute its opacity for
    // the first time after the change, and a missed invalidation would go unnoticed.
    ASSERT_FLOAT_EQ(leaf->CalculateOpacity(), 127.0f / 255.0f);
    c.change(*top, *middle, *other);
    EXPECT_FLOAT_EQ(leaf->CalculateOpacity(), c.expected);
    // The alpha is scaled and then cut to a whole number: for 127 / 255, 200 becomes 99.6 and ends
    // as 99.
    EXPECT_EQ(leaf->ApplyOpacity(engine::Color32(1, 2, 3, 200)).a,
              static_cast<std::uint8_t>(static_cast<int>(c.expected * 200.0f)));
  }
}

TEST_F(dfControlGeometry, RenderReusesGeometryUntilInvalidatedAndSkipsHiddenControls) {
  control->material = scene.NewMaterial();
  ASSERT_NE(control->Render(), nullptr);
  EXPECT_EQ(control->rebuilds, 1);
  control->Render();
  EXPECT_EQ(control->rebuilds, 1);
  // Rendering while hidden returns nothing and leaves the control marked as up to date. Show
  // therefore has to invalidate it again, or the next Render would have no reason to rebuild.
  control->Hide();
  EXPECT_EQ(control->Render(), nullptr);
  EXPECT_FALSE(control->get_IsControlInvalidated());
  control->Show();
  EXPECT_TRUE(control->get_IsControlInvalidated());
  control->Render();
  EXPECT_EQ(control->rebuilds, 2);
}

TEST_F(dfControlGeometry, TheColliderCoversTheHotZoneAroundTheCentre) {
  engine::BoxCollider* box = control->get_Collider();
  ASSERT_NE(box, nullptr);
  control->updateCollider();
  ExpectNear(box->size(), Vector3(1.0f, 0.5f, 0.001f));
  ExpectNear(box->center(), Vector3(0.5f, -0.25f, 0.0f));
  // The zone grows around the centre, so only the size doubles, from 1.0 x 0.5 to 2.0 x 1.0. The
  // depth stays at 0.001 whatever the scale.
  control->set_HotZoneScale(Vector2(2.0f, 2.0f));
  control->updateCollider();
  ExpectNear(box->size(), Vector3(2.0f, 1.0f, 0.001f));
  ExpectNear(box->center(), Vector3(0.5f, -0.25f, 0.0f));
  control->set_IsInteractive(false);
  control->updateCollider();
  EXPECT_FALSE(box->enabled());
}

// What a box would hold if the control's collider were computed from nothing now.
void ExpectFreshCollider(QuadControl& control) {
  engine::BoxCollider* box = control.get_Collider();
  ASSERT_NE(box, nullptr);
  const float p = control.PixelsToUnits();
  const Vector2 s = control.get_Size() * p;
  const Vector2 zone = control.get_HotZoneScale();
  ExpectNear(box->size(), Vector3(s.x * zone.x, s.y * zone.y, 0.001f));
  ExpectNear(box->center(), dfPivotPointExtensions::TransformToCenter(control.get_Pivot(), s));
  EXPECT_EQ(box->enabled(), control.enabled() && control.get_IsVisible());
}

// A rebuild keeps the box as it was when nothing it is made from changed: after each kind
// of change, the next rebuild must leave the box as a computation from nothing gives it.
TEST(dfControlCollider, FollowsEveryChangeItIsMadeFrom) {
  struct Row {
    const char* name;
    std::function<void(QuadControl& control, QuadControl& panel, QuadControl& hidden)> change;
  };
  // The rows cover three kinds of change: inputs of the calculation, switches that end where they
  // began, and edits made directly on the box. The last kind matters because comparing only the
  // control's own inputs would find no difference and leave the 9 x 9 x 9 box in place.
  const std::vector<Row> rows = {
      {"size", [](QuadControl& c, QuadControl&, QuadControl&) { c.set_Size(Vector2(31.0f, 17.0f)); }},
      {"pivot", [](QuadControl& c, QuadControl&, QuadControl&) { c.set_Pivot(dfPivotPoint::BottomRight); }},
      {"hot zone", [](QuadControl& c, QuadControl&, QuadControl&) { c.set_HotZoneScale(Vector2(2.0f, 0.5f)); }},
      {"pixel size forgotten",
       [](QuadControl& c, QuadControl&, QuadControl&) {
         // The same size is passed twice, so the call brings no change of resolution with it.
         const Vector2 screen(static_cast<float>(UiScene::kWidth), static_cast<float>(UiScene::kHeight));
         c.OnResolutionChanged(screen, screen);
       }},
      {"hidden", [](QuadControl& c, QuadControl&, QuadControl&) { c.set_IsVisible(false); }},
      {"hidden and shown",
       [](QuadControl& c, QuadControl&, QuadControl&) {
         // Nothing is rendered between the two calls, so the control ends in its starting state
         // and the box has to end enabled.
         c.set_IsVisible(false);
         c.set_IsVisible(true);
       }},
      {"ancestor hidden", [](QuadControl&, QuadControl& panel, QuadControl&) { panel.set_IsVisible(false); }},
      {"ancestor hidden and shown",
       [](QuadControl&, QuadControl& panel, QuadControl&) {
         panel.set_IsVisible(false);
         panel.set_IsVisible(true);
       }},
      {"moved under a hidden control", [](QuadControl& c, QuadControl&, QuadControl& hidden) { hidden.AddChild(&c); }},
      {"switched off", [](QuadControl& c, QuadControl&, QuadControl&) { c.set_enabled(false); }},
      {"switched off and on",
       [](QuadControl& c, QuadControl&, QuadControl&) {
         c.set_enabled(false);
         c.set_enabled(true);
       }},
      {"disabled and enabled",
       [](QuadControl& c, QuadControl&, QuadControl&) {
         c.set_IsEnabled(false);
         c.set_IsEnabled(true);
       }},
      {"box resized elsewhere",
       [](QuadControl& c, QuadControl&, QuadControl&) { c.get_Collider()->set_size(Vector3(9.0f, 9.0f, 9.0f)); }},
      {"box moved elsewhere",
       [](QuadControl& c, QuadControl&, QuadControl&) { c.get_Collider()->set_center(Vector3(9.0f, 9.0f, 9.0f)); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    UiScene scene;
    engine::Material* material = scene.NewMaterial();
    QuadControl* panel = scene.Add(10, 10, 200, 100);
    QuadControl* hidden = scene.Add(10, 150, 200, 100);
    hidden->set_IsVisible(false);
    QuadControl* control = scene.Add(5, 5, 20, 20, panel->transform());
    for (QuadControl* q : {panel, hidden, control}) q->material = material;
    // The box must be settled and correct before the change; otherwise a row could pass just
    // because the box was being built for the first time.
    scene.Frame(2);
    ExpectFreshCollider(*control);
    row.change(*control, *panel, *hidden);
    scene.manager->Invalidate();
    scene.Frame();
    // A render of its own rebuilds the control even where the manager's walk skips it.
    control->Invalidate();
    // The direct render matters most for rows that hide the control or a parent, where the box has
    // to end up disabled.
    control->Render();
    ExpectFreshCollider(*control);
  }
}

TEST(dfControlScreenRect, HitRectanglesIncludeLeftAndTopEdgesOnly) {
  UiScene scene;
  // A power-of-two design height keeps pixel edges exact in world space.
  engine::Screen::SetResolution(256, 256);
  // Design size and screen size are both 256, so one design pixel is one screen pixel and the
  // rectangle below can be compared with the numbers given to Add.
  scene.manager->set_FixedWidth(256);
  scene.manager->set_FixedHeight(256);
  QuadControl* control = scene.Add(100, 50, 40, 30);
  control->material = scene.NewMaterial();
  scene.Frame();
  const engine::Rect r = control->GetScreenRect();
  EXPECT_NEAR(r.x, 100.0f, 1e-3f);
  EXPECT_NEAR(r.y, 50.0f, 1e-3f);
  EXPECT_NEAR(r.width, 40.0f, 1e-3f);
  EXPECT_NEAR(r.height, 30.0f, 1e-3f);
  struct Row {
    const char* name;
    float x, y;
    bool hit;
  };
  // The control covers x from 100 up to but not including 140, and y from 50 up to but not
  // including 80. Two controls that touch therefore do not both claim the shared edge.
  const Row rows[] = {
      {"left edge", 100.0f, 60.0f, true},  {"top edge", 110.0f, 50.0f, true},
      {"inside", 120.0f, 60.0f, true},     {"right edge", 140.0f, 60.0f, false},
      {"bottom edge", 110.0f, 80.0f, false}, {"outside", 90.0f, 60.0f, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows count y from the top, while picking counts it from the bottom: row 60 becomes 196.
    const Vector2 screen(row.x, 256.0f - row.y);
    EXPECT_EQ(scene.manager->PickControl(screen.x, screen.y) == control, row.hit);
  }
}

}  // namespace

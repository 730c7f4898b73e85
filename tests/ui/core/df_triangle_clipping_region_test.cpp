/*
 * Checks the cutting of triangles to the planes of a control's box, and the cheaper box test that
 * decides whether cutting is needed. PerformClipping consults the checksum and verdict kept in the
 * source data, tests the bounds where those do not settle the matter, then skips the geometry,
 * appends it whole or cuts it. Regions come from a shared pool through Obtain and go back through
 * Release. Most sizes are fractions of the region's width, so the tests do not depend on the scale
 * from pixels to world units.
 */
#include "ui/core/df_triangle_clipping_region.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/game_object.h"
#include "engine/player.h"
#include "ui/core/df_control.h"

namespace {

using engine::Bounds;
using engine::Color32;
using engine::Vector2;
using engine::Vector3;

// The tests need only a size, corners and clipping planes from a control, so nothing is
// overridden.
class PlainControl : public dfControl {};

// A square of the given size centred on c, as one render data of two triangles.
void AddSquare(dfRenderData& data, Vector3 c, float size) {
  const float h = size * 0.5f;
  data.Vertices.Add(c + Vector3(-h, h, 0), c + Vector3(h, h, 0));
  data.Vertices.Add(c + Vector3(h, -h, 0), c + Vector3(-h, -h, 0));
  for (int i = 0; i < 4; ++i) data.UV.Add(Vector2(0, 0)), data.Colors.Add(Color32(255, 255, 255, 255));
  // The indices are not raised by a base, so this may be used only on data that holds no vertices
  // yet.
  for (int i : {0, 1, 3, 3, 1, 2}) data.Triangles.Add(i);
}

// Half the length of the cross product of two edges is a triangle's area. Overlapping triangles
// count twice, so a piece emitted twice would show in the sum. Empty data gives 0.
float Area(const dfRenderData& data) {
  float area = 0.0f;
  const Vector3* v = data.Vertices.Items();
  const int* t = data.Triangles.Items();
  for (int i = 0; i + 2 < data.Triangles.Count(); i += 3) {
    area += 0.5f * Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).magnitude();
  }
  return area;
}

// A clipping control and a region made from it; its box spans [left, right] x [bottom, top]
// in world units, whatever the pixel size.
class dfTriangleClippingRegionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control = engine::GameObject::Create("panel")->AddComponent<PlainControl>();
    control->set_Size({100, 100});
    // Corner 0 supplies left and top, corner 1 the right edge and corner 2 the bottom, which is
    // the smaller y.
    const auto& corners = control->GetCorners();
    left = corners[0].x;
    right = corners[1].x;
    top = corners[0].y;
    bottom = corners[2].y;
    width = right - left;
    // With no parent region, the planes are just the control's own four.
    region = dfTriangleClippingRegion::Obtain(nullptr, *control);
  }
  void TearDown() override { region->Release(); }
  Vector3 Centre() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f, 0}; }

  engine::Player player;
  PlainControl* control = nullptr;
  dfTriangleClippingRegion* region = nullptr;
  float left = 0, right = 0, top = 0, bottom = 0, width = 0;
};

TEST_F(dfTriangleClippingRegionTest, NestedRegionPutsTheControlsPlanesFirst) {
  ASSERT_EQ(region->planes().size(), 4u);
  PlainControl* child = engine::GameObject::Create("child", control->transform())->AddComponent<PlainControl>();
  child->set_Size({10, 10});
  // Given a parent, the new region holds the child's 4 planes followed by the parent's 4, which is
  // why plane i + 4 is compared with the parent's plane i.
  dfTriangleClippingRegion* nested = dfTriangleClippingRegion::Obtain(region, *child);
  ASSERT_EQ(nested->planes().size(), 8u);
  const auto& own = child->GetClippingPlanes();
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(nested->planes()[i].normal(), own[i].normal());
    EXPECT_EQ(nested->planes()[i].distance(), own[i].distance());
    EXPECT_EQ(nested->planes()[i + 4].distance(), region->planes()[i].distance());
  }
  nested->Release();
}

TEST_F(dfTriangleClippingRegionTest, BoundsTestCodes) {
  struct Row {
    const char* name;
    Vector3 centre;
    float size;  // fraction of the region's width
    int code;
    std::size_t cutting;
  };
  // The row for the exact touch relies on this; with the edge elsewhere, rounding could tip that
  // row to either side.
  ASSERT_EQ(left, 0.0f);
  const Vector3 c = Centre();
  // Code 0 is outside, 1 inside and 2 intersecting. In widths, the region reaches 0.5 from its
  // centre and the small box 0.1 from its own. Shifted by 0.5, the box spans 0.4 to 0.6 and
  // straddles the edge; shifted by 0.7, it spans 0.6 to 0.8 and is outside.
  const Row rows[] = {
      {"inside", c, 0.2f, 1, 0},
      {"across the right edge", c + Vector3(width * 0.5f, 0, 0), 0.2f, 2, 1},
      {"across a corner", c + Vector3(width * 0.5f, width * 0.5f, 0), 0.2f, 2, 2},
      // The left edge runs through the origin, so the touch is exact.
      {"touching the left edge from outside", Vector3(left - width * 0.1f, c.y, 0), 0.2f, 2, 1},
      {"beyond the right edge", c + Vector3(width * 0.7f, 0, 0), 0.2f, 0, 0},
      // Cut by the left plane but wholly outside the top one: outside wins.
      {"outside one though cut by another", c + Vector3(-width * 0.5f, width, 0), 0.2f, 0, 0},
      {"larger than the region", c, 2.0f, 2, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const float s = row.size * width;
    // -1 is none of the three codes, so a call that left the output unset would fail the row.
    int code = -1;
    const auto* cutting = region->GetIntersectingPlanes(Bounds(row.centre, {s, s, 0}), code);
    EXPECT_EQ(code, row.code);
    // A plane list comes back only for an intersecting box, and it holds just the planes that
    // cross it; the other two codes give null.
    if (row.code == 2) {
      ASSERT_NE(cutting, nullptr);
      EXPECT_EQ(cutting->size(), row.cutting);
    } else {
      EXPECT_EQ(cutting, nullptr);
    }
  }
}

TEST_F(dfTriangleClippingRegionTest, StraddlingGeometryIsCutToTheRegion) {
  dfRenderData data, dest;
  // Half of the square lies right of the region.
  const Vector3 centre = Centre() + Vector3(width * 0.5f, 0, 0);
  AddSquare(data, centre, width * 0.5f);
  EXPECT_TRUE(region->PerformClipping(dest, Bounds(centre, {width * 0.5f, width * 0.5f, 0}), 42, data));
  // The square's side is half the width, and half of it lies inside: 0.25 * 0.5 of the squared
  // width is one eighth.
  EXPECT_NEAR(Area(dest), width * width / 8.0f, width * width * 1e-4f);
  for (const Vector3& v : dest.Vertices) EXPECT_LE(v.x, right + width * 1e-4f);
  // The checksum passed in is stored next to the verdict, so a later call can tell whether the
  // verdict still applies.
  EXPECT_EQ(data.Checksum, 42u);
  EXPECT_EQ(data.Intersection, dfRenderData::kIntersecting);
}

TEST_F(dfTriangleClippingRegionTest, CachedVerdictsSkipTheTest) {
  const Vector3 inside = Centre();
  const Vector3 outside = Centre() + Vector3(width * 3, 0, 0);
  const Bounds insideBox(inside, {width * 0.1f, width * 0.1f, 0});
  const Bounds outsideBox(outside, {width * 0.1f, width * 0.1f, 0});
  struct Row {
    const char* name;
    int cached;
    std::uint32_t cachedChecksum;
    Vector3 at;
    Bounds bounds;
    bool result;
    int vertices;
    int code;
  };
  // Inside and outside settle the whole result and can be reused. Intersecting cannot, as the
  // planes to cut with are still needed, so the bounds are tested again and may give another
  // verdict.
  const Row rows[] = {
      // The same checksum trusts the cache even when the bounds say otherwise.
      {"cached outside is skipped", dfRenderData::kOutside, 7, inside, insideBox, false, 0, dfRenderData::kOutside},
      {"cached inside is appended", dfRenderData::kInside, 7, outside, outsideBox, true, 4, dfRenderData::kInside},
      {"cached intersecting is tested again", dfRenderData::kIntersecting, 7, outside, outsideBox, false, 0,
       dfRenderData::kOutside},
      {"new checksum is tested", dfRenderData::kOutside, 6, inside, insideBox, true, 4, dfRenderData::kInside},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dfRenderData data, dest;
    AddSquare(data, row.at, width * 0.1f);
    data.Checksum = row.cachedChecksum;
    data.Intersection = row.cached;
    // Each row passes checksum 7, so a cached 7 is a match and the cached 6 is stale.
    EXPECT_EQ(region->PerformClipping(dest, row.bounds, 7, data), row.result);
    // dest is new for each row: 4 means the whole square was appended, 0 that it was skipped.
    EXPECT_EQ(dest.Vertices.Count(), row.vertices);
    EXPECT_EQ(data.Intersection, row.code);
    EXPECT_EQ(data.Checksum, 7u);
  }
}

TEST_F(dfTriangleClippingRegionTest, EmptyDataThatIntersectsIsCachedButAddsNothing) {
  dfRenderData data, dest;
  const Bounds across(Centre() + Vector3(width * 0.5f, 0, 0), {width * 0.2f, width * 0.2f, 0});
  // Only the bounds cross the right edge, as data holds no vertices. True therefore means that the
  // box was not outside, not that something was added.
  EXPECT_TRUE(region->PerformClipping(dest, across, 3, data));
  EXPECT_EQ(dest.Vertices.Count(), 0);
  EXPECT_EQ(data.Intersection, dfRenderData::kIntersecting);
  EXPECT_EQ(data.Checksum, 3u);
}

TEST(dfTriangleClippingRegion, RegionWithoutPlanesAppendsWholeAndLeavesTheCache) {
  dfTriangleClippingRegion* region = dfTriangleClippingRegion::Obtain();
  EXPECT_TRUE(region->planes().empty());
  dfRenderData data, dest;
  AddSquare(data, {1000, 1000, 0}, 2);
  data.Transform = engine::Matrix4x4::Translate({1, 0, 0});
  data.Checksum = 5;
  data.Intersection = dfRenderData::kOutside;
  // With no planes there is nothing to test: the square goes in whole, and the stored 5 and its
  // verdict are not overwritten by the 9 passed here.
  EXPECT_TRUE(region->PerformClipping(dest, Bounds({1000, 1000, 0}, {2, 2, 0}), 9, data));
  EXPECT_EQ(dest.Vertices.Count(), 4);
  EXPECT_EQ(dest.Vertices[0].x, 1000.0f);  // transformed: -1 + 1 + 1000
  EXPECT_EQ(data.Checksum, 5u);
  EXPECT_EQ(data.Intersection, dfRenderData::kOutside);
  region->Release();
}

TEST(dfTriangleClippingRegion, SecondReleaseAddsNothingToThePool) {
  dfTriangleClippingRegion* region = dfTriangleClippingRegion::Obtain();
  // Other tests may have left regions in the shared pool, so the check is relative. The count is
  // read after Obtain, when this region is already out.
  const int before = dfTriangleClippingRegion::PoolCount();
  region->Release();
  region->Release();
  EXPECT_EQ(dfTriangleClippingRegion::PoolCount(), before + 1);
  std::set<dfTriangleClippingRegion*> handed;
  // The pool now holds before + 1 regions, so taking one more drains it and forces a new one. A
  // region pooled twice would come out twice, and the set would end up smaller than the number of
  // calls.
  for (int i = 0; i < before + 2; ++i) handed.insert(dfTriangleClippingRegion::Obtain());
  EXPECT_EQ(handed.size(), static_cast<std::size_t>(before + 2));
  EXPECT_EQ(handed.count(region), 1u);
  // The set holds each pointer once, so each region goes back exactly once.
  for (dfTriangleClippingRegion* r : handed) r->Release();
}

TEST(dfTriangleClippingRegion, ClippingToNoPlanesAppendsTheSourceWhole) {
  dfRenderData source;
  AddSquare(source, Vector3(0, 0, 0), 2.0f);
  dfRenderData dest;
  // The static form works without a region; an empty plane list cuts nothing, so all 4 vertices
  // and 6 indices pass through.
  dfTriangleClippingRegion::ClipToPlanes({}, source, dest);
  EXPECT_EQ(dest.Vertices.Count(), 4);
  EXPECT_EQ(dest.Triangles.Count(), 6);
}

}  // namespace

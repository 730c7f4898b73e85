/*
 * Cuts triangles and whole render buffers against planes and compares the result with numbers
 * worked out by hand. A plane keeps the side its normal points to: normal (-1, 0, 0) with distance
 * 5 gives 5 - x, which is positive for x < 5. The first tests clip one triangle into a fixed array
 * of two; the later ones clip a square through Clip, which applies the source's transform and
 * appends to the destination. Extent and area are then read back from the destination buffer.
 */
#include "ui/core/df_clipping_util.h"

#include <gtest/gtest.h>

namespace {

using engine::Color32;
using engine::Plane;
using engine::Vector2;
using engine::Vector3;

// Each corner gets its own UV and colour, so a cut shows how far along an edge it fell: halfway
// from the first corner to the second gives u = 0.5 and red = 100.
dfClipTriangle MakeTriangle(Vector3 a, Vector3 b, Vector3 c) {
  dfClipTriangle t;
  t.Vertices = {a, b, c};
  t.UV = {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)};
  t.Colors = {Color32(0, 0, 0, 255), Color32(200, 0, 0, 255), Color32(0, 200, 0, 255)};
  return t;
}

// A 10 x 10 square quad from (0,0) to (10,-10), y up.
void AddSquare(dfRenderData& data) {
  data.Vertices.Add(Vector3(0, 0, 0), Vector3(10, 0, 0));
  data.Vertices.Add(Vector3(10, -10, 0), Vector3(0, -10, 0));
  for (int i = 0; i < 4; ++i) data.UV.Add(Vector2(0, 0)), data.Colors.Add(Color32(255, 255, 255, 255));
  // Both triangles share the diagonal from (10,0) to (0,-10), and neither lies wholly on one side
  // of x = 5, so that plane has to cut both.
  for (int i : {0, 1, 3, 3, 1, 2}) data.Triangles.Add(i);
}

// An empty buffer gives -1e9, so a caller must check separately that something was left.
float MaxX(const dfRenderData& data) {
  float m = -1e9f;
  for (const Vector3& v : data.Vertices) m = std::max(m, v.x);
  return m;
}

TEST(dfClippingUtil, ClipTriangleByCornersInside) {
  // Keeps x < 5 (normal -x, distance 5).
  const Plane keepLeft(Vector3(-1, 0, 0), 5.0f);
  struct Row {
    const char* name;
    dfClipTriangle triangle;
    int expected;
  };
  // The count depends on how many corners are strictly inside; a corner at distance 0 counts as
  // outside. One inside corner leaves a smaller triangle, while two leave a four-sided piece that
  // has to be split into two triangles.
  const Row rows[] = {
      {"all inside", MakeTriangle(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)), 1},
      {"all outside", MakeTriangle(Vector3(6, 0, 0), Vector3(7, 0, 0), Vector3(6, 1, 0)), 0},
      {"on the plane is outside", MakeTriangle(Vector3(5, 0, 0), Vector3(5, 1, 0), Vector3(6, 0, 0)), 0},
      {"one inside", MakeTriangle(Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(10, 10, 0)), 1},
      {"two inside", MakeTriangle(Vector3(10, 0, 0), Vector3(0, 0, 0), Vector3(0, 10, 0)), 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::array<dfClipTriangle, 2> out{};
    EXPECT_EQ(dfClippingUtil::ClipTriangle(keepLeft, row.triangle, out, 0), row.expected);
    for (int i = 0; i < row.expected; ++i) {
      for (const Vector3& v : out[static_cast<std::size_t>(i)].Vertices) EXPECT_LE(v.x, 5.0f + 1e-4f);
    }
  }
}

TEST(dfClippingUtil, OneInsideKeepsThatCornerFirstWithInterpolatedEnds) {
  const Plane keepLeft(Vector3(-1, 0, 0), 5.0f);
  std::array<dfClipTriangle, 2> out{};
  // The third corner adds up to (10, 10, 0). The edge from the first corner to the second runs
  // from x = 0 to x = 10 and meets the plane at half its length, hence u = 0.5 and red = 200 / 2 =
  // 100.
  dfClippingUtil::ClipTriangle(keepLeft, MakeTriangle(Vector3(0, 0, 0), Vector3(10, 0, 0), Vector3(0, 1, 0) + Vector3(10, 9, 0)), out, 0);
  EXPECT_EQ(out[0].Vertices[0].x, 0.0f);
  EXPECT_NEAR(out[0].Vertices[1].x, 5.0f, 1e-4f);
  EXPECT_NEAR(out[0].UV[1].x, 0.5f, 1e-4f);
  EXPECT_EQ(out[0].Colors[1].r, 100);
}

TEST(dfClippingUtil, ClipWithoutPlanesAppendsEveryTriangleInWorldSpace) {
  dfRenderData source, destination;
  AddSquare(source);
  source.Transform = engine::Matrix4x4::Translate(Vector3(100, 0, 0));
  // One vertex is already in the destination, so the appended indices must start at 1 instead of
  // 0.
  destination.Vertices.Add(Vector3()), destination.UV.Add(Vector2()), destination.Colors.Add(Color32());
  dfClippingUtil::Clip(std::span<const Plane>(), source, destination);
  // Every triangle brings three vertices of its own: the square's 4 shared vertices become 6, plus
  // the one already there.
  EXPECT_EQ(destination.Vertices.Count(), 7);
  ASSERT_EQ(destination.Triangles.Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(destination.Triangles[i], 1 + i);
  EXPECT_EQ(destination.Vertices[1].x, 100.0f);

  dfRenderData empty, untouched;
  dfClippingUtil::Clip(std::span<const Plane>(), empty, untouched);
  EXPECT_EQ(untouched.Vertices.Count(), 0);
}

TEST(dfClippingUtil, StraddlingGeometryIsCutAtThePlane) {
  dfRenderData source, destination;
  AddSquare(source);
  const Plane planes[] = {Plane(Vector3(-1, 0, 0), 5.0f)};
  dfClippingUtil::Clip(planes, source, destination);
  EXPECT_GT(destination.Triangles.Count(), 0);
  EXPECT_NEAR(MaxX(destination), 5.0f, 1e-4f);
  EXPECT_TRUE(destination.IsValid());

  // Geometry wholly outside one of several planes leaves nothing.
  dfRenderData none;
  // These keep x < 50 and x > 20. The square passes the first plane whole and is dropped by the
  // second.
  const Plane apart[] = {Plane(Vector3(-1, 0, 0), 50.0f), Plane(Vector3(1, 0, 0), -20.0f)};
  dfClippingUtil::Clip(apart, source, none);
  EXPECT_EQ(none.Vertices.Count(), 0);
}

// Sums half the cross product of two edges for each triangle. The winding does not matter, but a
// missing or doubled piece changes the sum, which a check of the extents alone would not notice.
float Area(const dfRenderData& data) {
  float area = 0.0f;
  const Vector3* v = data.Vertices.Items();
  const int* t = data.Triangles.Items();
  for (int i = 0; i + 2 < data.Triangles.Count(); i += 3) {
    area += 0.5f * Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).magnitude();
  }
  return area;
}

TEST(dfClippingUtil, PanelWindowKeepsExactlyTheCoveredPart) {
  // A window x in [2, 7], y in [-12, -4]: the square covers [2, 7] x [-10, -4] of it.
  const Plane window[] = {Plane(Vector3(1, 0, 0), -2.0f), Plane(Vector3(-1, 0, 0), 7.0f),
                          Plane(Vector3(0, 1, 0), 12.0f), Plane(Vector3(0, -1, 0), -4.0f)};
  dfRenderData source, destination;
  AddSquare(source);
  dfClippingUtil::Clip(window, source, destination);
  // The window is 5 wide, and the square ends at y = -10 before the window does at -12, so the
  // height is 6 and the area 30.
  EXPECT_NEAR(Area(destination), 5.0f * 6.0f, 1e-3f);
  for (const Vector3& v : destination.Vertices) {
    EXPECT_GE(v.x, 2.0f - 1e-4f);
    EXPECT_LE(v.x, 7.0f + 1e-4f);
    EXPECT_GE(v.y, -10.0f - 1e-4f);
    EXPECT_LE(v.y, -4.0f + 1e-4f);
  }
  EXPECT_TRUE(destination.IsValid());
}

TEST(dfClippingUtil, MalformedSourceNeverReadsPastItsStreams) {
  dfRenderData source, destination;
  AddSquare(source);
  // A triangle naming vertices that do not exist, and a vertex without UV or colour.
  for (int i : {0, 1, 400, -1, 2, 3}) source.Triangles.Add(i);
  source.Vertices.Add(Vector3(5, 5, 0));
  for (int i : {0, 1, 4}) source.Triangles.Add(i);
  dfClippingUtil::Clip(std::span<const Plane>(), source, destination);
  // Of five triangles, the two naming vertices 400 and -1 are dropped; the square's two and the
  // one using vertex 4 remain, which makes 9 indices. The last corner, index 8, comes from vertex
  // 4 and gets white in place of its missing colour.
  EXPECT_EQ(destination.Triangles.Count(), 9);
  EXPECT_TRUE(destination.IsValid());
  EXPECT_EQ(destination.Colors[8], Color32(255, 255, 255, 255));

  // Clipping a buffer into itself is refused rather than reading moved arrays.
  const int before = source.Vertices.Count();
  dfClippingUtil::Clip(std::span<const Plane>(), source, source);
  EXPECT_EQ(source.Vertices.Count(), before);
}

}  // namespace

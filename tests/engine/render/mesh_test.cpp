/*
 * These tests pin down when a mesh accepts a change, what it then holds, and whether it can be
 * drawn. Most cases start from the same quad, change one stream or sub-mesh, and read back counts,
 * bounds, the version and the drawable answer. The version shows whether anything changed: a
 * refused call must leave it alone, and so must a ranged update that writes the values already
 * there. Expected bounds come from a plain scan or from a second mesh built with the whole-stream
 * setters.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace {

using engine::Color32;
using engine::Mesh;
using engine::Vector2;
using engine::Vector3;

// A quad of four vertices with every stream set.
void FillQuad(Mesh& mesh) {
  // The fourth vertex lies at z = -1 so that the bounds have depth. Positions have to be set
  // before the triangles, because SetTriangles refuses an index that has no vertex.
  const std::vector<Vector3> vertices = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, -1}};
  const std::vector<Vector2> uvs(4);
  const std::vector<Color32> colors(4, Color32(255, 255, 255, 255));
  mesh.SetVertices(vertices);
  mesh.SetUVs(uvs);
  mesh.SetColors32(colors);
  const std::vector<int> triangles = {0, 1, 2, 0, 2, 3};
  ASSERT_TRUE(mesh.SetTriangles(triangles, 0));
}

TEST(Mesh, SetTrianglesRefusesBadListsAndChangesNothing) {
  struct Row {
    const char* name;
    std::vector<int> triangles;
    int subMesh;
  };
  // Each row breaks one rule. The quad's indices run from 0 to 3, so 4 is the first one past the
  // end, and four indices leave one over after a whole triangle.
  const std::vector<Row> rows = {
      {"not whole triangles", {0, 1, 2, 3}, 0},
      {"index past the vertices", {0, 1, 4}, 0},
      {"negative index", {0, -1, 2}, 0},
      {"negative sub-mesh", {0, 1, 2}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Mesh mesh;
    FillQuad(mesh);
    // An unchanged version proves that the refusal came before any write, not just that the old
    // triangles were put back.
    const auto version = mesh.version();
    EXPECT_FALSE(mesh.SetTriangles(row.triangles, row.subMesh));
    EXPECT_EQ(mesh.triangles(), std::vector<int>({0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(mesh.version(), version);
  }
}

TEST(Mesh, SubMeshesHoldTheirOwnTriangles) {
  Mesh mesh;
  FillQuad(mesh);
  const std::vector<int> second = {3, 2, 1};
  // Filling sub-mesh 2 when only sub-mesh 0 exists raises the count to 3 and leaves sub-mesh 1
  // empty. The joined list then runs in sub-mesh order, with six indices from the first and three
  // from the third.
  ASSERT_TRUE(mesh.SetTriangles(second, 2));
  EXPECT_EQ(mesh.subMeshCount(), 3);
  EXPECT_TRUE(mesh.GetTriangles(1).empty());
  EXPECT_EQ(std::vector<int>(mesh.GetTriangles(2).begin(), mesh.GetTriangles(2).end()), second);
  EXPECT_EQ(mesh.triangles(), std::vector<int>({0, 1, 2, 0, 2, 3, 3, 2, 1}));
  // Reading a sub-mesh past the count gives an empty list, and a count of 0 is raised to 1, so a
  // mesh keeps at least one sub-mesh.
  EXPECT_TRUE(mesh.GetTriangles(7).empty());
  mesh.set_subMeshCount(0);
  EXPECT_EQ(mesh.subMeshCount(), 1);
}

TEST(Mesh, BoundsEncloseTheVertices) {
  Mesh mesh;
  FillQuad(mesh);
  EXPECT_EQ(mesh.bounds().min(), Vector3(0, 0, -1));
  EXPECT_EQ(mesh.bounds().max(), Vector3(2, 3, 0));
}

// The bounds are taken four lanes at a time with the last vertex on its own; they must
// be those of a plain per-axis minimum and maximum in vertex order to the bit: extremes
// at either end, NaNs (kept where the plain comparison keeps them) and signed zeros.
TEST(Mesh, BoundsMatchAPlainPerAxisScanToTheBit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // std::min and std::max keep their first argument when the comparison is false. A NaN in the
  // first vertex therefore stays to the end, a NaN in a later vertex is passed over, and of two
  // zeros with different signs the one seen first is kept.
  std::vector<std::vector<Vector3>> sets = {
      {{1, 2, 3}},
      {{0, 0, 0}, {5, -5, 1}},
      {{1, 1, 1}, {2, 2, 2}, {-9, 9, -9}},
      {{nan, 1, 1}, {2, 2, 2}, {0, 0, 0}},
      {{1, 1, 1}, {nan, nan, 2}, {0, 3, 0}},
      {{0.0f, -0.0f, 0.0f}, {-0.0f, 0.0f, -0.0f}},
      {{-0.0f, 0.0f, 0.0f}, {0.0f, -0.0f, 1.0f}, {0.0f, 0.0f, -0.0f}},
  };
  std::mt19937 random(11);
  std::uniform_real_distribution<float> value(-100.0f, 100.0f);
  for (int n : {4, 5, 17, 64}) {
    std::vector<Vector3> set;
    for (int i = 0; i < n; ++i) set.emplace_back(value(random), value(random), value(random));
    sets.push_back(set);
  }
  // Bit patterns are compared because == would call two NaNs different and would call 0.0 and -0.0
  // equal.
  auto bits = [](const Vector3& v) {
    return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                                      std::bit_cast<std::uint32_t>(v.z)};
  };
  for (std::size_t s = 0; s < sets.size(); ++s) {
    SCOPED_TRACE(s);
    const std::vector<Vector3>& vertices = sets[s];
    Vector3 min = vertices[0];
    Vector3 max = vertices[0];
    for (const Vector3& v : vertices) {
      min = Vector3(std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z));
      max = Vector3(std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z));
    }
    // The scan's result is put through a Bounds too, so whatever storing and reading does to the
    // numbers happens on both sides of the comparison.
    engine::Bounds expected;
    expected.SetMinMax(min, max);
    Mesh mesh;
    mesh.SetVertices(vertices);
    mesh.RecalculateBounds();
    EXPECT_EQ(bits(mesh.bounds().min()), bits(expected.min()));
    EXPECT_EQ(bits(mesh.bounds().max()), bits(expected.max()));
  }
}

TEST(Mesh, DrawableOnlyWithMatchingStreams) {
  Mesh mesh;
  FillQuad(mesh);
  EXPECT_TRUE(mesh.IsDrawable());
  // Three uvs for four vertices is a mismatch, but no uvs at all counts as an absent stream and is
  // allowed.
  const std::vector<Vector2> shortUvs(3);
  mesh.SetUVs(shortUvs);
  EXPECT_FALSE(mesh.IsDrawable());
  mesh.SetUVs({});
  EXPECT_TRUE(mesh.IsDrawable());
  // Fewer vertices leave the old triangles pointing past the end.
  const std::vector<Vector3> fewer(2);
  mesh.SetVertices(fewer);
  EXPECT_FALSE(mesh.IsDrawable());
}

// The answer is kept between changes: each change after a drawable answer must be seen.
TEST(Mesh, DrawableAnswerFollowsEveryChange) {
  struct Row {
    const char* name;
    std::function<void(Mesh&)> change;
    bool drawable;
  };
  // A stream that is too long is as bad as one that is too short: five normals do not fit four
  // vertices. In the last row the six vertices are the change, and the uvs and colours left at
  // four no longer fit.
  const std::vector<Row> rows = {
      {"short colours", [](Mesh& m) { m.SetColors32(std::vector<Color32>(3)); }, false},
      {"short normals", [](Mesh& m) { m.SetNormals(std::vector<Vector3>(5)); }, false},
      {"short tangents", [](Mesh& m) { m.SetTangents(std::vector<engine::Vector4>(1)); }, false},
      {"more vertices", [](Mesh& m) { m.SetVertices(std::vector<Vector3>(6)); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Mesh mesh;
    FillQuad(mesh);
    ASSERT_TRUE(mesh.SetTriangles(std::vector<int>{0, 1, 2}, 1));
    // Asking here makes the mesh work out its answer before the change, so a stale answer would
    // show up below.
    ASSERT_TRUE(mesh.IsDrawable());
    row.change(mesh);
    EXPECT_EQ(mesh.IsDrawable(), row.drawable);
    const Mesh copy(mesh);
    EXPECT_EQ(copy.IsDrawable(), row.drawable);
  }
}

// A ranged update writes its range only and keeps every count; one that leaves its
// stream (or names an index past the vertices) is refused and changes nothing.
TEST(Mesh, RangedUpdatesWriteTheirRangeOrNothing) {
  struct Row {
    const char* name;
    std::function<bool(Mesh&)> update;
    bool accepted;
  };
  // The range must end within the stream: two vertices from 2 end at 4 and fit, while two from 3
  // end at 5 and do not. UpdateTriangles takes the sub-mesh, then the first index to write, so two
  // indices from 5 would end at 7 in a list of six.
  const std::vector<Row> rows = {
      {"vertices in range", [](Mesh& m) { return m.UpdateVertices(2, std::vector<Vector3>{{5, 6, 7}, {-4, 1, 0}}); }, true},
      {"vertices up to the end", [](Mesh& m) { return m.UpdateVertices(3, std::vector<Vector3>{{1, 1, 1}}); }, true},
      {"vertices as they stand", [](Mesh& m) { return m.UpdateVertices(1, std::vector<Vector3>{{2, 0, 0}, {2, 3, 0}}); }, true},
      {"vertices past the end", [](Mesh& m) { return m.UpdateVertices(3, std::vector<Vector3>(2)); }, false},
      {"vertices before the start", [](Mesh& m) { return m.UpdateVertices(-1, std::vector<Vector3>(1)); }, false},
      {"uvs in range", [](Mesh& m) { return m.UpdateUVs(1, std::vector<Vector2>{{0.5f, 0.25f}}); }, true},
      {"uvs past the end", [](Mesh& m) { return m.UpdateUVs(4, std::vector<Vector2>(1)); }, false},
      {"colours in range", [](Mesh& m) { return m.UpdateColors32(0, std::vector<Color32>(4, Color32(1, 2, 3, 4))); }, true},
      {"colours past the end", [](Mesh& m) { return m.UpdateColors32(2, std::vector<Color32>(3)); }, false},
      {"indices in range", [](Mesh& m) { return m.UpdateTriangles(0, 3, std::vector<int>{3, 2, 1}); }, true},
      {"an index past the vertices", [](Mesh& m) { return m.UpdateTriangles(0, 3, std::vector<int>{0, 4, 1}); }, false},
      {"a negative index", [](Mesh& m) { return m.UpdateTriangles(0, 0, std::vector<int>{-1}); }, false},
      {"indices past the list", [](Mesh& m) { return m.UpdateTriangles(0, 5, std::vector<int>{0, 1}); }, false},
      {"a missing sub-mesh", [](Mesh& m) { return m.UpdateTriangles(1, 0, std::vector<int>{0}); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Mesh mesh;
    FillQuad(mesh);
    ASSERT_TRUE(mesh.IsDrawable());
    const Mesh before(mesh);
    EXPECT_EQ(row.update(mesh), row.accepted);
    EXPECT_EQ(mesh.vertexCount(), before.vertexCount());
    EXPECT_EQ(mesh.uv().size(), before.uv().size());
    EXPECT_EQ(mesh.colors32().size(), before.colors32().size());
    EXPECT_EQ(mesh.triangles().size(), before.triangles().size());
    if (!row.accepted) {
      EXPECT_EQ(mesh.version(), before.version());
      EXPECT_EQ(mesh.vertices(), before.vertices());
      EXPECT_EQ(mesh.triangles(), before.triangles());
      continue;
    }
    // Values equal to those held are no change.
    EXPECT_EQ(mesh.version() > before.version(), mesh.vertices() != before.vertices() || mesh.uv() != before.uv() ||
                                                     mesh.colors32() != before.colors32() ||
                                                     mesh.triangles() != before.triangles());
    // The same mesh made by the whole-stream setters: same bounds, same drawable answer.
    Mesh rebuilt;
    rebuilt.SetVertices(mesh.vertices());
    rebuilt.SetUVs(mesh.uv());
    rebuilt.SetColors32(mesh.colors32());
    ASSERT_TRUE(rebuilt.SetTriangles(mesh.GetTriangles(0), 0));
    // Bounds must be able to shrink as well as grow. The first row replaces the vertex at z = -1,
    // so the minimum becomes (-4, 0, 0) and the maximum (5, 6, 7); merely widening the old box
    // would leave the minimum z at -1.
    EXPECT_EQ(mesh.bounds().min(), rebuilt.bounds().min());
    EXPECT_EQ(mesh.bounds().max(), rebuilt.bounds().max());
    EXPECT_EQ(mesh.IsDrawable(), rebuilt.IsDrawable());
  }
}

// A mesh that was not drawable is checked again after a ranged update: the update may
// have mended it.
TEST(Mesh, ARangedUpdateOfAnUndrawableMeshIsCheckedAgain) {
  Mesh mesh;
  FillQuad(mesh);
  const std::vector<Vector3> fewer(3);
  mesh.SetVertices(fewer);
  ASSERT_FALSE(mesh.IsDrawable());
  // The quad's second triangle still names vertex 3, which is gone, and the update may not bring
  // that index in again.
  EXPECT_FALSE(mesh.UpdateTriangles(0, 0, std::vector<int>{0, 1, 3}));
  // Uvs and colours still hold four entries for three vertices, so they have to go before the mesh
  // can be drawable.
  mesh.SetUVs({});
  mesh.SetColors32({});
  // This overwrites indices 3 to 5, the old triangle 0, 2, 3, which was the last thing pointing
  // past the end.
  ASSERT_TRUE(mesh.UpdateTriangles(0, 3, std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(mesh.IsDrawable());
}

TEST(Mesh, ClearEmptiesEveryStreamForAnyRebuild) {
  for (bool keepLayout : {true, false}) {
    SCOPED_TRACE(keepLayout ? "keep layout" : "drop layout");
    Mesh mesh;
    FillQuad(mesh);
    const std::vector<int> second = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTriangles(second, 1));
    const auto version = mesh.version();
    mesh.Clear(keepLayout);
    EXPECT_GT(mesh.version(), version);
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_TRUE(mesh.uv().empty());
    EXPECT_TRUE(mesh.colors32().empty());
    EXPECT_TRUE(mesh.triangles().empty());
    EXPECT_EQ(mesh.subMeshCount(), 1);
    // A smaller rebuild that sets only positions and triangles is drawable.
    const std::vector<Vector3> triangle = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three positions would clash with four uvs or colours left from the quad, so this also shows
    // that Clear dropped them whichever way it was called.
    mesh.SetVertices(triangle);
    ASSERT_TRUE(mesh.SetTriangles(second, 0));
    EXPECT_TRUE(mesh.IsDrawable());
  }
}

}  // namespace

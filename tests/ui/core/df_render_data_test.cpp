/*
 * Checks a render buffer's validity rule, merging, transforming and shared pool, and the batch
 * that joins several buffers into one. The plain tests use buffers on the stack; the pool tests
 * take them with Obtain and hand them back with Release. The free list and its byte total are
 * static, so they belong to no single test. Buffers are filled by hand with quads or bare counts,
 * then counts, indices and coordinates are read back.
 */
#include "ui/core/df_render_data.h"

#include <gtest/gtest.h>

#include "ui/core/df_render_batch.h"

namespace {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

// A quad of 4 vertices and 6 indices at x offset `x`.
void AddQuad(dfRenderData& data, float x) {
  // Taken before the vertices go in: a quad appended after 4 existing vertices gets the indices 4,
  // 5, 7, 7, 5, 6.
  const int base = data.Vertices.Count();
  data.Vertices.Add(Vector3(x, 0, 0), Vector3(x + 1, 0, 0));
  data.Vertices.Add(Vector3(x + 1, -1, 0), Vector3(x, -1, 0));
  for (int i = 0; i < 4; ++i) data.UV.Add(Vector2(0, 0)), data.Colors.Add(Color32(255, 255, 255, 255));
  // The corners run top left, top right, bottom right, bottom left, and the two triangles share
  // the diagonal from 1 to 3.
  for (int i : {0, 1, 3, 3, 1, 2}) data.Triangles.Add(base + i);
}

// The pool is flushed on both sides of a test: exact counts such as PoolCount() == 2 hold only
// from an empty start, and nothing pooled here is left for later tests.
class dfRenderDataPool : public ::testing::Test {
 protected:
  void SetUp() override { dfRenderData::FlushObjectPool(); }
  void TearDown() override { dfRenderData::FlushObjectPool(); }
};

TEST(dfRenderData, ValidityCountsVerticesUvsAndColours) {
  struct Row {
    const char* name;
    int vertices, uvs, colors;
    bool valid;
  };
  // The rows sit on both sides of the limits: 0 and 65001 vertices fail, 1 and 65000 pass, and
  // with 4 vertices a single missing UV or colour is enough to fail.
  const Row rows[] = {
      {"empty", 0, 0, 0, false},         {"65000", 65000, 65000, 65000, true},
      {"65001", 65001, 65001, 65001, false}, {"uv short", 4, 3, 4, false},
      {"colour short", 4, 4, 3, false},  {"one", 1, 1, 1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    dfRenderData data;
    for (int i = 0; i < row.vertices; ++i) data.Vertices.Add(Vector3());
    for (int i = 0; i < row.uvs; ++i) data.UV.Add(Vector2());
    for (int i = 0; i < row.colors; ++i) data.Colors.Add(Color32());
    EXPECT_EQ(data.IsValid(), row.valid);
    data.Normals.Add(Vector3());  // never part of the test
    EXPECT_EQ(data.IsValid(), row.valid);
  }
}

TEST(dfRenderData, MergeRebasesTheSecondBuffersIndices) {
  dfRenderData target, other;
  AddQuad(target, 0);
  AddQuad(other, 0);
  other.Transform = engine::Matrix4x4::Translate(Vector3(10, 0, 0));
  const auto ownMatrix = target.Transform;
  target.Merge(other, true);
  ASSERT_EQ(target.Vertices.Count(), 8);
  ASSERT_EQ(target.Triangles.Count(), 12);
  // The last six are other's 0, 1, 3, 3, 1, 2, each raised by the 4 vertices the target already
  // held.
  const int expected[] = {0, 1, 3, 3, 1, 2, 4, 5, 7, 7, 5, 6};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(target.Triangles[i], expected[i]) << i;
  EXPECT_EQ(target.Vertices[0].x, 0.0f);  // the receiver's own vertices stay
  EXPECT_EQ(target.Vertices[4].x, 10.0f);  // the merged ones go through other's matrix
  EXPECT_TRUE(target.Transform == ownMatrix);

  dfRenderData plain;
  // With false the matrix of other is left out, so x stays 0 instead of becoming 10.
  plain.Merge(other, false);
  EXPECT_EQ(plain.Vertices[0].x, 0.0f);
}

TEST(dfRenderData, ApplyTransformMovesVerticesNotNormals) {
  dfRenderData data;
  data.Vertices.Add(Vector3(1, 2, 3));
  data.Normals.Add(Vector3(0, 0, 1));
  data.ApplyTransform(engine::Matrix4x4::Translate(Vector3(5, 0, 0)));
  EXPECT_EQ(data.Vertices[0].x, 6.0f);
  EXPECT_EQ(data.Normals[0].x, 0.0f);
  EXPECT_EQ(data.Normals[0].z, 1.0f);
}

TEST_F(dfRenderDataPool, ReleasedBuffersComeBackFirstInFirstOut) {
  dfRenderData* a = dfRenderData::Obtain();
  dfRenderData* b = dfRenderData::Obtain();
  EXPECT_EQ(a->Vertices.Capacity(), 128);  // capacity 32 rounds up to the list step
  AddQuad(*a, 0);
  // Measured with a quad inside, yet the pool total below must match it: the estimate follows the
  // capacity, not the number of vertices in use.
  const int sizeA = a->EstimateMemorySize();
  a->Release();
  b->Release();
  EXPECT_EQ(dfRenderData::PoolCount(), 2);
  EXPECT_EQ(dfRenderData::PooledSize(), sizeA + b->EstimateMemorySize());
  // a was released first, so it comes out first, now empty, and its bytes leave the pool's total.
  dfRenderData* again = dfRenderData::Obtain();
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->Vertices.Count(), 0);
  EXPECT_EQ(dfRenderData::PooledSize(), b->EstimateMemorySize());
  again->Release();
}

TEST_F(dfRenderDataPool, PoolRefusesBuffersPastItsByteLimit) {
  dfRenderData* big = dfRenderData::Obtain();
  // 12 + 12 + 8 + 16 + 6 + 4 bytes per vertex slot: 100,000 slots is far above 5 MiB.
  big->EnsureCapacity(100000);
  // 58 bytes times 100,000 slots is 5,800,000, against 5,242,880 for 5 MiB. Below the limit the
  // release would pool the buffer and the refusal would go untested.
  ASSERT_GE(big->EstimateMemorySize(), dfRenderData::kMaxPooledBytes);
  big->Release();  // freed, not pooled
  // The buffer is gone after its release, so only the static counters may be read here.
  EXPECT_EQ(dfRenderData::PoolCount(), 0);
  EXPECT_EQ(dfRenderData::PooledSize(), 0);

  dfRenderData* small = dfRenderData::Obtain();
  small->Release();
  EXPECT_EQ(dfRenderData::PoolCount(), 1);
}

TEST_F(dfRenderDataPool, DoubleReleaseIsRefused) {
  dfRenderData* buffer = dfRenderData::Obtain();
  buffer->Release();
  // If this queued the buffer again, the two Obtain calls below would hand one buffer to two
  // owners.
  buffer->Release();
  EXPECT_EQ(dfRenderData::PoolCount(), 1);
  dfRenderData* first = dfRenderData::Obtain();
  dfRenderData* second = dfRenderData::Obtain();
  EXPECT_NE(first, second);
  first->Release();
  second->Release();
}

TEST_F(dfRenderDataPool, FlushEmptiesThePool) {
  dfRenderData* buffer = dfRenderData::Obtain();
  buffer->Release();
  dfRenderData::FlushObjectPool();
  EXPECT_EQ(dfRenderData::PoolCount(), 0);
  EXPECT_EQ(dfRenderData::PooledSize(), 0);
}

TEST_F(dfRenderDataPool, BatchCombinesWithRebasedIndicesAndTheFirstMaterial) {
  engine::Material first, second;
  dfRenderData a, b;
  AddQuad(a, 0);
  AddQuad(b, 5);
  a.Material = &first;
  b.Material = &second;
  {
    dfRenderBatch empty;
    // An empty batch still returns a buffer, without geometry or material, and the caller has to
    // release it like any other.
    dfRenderData* combined = empty.Combine();
    EXPECT_EQ(combined->Vertices.Count(), 0);
    EXPECT_FALSE(combined->Material);
    combined->Release();
  }
  dfRenderBatch batch;
  batch.Add(&a);
  batch.Add(&b);
  // The first buffer added decides the material; adding b with another one does not change it.
  EXPECT_EQ(batch.Material.get(), &first);
  dfRenderData* combined = batch.Combine();
  EXPECT_EQ(combined->Material.get(), &first);
  ASSERT_EQ(combined->Triangles.Count(), 12);
  // Index 6 is b's first index, 0, raised by a's 4 vertices; vertex 4 is b's first corner, at x =
  // 5.
  EXPECT_EQ(combined->Triangles[6], 4);
  EXPECT_EQ(combined->Vertices[4].x, 5.0f);
  combined->Release();
}

}  // namespace

/*
 * Keeps geometry buffers in circulation through one process-wide pool, and joins or transforms
 * their contents. Obtain takes from the front of the queue and Release puts cleared buffers at the
 * back, with one mutex guarding the queue, its byte total and the inPool_ flags. The geometry
 * methods take no lock, so a buffer must have a single user between the two calls.
 */
#include "ui/core/df_render_data.h"

#include <cmath>

#include "engine/debug.h"

dfRenderData::dfRenderData(int capacity)
    : Vertices(capacity), UV(capacity), Colors(capacity), Triangles(capacity), Normals(capacity), Tangents(capacity) {
  Transform = engine::Matrix4x4::identity;
}

dfRenderData::Pool& dfRenderData::GetPool() {
  // Never freed: buffers may be released by other statics' destructors at exit.
  static Pool* pool = new Pool();
  return *pool;
}

dfRenderData* dfRenderData::Obtain() {
  Pool& pool = GetPool();
  std::lock_guard lock(pool.mutex);
  if (pool.queue.Count() == 0) {
    auto* buffer = new dfRenderData(kDefaultCapacity);
    // Only buffers born here carry this flag. Release merely clears the others, whose memory
    // belongs to whoever constructed them.
    buffer->pooled_ = true;
    return buffer;
  }
  dfRenderData* buffer = pool.queue.Dequeue();
  // Has to take off exactly what Release added, so nobody may touch the lists of a queued buffer.
  pool.pooledSize -= buffer->EstimateMemorySize();
  buffer->inPool_ = false;
  return buffer;
}

void dfRenderData::Release() {
  Pool& pool = GetPool();
  std::unique_lock lock(pool.mutex);
  if (inPool_) {
    engine::Debug::LogError("dfRenderData: a buffer was released twice; the second release is ignored");
    return;
  }
  const int size = EstimateMemorySize();
  Clear();
  if (!pooled_) return;
  if (pool.pooledSize + size < kMaxPooledBytes) {
    pool.pooledSize += size;
    inPool_ = true;
    pool.queue.Enqueue(this);
    return;
  }
  // The buffer is not in the queue, so no other thread can obtain it, and none has to wait while
  // its arrays are freed.
  lock.unlock();
  delete this;
}

void dfRenderData::FlushObjectPool() {
  Pool& pool = GetPool();
  std::lock_guard lock(pool.mutex);
  while (pool.queue.Count() > 0) {
    dfRenderData* buffer = pool.queue.Dequeue();
    buffer->Vertices.TrimExcess();
    buffer->Triangles.TrimExcess();
    buffer->UV.TrimExcess();
    buffer->Colors.TrimExcess();
    delete buffer;
  }
  pool.pooledSize = 0;
}

int dfRenderData::PoolCount() {
  Pool& pool = GetPool();
  std::lock_guard lock(pool.mutex);
  return pool.queue.Count();
}

int dfRenderData::PooledSize() {
  Pool& pool = GetPool();
  std::lock_guard lock(pool.mutex);
  return pool.pooledSize;
}

void dfRenderData::Clear() {
  Material.reset();
  Shader.reset();
  Transform = engine::Matrix4x4::identity;
  Checksum = 0;
  Intersection = 0;
  Vertices.Clear();
  UV.Clear();
  Normals.Clear();
  Tangents.Clear();
  Triangles.Clear();
  Colors.Clear();
}

void dfRenderData::EnsureCapacity(int vertexCount) {
  Vertices.EnsureCapacity(vertexCount);
  // A quad has 4 vertices and two triangles, so 4 vertices ask for 6 indices; 5 round up to 8.
  Triangles.EnsureCapacity(static_cast<int>(std::ceil(static_cast<float>(vertexCount) * 1.5f)));
  UV.EnsureCapacity(vertexCount);
  Colors.EnsureCapacity(vertexCount);
  Normals.EnsureCapacity(vertexCount);
  Tangents.EnsureCapacity(vertexCount);
}

void dfRenderData::Merge(const dfRenderData& other, bool transformVertices) {
  const int base = Vertices.Count();
  Vertices.AddRange(other.Vertices);
  if (transformVertices) {
    // Fetched after AddRange, which may move the array. Only the tail from base on is transformed;
    // the earlier vertices are already in place.
    engine::Vector3* vertices = Vertices.Items();
    const int end = Vertices.Count();
    for (int i = base; i < end; ++i) vertices[i] = other.Transform.MultiplyPoint(vertices[i]);
  }
  const int first = Triangles.Count();
  Triangles.AddRange(other.Triangles);
  int* indices = Triangles.Items();
  const int end = Triangles.Count();
  for (int i = first; i < end; ++i) indices[i] += base;
  UV.AddRange(other.UV);
  Colors.AddRange(other.Colors);
  Normals.AddRange(other.Normals);
  Tangents.AddRange(other.Tangents);
}

// Works in place and leaves Transform alone, so a second call compounds the first.
void dfRenderData::ApplyTransform(const engine::Matrix4x4& matrix) {
  engine::Vector3* vertices = Vertices.Items();
  for (int i = 0; i < Vertices.Count(); ++i) vertices[i] = matrix.MultiplyPoint(vertices[i]);
  engine::Vector3* normals = Normals.Items();
  for (int i = 0; i < Normals.Count(); ++i) normals[i] = matrix.MultiplyVector(normals[i]);
}

// With all six lists at capacity 32 this gives 768 + 256 + 512 + 256 = 1792 bytes.
int dfRenderData::EstimateMemorySize() const {
  // 32-bit arithmetic, as the pool limit is counted.
  const std::uint32_t bytes = 12u * static_cast<std::uint32_t>(Vertices.Capacity() + Normals.Capacity()) +
                              8u * static_cast<std::uint32_t>(UV.Capacity()) +
                              16u * static_cast<std::uint32_t>(Tangents.Capacity()) +
                              4u * static_cast<std::uint32_t>(Triangles.Capacity() + Colors.Capacity());
  return static_cast<int>(bytes);
}

// T counts indices, not triangles: a single quad reads V:4 T:6 U:4 C:4.
std::string dfRenderData::ToString() const {
  return "V:" + std::to_string(Vertices.Count()) + " T:" + std::to_string(Triangles.Count()) +
         " U:" + std::to_string(UV.Count()) + " C:" + std::to_string(Colors.Count());
}

#pragma once
// dfRenderData: the toolkit's unit of geometry (one control's, or one text or sprite
// run's, triangles with their vertices, texture coordinates and colours), the material
// and shader to draw it with and the matrix to world space. Buffers are pooled: Obtain
// and Release keep their list arrays alive, so steady-state rendering allocates nothing.
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/math/color32.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/ref.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "ui/core/df_list.h"
#include "ui/core/df_queue.h"
#include "ui/core/i_releasable.h"

class dfRenderData final : public IReleasable {
 public:
  // Most vertices one drawable buffer may hold.
  static constexpr int kMaxVertices = 65000;
  static constexpr int kDefaultCapacity = 32;
  // The pool keeps buffers while the arrays it holds are estimated below this size.
  static constexpr int kMaxPooledBytes = 0x500000;

  // Outcome of the last clip-region test, cached by the triangle clipping region.
  enum IntersectionCode : int { kOutside = 0, kInside = 1, kIntersecting = 2 };

  engine::Ref<engine::Material> Material;
  // Replaces the material's own shader when batched; null keeps the material's.
  engine::Ref<engine::Shader> Shader;
  // Local-to-world matrix of the producer.
  engine::Matrix4x4 Transform;
  // The lists whose counts every render compares come first, side by side.
  dfList<engine::Vector3> Vertices;
  dfList<engine::Vector2> UV;
  dfList<engine::Color32> Colors;
  // Three per triangle, counted from this buffer's first vertex.
  dfList<int> Triangles;
  dfList<engine::Vector3> Normals;
  dfList<engine::Vector4> Tangents;
  std::uint32_t Checksum = 0;
  int Intersection = 0;

  dfRenderData() : dfRenderData(kDefaultCapacity) {}
  explicit dfRenderData(int capacity);
  dfRenderData(const dfRenderData&) = delete;
  dfRenderData& operator=(const dfRenderData&) = delete;
  ~dfRenderData() = default;

  // The earliest released buffer, cleared, or a new one; the caller owns it until Release.
  static dfRenderData* Obtain();
  // Clears the buffer and pools it while the pool stays under its size limit, else frees
  // it. The caller must not use it afterwards. A buffer made with a constructor is only
  // cleared. A second release of a pooled buffer is refused with an error.
  void Release() override;
  void Dispose() { Release(); }
  // Frees every pooled buffer.
  static void FlushObjectPool();
  // Pooled buffers and their estimated bytes (diagnostics and tests).
  static int PoolCount();
  static int PooledSize();

  void Clear();
  // Room for `vertexCount` vertices and 1.5 indices per vertex (quads fit without growth).
  void EnsureCapacity(int vertexCount);
  // 1 to kMaxVertices vertices, with one texture coordinate and one colour each.
  bool IsValid() const {
    const int n = Vertices.Count();
    return n > 0 && n <= kMaxVertices && UV.Count() == n && Colors.Count() == n;
  }

  // Appends `other`, re-basing its indices onto this buffer's vertices; with
  // transformVertices its vertices go through other's matrix. This buffer's material,
  // shader and matrix stay as they are.
  void Merge(const dfRenderData& other, bool transformVertices = true);
  void MergeTransformed(const dfRenderData& other) { Merge(other, true); }
  void ApplyTransform(const engine::Matrix4x4& matrix);

  // Bytes held by the list arrays (by capacity, not count).
  int EstimateMemorySize() const;
  std::string ToString() const;

 private:
  struct Pool {
    std::mutex mutex;
    dfQueue<dfRenderData*> queue;
    int pooledSize = 0;
  };
  static Pool& GetPool();

  bool pooled_ = false;
  bool inPool_ = false;
};

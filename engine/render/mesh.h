#pragma once
// A mesh: vertex streams (positions, texture coordinates, 32-bit colours, optional normals
// and tangents) and one triangle list per sub-mesh, each drawn with its own material.
// Indices are 32-bit, so a mesh is not limited to 65,535 vertices.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color32.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/object.h"

namespace engine {

class Mesh;

// Index width a device needs for a mesh: 16-bit indices reach 65,535 vertices. Ours are
// always 32-bit in memory; the format records what a combined mesh needs.
enum class IndexFormat { UInt16 = 0, UInt32 = 1 };

// One part of a mesh combine: a sub-mesh of a mesh placed by a matrix.
struct CombineInstance {
  const Mesh* mesh = nullptr;
  int subMeshIndex = 0;
  Matrix4x4 transform = Matrix4x4::identity;
};

class Mesh final : public Object {
 public:
  explicit Mesh(std::string name = {});
  Mesh(const Mesh&) = default;

  // Empties the mesh: every vertex stream and every sub-mesh's triangles; the vertex count
  // becomes 0 and the sub-mesh count 1. keepVertexLayout only keeps the callers' spelling.
  void Clear(bool keepVertexLayout = true);

  // Hints that the mesh is rebuilt often; kept for the renderer, changes nothing else.
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }

  // Vertex streams. Setting positions sets the vertex count; the other streams must be
  // empty or of that length when the mesh is drawn (see IsDrawable).
  void SetVertices(std::span<const Vector3> vertices);
  void SetUVs(std::span<const Vector2> uvs);
  void SetColors32(std::span<const Color32> colors);
  void SetNormals(std::span<const Vector3> normals);
  void SetTangents(std::span<const Vector4> tangents);

  // Ranged updates: overwrite `values.size()` entries from `start` on, keeping every
  // count, so a caller that changed a few entries of a large mesh copies only those.
  // Each returns false, changing nothing, when the range leaves the stream. Updating
  // positions recalculates the bounds when calculateBounds (as SetTriangles would);
  // positions equal to the bit to those held change nothing (no new version).
  bool UpdateVertices(int start, std::span<const Vector3> values, bool calculateBounds = true);
  bool UpdateUVs(int start, std::span<const Vector2> values);
  bool UpdateColors32(int start, std::span<const Color32> values);
  // Also false when an index is outside the vertex streams or subMesh does not exist.
  bool UpdateTriangles(int subMesh, int start, std::span<const int> values);

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color32>& colors32() const { return colors32_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector4>& tangents() const { return tangents_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  // Number of sub-meshes (at least 1). Growing adds empty ones, shrinking drops the last.
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void set_subMeshCount(int count);

  // Sets the triangle list (three indices per triangle) of `subMesh`, growing the sub-mesh
  // count when needed. Returns false, changing nothing, when the index count is not a
  // multiple of 3, an index is outside the vertex streams, or subMesh is negative.
  bool SetTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds = true);
  // Empty for a sub-mesh that does not exist.
  std::span<const int> GetTriangles(int subMesh) const;
  // All sub-meshes' indices, in order.
  std::vector<int> triangles() const;

  // Axis-aligned box of the vertices (set by SetTriangles and RecalculateBounds).
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();

  // True when every non-empty stream matches the vertex count and every index is in range.
  bool IsDrawable() const;

  IndexFormat indexFormat() const { return indexFormat_; }
  void set_indexFormat(IndexFormat value) { indexFormat_ = value; }

  // Replaces this mesh with the parts: their vertices placed by each part's matrix (when
  // useMatrices), in one sub-mesh when mergeSubMeshes, else one sub-mesh per part.
  // Streams that some parts lack are filled with defaults (white, zero) when others have
  // them. Parts without a mesh, or with a sub-mesh it lacks, add nothing. A result of
  // more than 65,535 vertices gets the 32-bit index format.
  void CombineMeshes(std::span<const CombineInstance> parts, bool mergeSubMeshes = true, bool useMatrices = true);

  // Bumped by every change, so a renderer can tell a rebuilt mesh from an unchanged one.
  std::uint32_t version() const { return version_; }

 protected:
  void DestroyObject() override { MarkDestroyed(); }

 private:
  bool CheckDrawable() const;
  // A ranged update within the streams' lengths changed no count: a drawable mesh stays
  // drawable without its indices being read again.
  void KeepDrawableVerdict(bool wasKnownDrawable);
  // Writes a range of one stream (checked to fit), keeping the drawable answer.
  template <class T>
  bool UpdateStream(std::vector<T>& stream, int start, std::span<const T> values);
  bool KnownDrawable() const { return drawableKnown_ && drawableVersion_ == version_ && drawable_; }

  std::vector<Vector3> vertices_;
  std::vector<Vector2> uv_;
  std::vector<Color32> colors32_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<std::vector<int>> subMeshes_ = std::vector<std::vector<int>>(1);
  Bounds bounds_{};
  bool dynamic_ = false;
  IndexFormat indexFormat_ = IndexFormat::UInt16;
  std::uint32_t version_ = 0;
  // IsDrawable's answer for the version it was worked out at: every frame asks it of
  // every mesh drawn, and it reads every index.
  mutable bool drawableKnown_ = false;
  mutable bool drawable_ = false;
  mutable std::uint32_t drawableVersion_ = 0;
};

}  // namespace engine

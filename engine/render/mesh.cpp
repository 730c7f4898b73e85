#include "engine/render/mesh.h"

#include <algorithm>
#include <climits>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// True when every index lies in [0, vertexCount). One pass of minimum and maximum, which
// the compiler turns into vector code, instead of a branch per index: the GUI sets and
// checks thousands of indices per render.
bool IndicesFit(std::span<const int> indices, std::size_t vertexCount) {
  int lo = INT_MAX;
  int hi = INT_MIN;
  for (const int index : indices) {
    lo = std::min(lo, index);
    hi = std::max(hi, index);
  }
  return indices.empty() || (lo >= 0 && static_cast<std::size_t>(hi) < vertexCount);
}

static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are read as packed floats");

}  // namespace

Mesh::Mesh(std::string name) : Object(std::move(name)) {}

void Mesh::Clear(bool keepVertexLayout) {
  // The layout (which streams exist) is implied by the streams set next, so there is
  // nothing to keep: the data goes either way and the vertex count becomes 0.
  (void)keepVertexLayout;
  vertices_.clear();
  uv_.clear();
  colors32_.clear();
  normals_.clear();
  tangents_.clear();
  subMeshes_.resize(1);
  subMeshes_[0].clear();
  bounds_ = Bounds{};
  ++version_;
}

void Mesh::SetVertices(std::span<const Vector3> vertices) {
  vertices_.assign(vertices.begin(), vertices.end());
  ++version_;
}

void Mesh::SetUVs(std::span<const Vector2> uvs) {
  uv_.assign(uvs.begin(), uvs.end());
  ++version_;
}

void Mesh::SetColors32(std::span<const Color32> colors) {
  colors32_.assign(colors.begin(), colors.end());
  ++version_;
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
  normals_.assign(normals.begin(), normals.end());
  ++version_;
}

void Mesh::SetTangents(std::span<const Vector4> tangents) {
  tangents_.assign(tangents.begin(), tangents.end());
  ++version_;
}

namespace {

// Whether [start, start + n) lies inside a stream of `size` entries.
bool RangeFits(int start, std::size_t n, std::size_t size) {
  return start >= 0 && static_cast<std::size_t>(start) <= size && n <= size - static_cast<std::size_t>(start);
}

}  // namespace

void Mesh::KeepDrawableVerdict(bool wasKnownDrawable) {
  if (!wasKnownDrawable) return;
  drawableVersion_ = version_;
}

template <class T>
bool Mesh::UpdateStream(std::vector<T>& stream, int start, std::span<const T> values) {
  if (!RangeFits(start, values.size(), stream.size())) return false;
  const bool drawable = KnownDrawable();
  std::copy(values.begin(), values.end(), stream.begin() + start);
  ++version_;
  KeepDrawableVerdict(drawable);
  return true;
}

bool Mesh::UpdateVertices(int start, std::span<const Vector3> values, bool calculateBounds) {
  if (!RangeFits(start, values.size(), vertices_.size())) return false;
  // Positions written as they stand change nothing, the bounds included: a caller that
  // rewrote a colour need not pay for a scan of every vertex.
  if (values.empty() || std::memcmp(values.data(), vertices_.data() + start, values.size_bytes()) == 0) return true;
  UpdateStream(vertices_, start, values);
  if (calculateBounds) RecalculateBounds();
  return true;
}

bool Mesh::UpdateUVs(int start, std::span<const Vector2> values) { return UpdateStream(uv_, start, values); }

bool Mesh::UpdateColors32(int start, std::span<const Color32> values) { return UpdateStream(colors32_, start, values); }

bool Mesh::UpdateTriangles(int subMesh, int start, std::span<const int> values) {
  if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= subMeshes_.size()) return false;
  if (!IndicesFit(values, vertices_.size())) return false;
  return UpdateStream(subMeshes_[static_cast<std::size_t>(subMesh)], start, values);
}

void Mesh::set_subMeshCount(int count) {
  subMeshes_.resize(static_cast<std::size_t>(std::max(count, 1)));
  ++version_;
}

bool Mesh::SetTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds) {
  if (subMesh < 0 || triangles.size() % 3 != 0) return false;
  if (!IndicesFit(triangles, static_cast<std::size_t>(std::max(this->vertexCount(), 0)))) return false;
  if (static_cast<std::size_t>(subMesh) >= subMeshes_.size()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
  subMeshes_[static_cast<std::size_t>(subMesh)].assign(triangles.begin(), triangles.end());
  if (calculateBounds) RecalculateBounds();
  ++version_;
  return true;
}

std::span<const int> Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || static_cast<std::size_t>(subMesh) >= subMeshes_.size()) return {};
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> all;
  for (const auto& list : subMeshes_) all.insert(all.end(), list.begin(), list.end());
  return all;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds{};
    return;
  }
  Vector3 min = vertices_[0];
  Vector3 max = vertices_[0];
  std::size_t scalarFrom = 0;
#if defined(__SSE2__)
  // Four lanes, the fourth ignored; the last vertex is done below, since a four-float
  // load of it would read past the array. minps/maxps return their second operand when
  // a lane is unordered or the values are equal, which is exactly what std::min(acc, v)
  // and std::max(acc, v) keep, so the result is the same to the bit, NaNs and signed
  // zeros included.
  const float* data = &vertices_[0].x;
  __m128 lo = _mm_set_ps(0.0f, min.z, min.y, min.x);
  __m128 hi = lo;
  const std::size_t vectorCount = vertices_.size() - 1;
  for (std::size_t i = 0; i < vectorCount; ++i) {
    const __m128 v = _mm_loadu_ps(data + 3 * i);
    lo = _mm_min_ps(v, lo);
    hi = _mm_max_ps(v, hi);
  }
  alignas(16) float l[4];
  alignas(16) float h[4];
  _mm_store_ps(l, lo);
  _mm_store_ps(h, hi);
  min = Vector3(l[0], l[1], l[2]);
  max = Vector3(h[0], h[1], h[2]);
  scalarFrom = vectorCount;
#endif
  for (std::size_t i = scalarFrom; i < vertices_.size(); ++i) {
    const Vector3& v = vertices_[i];
    min.x = std::min(min.x, v.x), min.y = std::min(min.y, v.y), min.z = std::min(min.z, v.z);
    max.x = std::max(max.x, v.x), max.y = std::max(max.y, v.y), max.z = std::max(max.z, v.z);
  }
  bounds_.SetMinMax(min, max);
}

bool Mesh::IsDrawable() const {
  if (drawableKnown_ && drawableVersion_ == version_) return drawable_;
  drawable_ = CheckDrawable();
  drawableVersion_ = version_;
  drawableKnown_ = true;
  return drawable_;
}

bool Mesh::CheckDrawable() const {
  const std::size_t n = vertices_.size();
  auto fits = [n](std::size_t size) { return size == 0 || size == n; };
  if (!fits(uv_.size()) || !fits(colors32_.size()) || !fits(normals_.size()) || !fits(tangents_.size())) return false;
  for (const auto& list : subMeshes_) {
    if (list.size() % 3 != 0) return false;
    if (!IndicesFit(list, n)) return false;
  }
  return true;
}

}  // namespace engine

namespace engine {

void Mesh::CombineMeshes(std::span<const CombineInstance> parts, bool mergeSubMeshes, bool useMatrices) {
  bool anyUv = false, anyColours = false, anyNormals = false;
  for (const CombineInstance& part : parts) {
    if (part.mesh == nullptr) continue;
    anyUv = anyUv || !part.mesh->uv().empty();
    anyColours = anyColours || !part.mesh->colors32().empty();
    anyNormals = anyNormals || !part.mesh->normals().empty();
  }
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  std::vector<Color32> colours;
  std::vector<Vector3> normals;
  std::vector<std::vector<int>> subMeshes;
  if (mergeSubMeshes) subMeshes.emplace_back();
  for (const CombineInstance& part : parts) {
    const Mesh* mesh = part.mesh;
    if (mesh == nullptr || part.subMeshIndex < 0 || part.subMeshIndex >= mesh->subMeshCount()) continue;
    const int base = static_cast<int>(vertices.size());
    const std::size_t n = mesh->vertices().size();
    for (std::size_t i = 0; i < n; ++i) {
      const Vector3& p = mesh->vertices()[i];
      vertices.push_back(useMatrices ? part.transform.MultiplyPoint3x4(p) : p);
      if (anyUv) uvs.push_back(mesh->uv().size() == n ? mesh->uv()[i] : Vector2(0.0f, 0.0f));
      if (anyColours) colours.push_back(mesh->colors32().size() == n ? mesh->colors32()[i] : Color32(255, 255, 255, 255));
      if (anyNormals) {
        const Vector3 normal = mesh->normals().size() == n ? mesh->normals()[i] : Vector3(0.0f, 0.0f, 0.0f);
        normals.push_back(useMatrices ? part.transform.MultiplyVector(normal).normalized() : normal);
      }
    }
    if (!mergeSubMeshes) subMeshes.emplace_back();
    std::vector<int>& out = subMeshes.back();
    for (const int index : mesh->GetTriangles(part.subMeshIndex)) out.push_back(base + index);
  }
  Clear();
  SetVertices(vertices);
  if (anyUv) SetUVs(uvs);
  if (anyColours) SetColors32(colours);
  if (anyNormals) SetNormals(normals);
  if (subMeshes.empty()) subMeshes.emplace_back();
  set_subMeshCount(static_cast<int>(subMeshes.size()));
  for (std::size_t i = 0; i < subMeshes.size(); ++i) SetTriangles(subMeshes[i], static_cast<int>(i), false);
  RecalculateBounds();
  indexFormat_ = vertices.size() > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16;
}

}  // namespace engine

#include "engine/render/mesh.h"

#include <algorithm>

namespace engine {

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

void Mesh::set_subMeshCount(int count) {
  subMeshes_.resize(static_cast<std::size_t>(std::max(count, 1)));
  ++version_;
}

bool Mesh::SetTriangles(std::span<const int> triangles, int subMesh, bool calculateBounds) {
  if (subMesh < 0 || triangles.size() % 3 != 0) return false;
  const int vertexCount = this->vertexCount();
  for (int index : triangles) {
    if (index < 0 || index >= vertexCount) return false;
  }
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
  for (const Vector3& v : vertices_) {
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
    for (int index : list) {
      if (index < 0 || static_cast<std::size_t>(index) >= n) return false;
    }
  }
  return true;
}

}  // namespace engine

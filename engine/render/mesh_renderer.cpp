/*
 * Keeps one process-wide list of enabled renderers, which OnEnable joins and OnDisable and the
 * destructor leave, and works out a renderer's world box from its filter's mesh. The filter lookup
 * is remembered until the structure version moves.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/structure_version.h"
#include "engine/transform.h"

namespace engine {

namespace {

// Never destroyed: renderers leave it from their destructors, which may run at exit.
std::vector<MeshRenderer*>& Enabled() {
  static auto* list = new std::vector<MeshRenderer*>();
  return *list;
}

// Fills the gap with the last entry instead of shifting the rest, so the order changes. A renderer
// not listed is ignored, which lets the destructor run after OnDisable.
void Unlist(MeshRenderer* renderer) {
  std::vector<MeshRenderer*>& list = Enabled();
  auto it = std::find(list.begin(), list.end(), renderer);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

}  // namespace

MeshRenderer::~MeshRenderer() { Unlist(this); }

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() { return Enabled(); }

void MeshRenderer::OnEnable() {
  std::vector<MeshRenderer*>& list = Enabled();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void MeshRenderer::OnDisable() { Unlist(this); }

const MeshFilter* MeshRenderer::filter() const {
  FilterMemo& memo = filterMemo_;
  const std::uint64_t version = StructureVersion();
  // A null result is remembered too, so an object without a filter is not searched on every call.
  if (!memo.valid || memo.structureVersion != version) {
    memo.filter = GetComponent<MeshFilter>();
    memo.structureVersion = version;
    memo.valid = true;
  }
  return memo.filter;
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = this->filter();
  const Mesh* mesh = filter != nullptr ? filter->sharedMesh() : nullptr;
  if (mesh == nullptr || mesh->vertexCount() == 0) return Bounds{};
  const Matrix4x4 m = transform()->localToWorldMatrix();
  // Starting from the first vertex rather than zero keeps the origin out: world x of 5 and 7 gives
  // 5 to 7, not 0 to 7.
  Vector3 lo = m.MultiplyPoint(mesh->vertices().front());
  Vector3 hi = lo;
  for (const Vector3& v : mesh->vertices()) {
    const Vector3 w = m.MultiplyPoint(v);
    lo = Vector3::Min(lo, w);
    hi = Vector3::Max(hi, w);
  }
  Bounds result{};
  result.SetMinMax(lo, hi);
  return result;
}

}  // namespace engine

/*
 * Merges the meshes of many objects into fewer ones, grouped by material, to be drawn in place of
 * the sources. Combine removes duplicates, optionally sorts the objects into grid cells, and hands
 * each group to CombineGroup, which moves the sources under a root, batches their meshes by
 * material, builds the combined children and then destroys the sources or moves them back with
 * their renderers off. Kept records, keyed by the result's instance id, let Uncombine destroy the
 * result and switch the sources on again. Roots, records and the holder are shared static state
 * that Reset clears.
 */
#include "world/effects/mesh_combine_utility.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "engine/debug.h"
#include "engine/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/static_reset.h"
#include "engine/transform.h"

namespace {

constexpr const char* kNothingToCombine = "MeshCombiner: nothing to combine.";
constexpr const char* kNoCellSize = "MeshCombiner: a grid needs a cell size above 0; combining everything at once.";
constexpr const char* kNoResult = "MeshCombiner: there is no combined result to undo.";
constexpr const char* kNoRecords = "MeshCombiner: nothing was recorded to undo yet.";
constexpr const char* kNotRecorded = "MeshCombiner: this result was combined without a record; it cannot be undone.";
constexpr const char* kResultRootName = "Combined meshes ";
constexpr const char* kHolderName = "Mesh combiner";
constexpr const char* kCellRootName = "Combined cell";
constexpr const char* kCombinedPrefix = "Combined ";
constexpr const char* kSeparator = "_";

// Registers Reset during static initialisation; the comma expression turns the call into an
// initialiser, and Reset mentions the constant so that it counts as used.
const bool kResetRegistered = (engine::StaticReset::Register(&MeshCombineUtility::Reset), true);

engine::GameObject* NewAtOrigin(const std::string& name) {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->transform()->set_position({0, 0, 0});
  object->transform()->set_rotation(engine::Quaternion::identity);
  object->transform()->set_localScale({1, 1, 1});
  return object;
}

// Each object once, where it first stands; missing entries dropped.
std::vector<engine::GameObject*> Distinct(const std::vector<engine::GameObject*>& objects) {
  std::vector<engine::GameObject*> out;
  std::unordered_set<const engine::GameObject*> seen;
  for (engine::GameObject* o : objects) {
    if (o != nullptr && !o->isDestroyed() && seen.insert(o).second) out.push_back(o);
  }
  return out;
}

// The entries of one material, split into batches by vertex count. Only the last batch is open;
// earlier ones are not filled up again.
struct MaterialBatches {
  engine::Material* material;
  std::vector<std::vector<engine::CombineInstance>> batches;
  int openTotal = -1;  // vertices in the last batch; -1 before the first
};

}  // namespace

void MeshCombineUtility::Reset() {
  (void)kResetRegistered;
  // Forgets the bookkeeping without destroying any scene object; the numbering of result roots
  // starts at 0 again.
  resultRoots_.clear();
  records_.clear();
  recordsMade_ = false;
  holder_ = nullptr;
}

bool MeshCombineUtility::IsInLayerMask(int layer, int mask) {
  // The range check comes first because shifting a 32-bit value by a negative amount, or by 32 or
  // more, is undefined. Mask 8 holds layer 3 alone: 8 >> 3 leaves 1.
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

int MeshCombineUtility::CellIndex(float coordinate, float cellSize) {
  // Floor, not a plain cast, keeps the cells equally wide across zero: with size 10, -5 gives cell
  // -1 and 5 gives cell 0, where a cast would put both in 0. Combine calls this only with a size
  // above 0.
  return static_cast<int>(std::floor(coordinate / cellSize));
}

void MeshCombineUtility::AttachTransform(engine::Transform* child, engine::Transform* parent) {
  // The `true` keeps the world pose, so changing parents does not move the object in the scene; a
  // null parent means the top level.
  if (child != nullptr) child->SetParent(parent, true);
}

void MeshCombineUtility::AttachTo(engine::GameObject* child, engine::GameObject* parent) {
  if (child == nullptr) return;
  AttachTransform(child->transform(), parent != nullptr ? parent->transform() : nullptr);
}

bool MeshCombineUtility::HasRecord(const engine::GameObject* result) {
  return result != nullptr && records_.count(result->GetInstanceID()) != 0;
}

engine::GameObject* MeshCombineUtility::CombineByTagAndLayer(int layerMask, bool combineByTag, const std::string& tag,
                                                             bool combineByLayer, bool destroySources, bool keepRecord,
                                                             bool useGrid, int gridMode, float cellSize) {
  // Tag and layer matches are added together, not intersected; an object found by both is listed
  // twice here and reduced to one by Combine.
  std::vector<engine::GameObject*> objects;
  if (combineByTag && !tag.empty()) {
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tag)) objects.push_back(o);
  }
  if (combineByLayer) {
    for (engine::GameObject* o : engine::Object::FindObjectsOfType<engine::GameObject>()) {
      if (IsInLayerMask(o->layer(), layerMask)) objects.push_back(o);
    }
  }
  return Combine(objects, destroySources, keepRecord, useGrid, gridMode, cellSize);
}

engine::GameObject* MeshCombineUtility::Combine(const std::vector<engine::GameObject*>& given, bool destroySources,
                                                bool keepRecord, bool useGrid, int gridMode, float cellSize) {
  // An object listed twice would be recorded as its own former parent's child: each once.
  const std::vector<engine::GameObject*> objects = Distinct(given);
  if (objects.empty()) {
    engine::Debug::LogWarning(kNothingToCombine);
    return nullptr;
  }
  engine::GameObject* result = nullptr;
  // Written as a negation so that a NaN size also falls back to combining everything at once.
  if (useGrid && !(cellSize > 0.0f)) engine::Debug::LogWarning(kNoCellSize);
  if (!useGrid || !(cellSize > 0.0f)) {
    result = CombineGroup(objects, destroySources, false);
  } else {
    std::vector<std::pair<std::string, std::vector<engine::GameObject*>>> groups;
    for (engine::GameObject* o : objects) {
      const engine::Vector3 p = o->transform()->position();
      std::string key;
      if (gridMode == static_cast<int>(CombineGridMode::XZ)) {
        // The separator keeps keys distinct: cells 1, 12 and 11, 2 would otherwise both read
        // "112".
        key = std::to_string(CellIndex(p.x, cellSize)) + kSeparator + std::to_string(CellIndex(p.z, cellSize));
      } else if (gridMode == static_cast<int>(CombineGridMode::XYZ)) {
        key = std::to_string(CellIndex(p.x, cellSize)) + kSeparator + std::to_string(CellIndex(p.y, cellSize)) +
              kSeparator + std::to_string(CellIndex(p.z, cellSize));
      } else {
        continue;
      }
      auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == key; });
      if (it == groups.end()) {
        groups.emplace_back(key, std::vector<engine::GameObject*>{});
        it = groups.end() - 1;
      }
      it->second.push_back(o);
    }
    // One root above the cells gives a grid result a single object to return, record and undo.
    result = CreateResultRoot();
    for (const auto& [key, members] : groups) AttachTo(CombineGroup(members, destroySources, true), result);
  }
  if (keepRecord) {
    std::vector<engine::Ref<engine::GameObject>>& record = records_[result->GetInstanceID()];
    record.assign(objects.begin(), objects.end());
    recordsMade_ = true;
  }
  return result;
}

engine::GameObject* MeshCombineUtility::CreateResultRoot() {
  const std::size_t n = resultRoots_.size();
  engine::GameObject* root = NewAtOrigin(kResultRootName + std::to_string(n));
  resultRoots_.emplace_back(root);
  // The holder is made on demand, and again if the earlier one is gone.
  if (!holder_) holder_ = NewAtOrigin(kHolderName);
  AttachTo(root, holder_.get());
  return root;
}

engine::GameObject* MeshCombineUtility::CombineGroup(const std::vector<engine::GameObject*>& objects,
                                                     bool destroySources, bool isGridCell) {
  engine::GameObject* root = isGridCell ? NewAtOrigin(kCellRootName) : CreateResultRoot();

  // Moving the sources under the root, remembering where they were.
  struct FormerParent {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::Transform> parent;
    // Tells a source from the top level apart from one whose parent has since gone; `parent` is
    // empty for both.
    bool hadParent;
  };
  std::vector<FormerParent> formerParents;
  for (engine::GameObject* o : objects) {
    if (o == nullptr || o->isDestroyed()) continue;
    const std::vector<engine::Renderer*> renderers = o->GetComponentsInChildren<engine::Renderer>();
    // An object with nothing to draw, or whose first renderer is already in a static batch, is not
    // itself moved under the root, where the meshes are gathered.
    if (renderers.empty() || renderers.front()->isPartOfStaticBatch()) continue;
    // Read before AttachTo, after which the answer would be the root.
    engine::Transform* parent = o->transform()->parent();
    if (!destroySources) formerParents.push_back(FormerParent{o, parent, parent != nullptr});
    AttachTo(o, root);
  }

  const engine::Matrix4x4 toRoot = root->transform()->worldToLocalMatrix();
  // Collected before the combined objects exist, so switching these off at the end leaves the new
  // renderers on.
  const std::vector<engine::MeshRenderer*> renderers = root->GetComponentsInChildren<engine::MeshRenderer>();
  std::vector<MaterialBatches> batches;
  // The pointer goes into `batches`, so it holds only until the next push_back there; that is why
  // the materials are all entered before `add` is used.
  auto batchesOf = [&](engine::Material* m) -> MaterialBatches* {
    for (MaterialBatches& b : batches) {
      if (b.material == m) return &b;
    }
    return nullptr;
  };
  for (engine::MeshRenderer* r : renderers) {
    for (engine::Material* m : r->sharedMaterials()) {
      if (m != nullptr && batchesOf(m) == nullptr) batches.push_back(MaterialBatches{m, {}, -1});
    }
  }
  auto add = [&](engine::Material* material, const engine::CombineInstance& entry) {
    MaterialBatches* b = material != nullptr ? batchesOf(material) : nullptr;
    if (b == nullptr) return;  // a slot without a material has no batch to go into
    const int v = entry.mesh->vertexCount();
    // With a limit of 100, meshes of 60, 50 and 40 vertices form the batches 60 and 50 + 40. A
    // mesh above the limit still gets a batch, which the next entry does not join. The whole mesh
    // is counted even when the entry is one sub-mesh.
    if (b->openTotal < 0 || b->openTotal + v > kMaxBatchVertices) {
      b->batches.emplace_back();
      b->openTotal = 0;
    }
    b->batches.back().push_back(entry);
    b->openTotal += v;
  };
  for (engine::MeshFilter* filter : root->GetComponentsInChildren<engine::MeshFilter>()) {
    const engine::Mesh* mesh = filter->sharedMesh();
    if (mesh == nullptr) continue;
    engine::MeshRenderer* renderer = filter->GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) continue;  // nothing says which material it draws with
    // Takes vertices from the source's space to the root's, which the combined objects share, so
    // they land where the source drew them.
    const engine::Matrix4x4 matrix = toRoot * filter->transform()->localToWorldMatrix();
    const std::vector<engine::Material*> slots = renderer->sharedMaterials();
    if (mesh->subMeshCount() >= 2) {
      // Slots beyond the mesh's sub-meshes draw nothing: no entry.
      for (int i = 0; i < static_cast<int>(slots.size()) && i < mesh->subMeshCount(); ++i) {
        add(slots[static_cast<std::size_t>(i)], engine::CombineInstance{mesh, i, matrix});
      }
    } else {
      add(renderer->sharedMaterial(), engine::CombineInstance{mesh, 0, matrix});
    }
    renderer->set_enabled(false);
  }

  for (const MaterialBatches& b : batches) {
    for (std::size_t i = 0; i < b.batches.size(); ++i) {
      engine::GameObject* combined =
          engine::GameObject::Create(kCombinedPrefix + b.material->name() + kSeparator + std::to_string(i));
      AttachTo(combined, root);
      // AttachTo keeps the world pose, so the local one is reset here to match the root space the
      // vertices are converted to.
      combined->transform()->set_localPosition({0, 0, 0});
      combined->transform()->set_localRotation(engine::Quaternion::identity);
      combined->transform()->set_localScale({1, 1, 1});
      auto* filter = combined->AddComponent<engine::MeshFilter>();
      filter->mesh()->CombineMeshes(b.batches[i], true, true);
      combined->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(b.material);
    }
  }

  if (destroySources) {
    for (engine::GameObject* o : objects) {
      if (o != nullptr && !o->isDestroyed()) engine::Object::Destroy(o);
    }
    return root;
  }
  // Also covers renderers that the loop over mesh filters passed over, such as one whose filter
  // has no mesh.
  for (engine::MeshRenderer* r : renderers) r->set_enabled(false);
  for (const FormerParent& former : formerParents) {
    if (!former.object) continue;
    // A source that sat at the top level goes back there, as one under a parent does;
    // one whose parent is gone stays under the root.
    if (!former.hadParent || former.parent) AttachTransform(former.object->transform(), former.parent.get());
  }
  return root;
}

void MeshCombineUtility::Uncombine(engine::GameObject* result) {
  // Each failed check logs its own reason and leaves the scene as it was.
  if (result == nullptr || result->isDestroyed() || result->isDestroyRequested()) {
    engine::Debug::LogWarning(kNoResult);
    return;
  }
  if (!recordsMade_) {
    engine::Debug::LogWarning(kNoRecords);
    return;
  }
  auto it = records_.find(result->GetInstanceID());
  if (it == records_.end()) {
    engine::Debug::LogWarning(kNotRecorded);
    return;
  }
  // Sources still under the result would go with it: they move to the top level first.
  for (const auto& source : it->second) {
    if (source && source->transform()->IsChildOf(result->transform())) AttachTransform(source->transform(), nullptr);
  }
  engine::Object::Destroy(result);
  for (const auto& source : it->second) {
    if (!source) continue;
    // Combining switched mesh renderers off; here renderers of every kind on the source itself
    // come on, then the mesh renderers among its children.
    for (std::size_t i = 0; i < source->componentCount(); ++i) {
      if (auto* r = dynamic_cast<engine::Renderer*>(source->GetComponentAt(i))) r->set_enabled(true);
    }
    for (engine::MeshRenderer* r : source->GetComponentsInChildren<engine::MeshRenderer>()) r->set_enabled(true);
  }
}

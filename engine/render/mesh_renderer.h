#pragma once
// Draws the mesh of the MeshFilter on the same game object: sub-mesh i with material i.
// A sub-mesh without a material is not drawn.
#include <span>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/ref.h"
#include "engine/render/material.h"

namespace engine {

class MeshRenderer final : public Behaviour {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;
  ~MeshRenderer() override;

  // The renderers enabled on active objects, in no particular order: the frame's draw
  // list starts from these instead of searching every object of every scene.
  static const std::vector<MeshRenderer*>& enabledRenderers();

  // Destroyed materials read as null entries.
  std::vector<Material*> sharedMaterials() const;
  void set_sharedMaterials(std::span<Material* const> materials);
  // The first material, or null.
  Material* sharedMaterial() const;
  void set_sharedMaterial(Material* material);
  int materialCount() const { return static_cast<int>(materials_.size()); }
  // Material for `subMesh`, or null when it has none.
  Material* MaterialForSubMesh(int subMesh) const;

  // Within one render queue, higher orders draw later.
  int sortingOrder() const { return sortingOrder_; }
  void set_sortingOrder(int value) { sortingOrder_ = value; }

  // World-space box of the filter's mesh (empty when there is none).
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Ref<Material>> materials_;
  int sortingOrder_ = 0;
};

}  // namespace engine

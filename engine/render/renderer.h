#pragma once
// Base of the components that draw: the materials of their sub-meshes, the order within
// a render queue, and whether a camera drew them. isVisible is true for a renderer that
// a camera drew in the last frame (or already in this one), headless runs included:
// every frame's draw list is recorded whether or not pixels are made.
#include <memory>
#include <span>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/ref.h"
#include "engine/render/material.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  // Destroyed materials read as null entries.
  std::vector<Material*> sharedMaterials() const;
  void set_sharedMaterials(std::span<Material* const> materials);
  // The first material, or null.
  Material* sharedMaterial() const;
  void set_sharedMaterial(Material* material);
  int materialCount() const { return static_cast<int>(materials_.size()); }
  // Material for `subMesh`, or null when it has none.
  Material* MaterialForSubMesh(int subMesh) const;
  // The renderer's own materials: each slot's shared material is copied into an
  // instance the renderer owns on first use (and put in the slot), so changing one
  // changes this renderer alone. Empty slots stay null.
  std::vector<Material*> materials();

  // Within one render queue, higher orders draw later.
  int sortingOrder() const { return sortingOrder_; }
  void set_sortingOrder(int value) { sortingOrder_ = value; }

  // World-space box of what it draws (empty when nothing).
  virtual Bounds bounds() const = 0;

  bool isVisible() const;
  // Whether static batching took this renderer's mesh into a shared batch; such
  // renderers are left alone by code that merges meshes.
  bool isPartOfStaticBatch() const { return staticBatched_; }
  void set_isPartOfStaticBatch(bool value) { staticBatched_ = value; }
  // The draw list tells a renderer that a camera draws it in the current frame.
  void MarkDrawn() const;

 protected:
  Renderer() = default;
  // A copy has not been drawn; it gets copies of the original's own materials.
  Renderer(const Renderer& other);

 private:
  bool OwnsMaterial(const Material* material) const;

  std::vector<Ref<Material>> materials_;
  std::vector<std::unique_ptr<Material>> ownMaterials_;
  int sortingOrder_ = 0;
  mutable int drawnFrame_ = -2;
  bool staticBatched_ = false;
};

}  // namespace engine

#pragma once
// Draws the mesh of the MeshFilter on the same game object: sub-mesh i with material i.
// A sub-mesh without a material is not drawn.
#include <cstdint>
#include <vector>

#include "engine/owner_cache.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;
  ~MeshRenderer() override;

  // The renderers enabled on active objects, in no particular order: the frame's draw
  // list starts from these instead of searching every object of every scene.
  static const std::vector<MeshRenderer*>& enabledRenderers();

  // World-space box of the filter's mesh (empty when there is none).
  Bounds bounds() const override;

  // GetComponent<MeshFilter>(), asked again only once a component somewhere was added
  // or removed (the engine's structure version moved): the frame's draw list asks for
  // it every frame.
  const MeshFilter* filter() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct FilterMemo : OwnerCache {
    std::uint64_t structureVersion = 0;
    const MeshFilter* filter = nullptr;
  };
  mutable FilterMemo filterMemo_;
};

}  // namespace engine

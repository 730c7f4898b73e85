#pragma once
// Draws the mesh of the MeshFilter on the same game object: sub-mesh i with material i.
// A sub-mesh without a material is not drawn.
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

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

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

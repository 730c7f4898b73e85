#pragma once
// One renderer a Highlighter draws into the highlight buffer, material slot by
// material slot: opaque materials draw with the highlighter's shared opaque highlight
// material; materials tagged as alpha-dependent get a highlight material of their own
// (owned by the record, released with it) that follows the source's main texture, its
// offset and scale and its cut-off, so the glow keeps the visible shape of cut-out
// surfaces.
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/ref.h"
#include "engine/render/command_buffer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {
class GameObject;
}

class HighlightedRenderer {
 public:
  struct MaterialEntry {
    engine::Material* material = nullptr;
    int submeshIndex = 0;
    bool alphaTested = false;
  };

  // The opaque material is the highlighter's and must outlive the record. The
  // alpha-tested material's shader comes from `alphaTestedShader`.
  HighlightedRenderer(engine::Renderer* renderer, engine::Material* opaqueMaterial, float depthTestValue,
                      float stencilValue, engine::Shader* alphaTestedShader, float defaultCutoff);
  HighlightedRenderer(const HighlightedRenderer&) = delete;
  HighlightedRenderer& operator=(const HighlightedRenderer&) = delete;

  bool get_Visible() const { return visible_; }
  void set_Visible(bool value) { visible_ = value; }
  // True when the visibility flipped.
  bool UpdateVisibility();
  // False, recording nothing, once the renderer or its object is gone.
  bool FillBuffer(engine::CommandBuffer& buffer);

  // On the record's own (alpha-tested) materials only.
  void SetColor(const engine::Color& c);
  void SetDepthTest(float v);
  void SetStencil(float v);

  bool IsRendererVisible() const;
  bool IsDestroyed() const;

  engine::Renderer* get_Renderer() const { return renderer_.get(); }
  const std::vector<MaterialEntry>& get_Entries() const { return entries_; }

 private:
  void ForOwnMaterials(int id, float value);

  bool visible_ = false;
  engine::Ref<engine::GameObject> gameObject_;
  engine::Ref<engine::Renderer> renderer_;
  std::vector<MaterialEntry> entries_;
  std::vector<std::unique_ptr<engine::Material>> owned_;
};

#pragma once
// Immediate drawing between render textures, done on the CPU at the call: a plain copy
// scaled to the destination (each destination pixel the mean of the source pixels under
// it), or the passes of a material's shader (see Shader::AddImagePass). Image effects
// call it from OnRenderImage; command buffers' blits run the same code.
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

namespace engine {

class Graphics {
 public:
  // Nothing happens without a source or a destination.
  static void Blit(RenderTexture* source, RenderTexture* destination);
  // pass -1 runs every pass in order; a shader without image passes copies plainly.
  static void Blit(RenderTexture* source, RenderTexture* destination, Material* material, int pass = -1);
  // The copy as Blit does it, from one picture into another of any size.
  static void CopyScaled(const Image& source, Image& destination);
  // Runs the image passes of `material` (all when pass is -1) over `target`.
  static void RunImagePasses(const RenderTexture* source, Image& target, std::vector<float>* depth,
                             const Material& material, int pass);
};

}  // namespace engine

/*
 * Turns property names into the integer ids that the highlighting code passes to materials and to
 * global shader values. Initialize fills the static fields through their private setters, then
 * raises the flag that makes later calls return early. Reset drops that flag and the count but
 * leaves the old ids in place until the next Initialize overwrites them.
 */
#include "world/highlighting/highlight_shader_ids.h"

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/static_reset.h"
#include "world/highlighting/highlighting_names.h"

void HighlightShaderIds::Initialize() {
  if (initialized_) return;
  engine::StaticReset::Register(&HighlightShaderIds::Reset);
  using engine::Shader;
  namespace n = highlighting_names;
  // The main texture's id comes from the name its offset and scale are set by.
  set_MainTexture(Shader::PropertyToID(engine::Material::kMainTextureName));
  set_HighlightColor(Shader::PropertyToID(n::kHighlightColorProperty));
  set_Cutoff(Shader::PropertyToID(n::kCutoffProperty));
  set_Intensity(Shader::PropertyToID(n::kIntensityProperty));
  set_DepthTest(Shader::PropertyToID(n::kDepthTestProperty));
  set_Stencil(Shader::PropertyToID(n::kStencilProperty));
  set_Cull(Shader::PropertyToID(n::kCullProperty));
  set_BlurTemp1(Shader::PropertyToID(n::kBlurTemp1Property));
  set_BlurTemp2(Shader::PropertyToID(n::kBlurTemp2Property));
  set_HighlightBuffer(Shader::PropertyToID(n::kHighlightBufferProperty));
  set_BlurredBuffer(Shader::PropertyToID(n::kBlurredBufferProperty));
  set_BlurOffset(Shader::PropertyToID(n::kBlurOffsetProperty));
  set_DepthMode(Shader::PropertyToID(n::kDepthModeProperty));
  set_ParamA(Shader::PropertyToID(n::kParamAProperty));
  set_ParamB(Shader::PropertyToID(n::kParamBProperty));
  set_BufferTexelSize(Shader::PropertyToID(n::kBufferTexelSizeProperty));
  // Raised last, so get_Initialized turns true only once the ids above have been assigned.
  initialized_ = true;
  ++resolveCount_;
}

void HighlightShaderIds::Reset() {
  initialized_ = false;
  resolveCount_ = 0;
}

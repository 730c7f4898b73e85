/*
 * Makes an effect's material lazily from its shader, and turns the effect off at start when the
 * device cannot run it.
 */
#include "engine/render/post_effects_base.h"

#include "engine/platform/system_info.h"

namespace engine {

PostEffectsBase::~PostEffectsBase() = default;

Material* PostEffectsBase::material() {
  // The cached material wins over a later set_shader until OnDisable drops it.
  if (material_ == nullptr) {
    Shader* own = shader_.get();
    if (own == nullptr) return nullptr;
    material_ = std::make_unique<Material>(own);
    material_->set_hideFlags(HideFlags::HideAndDontSave);
  }
  return material_.get();
}

bool PostEffectsBase::CheckResources() const {
  const Shader* own = shader_.get();
  return SystemInfo::supportsImageEffects() && own != nullptr && own->isSupported();
}

void PostEffectsBase::Start() {
  if (!CheckResources()) set_enabled(false);
}

void PostEffectsBase::OnDisable() { material_.reset(); }

}  // namespace engine

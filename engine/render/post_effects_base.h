#pragma once
// The base of full-screen image effects on a camera: a shader set in the scene and the
// material made from it. The material is made once, on first use, hidden from tools and
// never saved with the scene, and is destroyed again when the effect is disabled (the
// next use makes it anew). At start the effect disables itself when the device runs no
// image effects or its shader is missing or not supported.
#include <memory>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/render/image_effect.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"

namespace engine {

class PostEffectsBase : public Behaviour, public ImageEffect {
 public:
  PostEffectsBase() = default;
  // A copy keeps the shader and makes its own material.
  PostEffectsBase(const PostEffectsBase& other) : Behaviour(other), shader_(other.shader_) {}
  ~PostEffectsBase() override;

  Shader* shader() const { return shader_.get(); }
  void set_shader(Shader* value) { shader_ = value; }

  // The effect's material, made from its shader on first use; null without a shader.
  Material* material();

  void Start() override;
  void OnDisable() override;

 protected:
  // Whether the effect can run here: image effects, a shader, and one the device runs.
  virtual bool CheckResources() const;

 private:
  Ref<Shader> shader_;
  std::unique_ptr<Material> material_;
};

}  // namespace engine

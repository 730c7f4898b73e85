#include "engine/render/material.h"

namespace engine {

Material::Material(Shader* shader, std::string name) : Object(std::move(name)) { set_shader(shader); }

Material::Material(const Material& other)
    : Object(other),
      mainTextureScale(other.mainTextureScale),
      mainTextureOffset(other.mainTextureOffset),
      color(other.color),
      shader_(other.shader_),
      mainTexture_(other.mainTexture_),
      renderQueue_(other.renderQueue_) {}

void Material::set_shader(Shader* shader) {
  shader_ = shader != nullptr ? shader : Shader::Find(Shader::kDefaultName);
}

int Material::renderQueue() const {
  if (renderQueue_ >= 0) return renderQueue_;
  const Shader* shader = shader_.get();
  return shader != nullptr ? shader->renderQueue() : Shader::kGeometryQueue;
}

}  // namespace engine

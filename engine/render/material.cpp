/*
 * Stores a material's settings and answers lookups on them. Values set on the material are kept in
 * maps by id or name, while the main texture and its scale and offset have members of their own,
 * to which the general setters and getters redirect. Tags and the render queue fall back to the
 * shader when the material sets none.
 */
#include "engine/render/material.h"

namespace engine {

Material::Material(Shader* shader, std::string name) : Object(std::move(name)) { set_shader(shader); }

// Members are listed by hand: a new one left out here would silently take its default in every
// copy.
Material::Material(const Material& other)
    : Object(other),
      mainTextureScale(other.mainTextureScale),
      mainTextureOffset(other.mainTextureOffset),
      color(other.color),
      shader_(other.shader_),
      mainTexture_(other.mainTexture_),
      renderQueue_(other.renderQueue_),
      floats_(other.floats_),
      colors_(other.colors_),
      textures_(other.textures_),
      textureTransforms_(other.textureTransforms_),
      tags_(other.tags_) {}

namespace {

// The id is looked up on first use and then kept.
int MainTextureId() {
  static const int id = Shader::PropertyToID(Material::kMainTextureName);
  return id;
}

}  // namespace

// A texture property set to null still counts as present, because its map entry remains; the main
// texture counts only when non-null or declared by the shader.
bool Material::HasProperty(int id) const {
  if (const Shader* shader = shader_.get(); shader != nullptr && shader->HasProperty(id)) return true;
  if (id == MainTextureId()) return mainTexture_.get() != nullptr;
  return floats_.count(id) > 0 || colors_.count(id) > 0 || textures_.count(id) > 0;
}

// Only values set on this material are searched, so a property the shader merely declares reads as
// 0 here.
float Material::GetFloat(int id) const {
  auto it = floats_.find(id);
  return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(int id) const {
  auto it = colors_.find(id);
  return it == colors_.end() ? Color(0.0f, 0.0f, 0.0f, 0.0f) : it->second;
}

void Material::SetTexture(int id, Texture* texture) {
  if (id == MainTextureId()) {
    mainTexture_ = texture;
  } else {
    textures_[id] = Ref<Texture>(texture);
  }
}

Texture* Material::GetTexture(int id) const {
  if (id == MainTextureId()) return mainTexture_.get();
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : it->second.get();
}

void Material::SetTextureOffset(std::string_view name, const Vector2& value) {
  if (name == kMainTextureName) {
    mainTextureOffset = value;
  } else {
    // Indexing creates a missing entry with scale (1, 1) and offset (0, 0), so setting only the
    // offset leaves the scale neutral.
    textureTransforms_[std::string(name)].offset = value;
  }
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  if (name == kMainTextureName) return mainTextureOffset;
  auto it = textureTransforms_.find(std::string(name));
  return it == textureTransforms_.end() ? Vector2(0.0f, 0.0f) : it->second.offset;
}

void Material::SetTextureScale(std::string_view name, const Vector2& value) {
  if (name == kMainTextureName) {
    mainTextureScale = value;
  } else {
    textureTransforms_[std::string(name)].scale = value;
  }
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  if (name == kMainTextureName) return mainTextureScale;
  auto it = textureTransforms_.find(std::string(name));
  return it == textureTransforms_.end() ? Vector2(1.0f, 1.0f) : it->second.scale;
}

std::string Material::GetTag(std::string_view tag, bool /*searchFallbacks*/, std::string_view fallback) const {
  // An override wins even when its value is empty, since only the presence of the entry is tested.
  if (auto it = tags_.find(std::string(tag)); it != tags_.end()) return it->second;
  if (const Shader* shader = shader_.get()) return shader->GetTag(tag, fallback);
  return std::string(fallback);
}

void Material::set_shader(Shader* shader) {
  shader_ = shader != nullptr ? shader : Shader::Find(Shader::kDefaultName);
}

int Material::renderQueue() const {
  // 0 is a queue of its own; only -1, the lowest value the setter stores, defers to the shader.
  if (renderQueue_ >= 0) return renderQueue_;
  const Shader* shader = shader_.get();
  return shader != nullptr ? shader->renderQueue() : Shader::kGeometryQueue;
}

}  // namespace engine

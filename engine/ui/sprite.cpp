/*
 * Maps a sprite's texel rectangle to texture coordinates, and keeps an atlas's sprites in an
 * owning list that is searched from its newest end.
 */
#include "engine/ui/sprite.h"

#include <utility>

namespace engine::ui {

Sprite::Sprite(std::string name, Texture2D* texture, const Rect& rect, const Vector4& border)
    : texture_(texture), rect_(rect), border_(border) {
  set_name(std::move(name));
}

Rect Sprite::uvRect() const {
  const Texture2D* t = texture_.get();
  // With no texture of positive size to divide by, the whole 0..1 square stands in.
  if (t == nullptr || t->width() <= 0 || t->height() <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
  const float w = static_cast<float>(t->width());
  const float h = static_cast<float>(t->height());
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

SpriteAtlas::SpriteAtlas(std::string name) { set_name(std::move(name)); }

Sprite* SpriteAtlas::Add(std::string name, Texture2D* texture, const Rect& rect, const Vector4& border) {
  // Each sprite has its own allocation, so the returned pointer stays valid when the vector grows.
  sprites_.push_back(std::make_unique<Sprite>(std::move(name), texture, rect, border));
  return sprites_.back().get();
}

Sprite* SpriteAtlas::GetSprite(std::string_view name) const {
  for (auto it = sprites_.rbegin(); it != sprites_.rend(); ++it) {
    if ((*it)->name() == name) return it->get();
  }
  return nullptr;
}

void SpriteAtlas::DestroyObject() {
  for (auto& sprite : sprites_) Object::DestroyImmediate(sprite.get());
  MarkDestroyed();
}

}  // namespace engine::ui

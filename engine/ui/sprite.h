#pragma once
// A sprite is a named rectangle of a texture (in texel units, origin at the texture's
// bottom-left), with a border (left, bottom, right, top, in texels) kept for elements
// that stretch only the middle. A sprite atlas holds sprites by name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector4.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/render/texture2d.h"

namespace engine::ui {

class Sprite final : public Object {
 public:
  Sprite(std::string name, Texture2D* texture, const Rect& rect, const Vector4& border = {});

  Texture2D* texture() const { return texture_.get(); }
  Rect rect() const { return rect_; }
  Vector4 border() const { return border_; }
  // The rectangle as texture coordinates (0..1).
  Rect uvRect() const;

 protected:
  void DestroyObject() override { MarkDestroyed(); }

 private:
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector4 border_;
};

class SpriteAtlas final : public Object {
 public:
  explicit SpriteAtlas(std::string name = {});

  // Adds a sprite the atlas owns; a later sprite of the same name hides an earlier one.
  Sprite* Add(std::string name, Texture2D* texture, const Rect& rect, const Vector4& border = {});
  // The sprite of that name (ordinal comparison), or null.
  Sprite* GetSprite(std::string_view name) const;
  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  // Keeps a texture alive as long as the atlas (an atlas loaded from its files owns it).
  void KeepTexture(std::shared_ptr<Texture2D> texture) { keptTexture_ = std::move(texture); }

 protected:
  void DestroyObject() override;

 private:
  std::vector<std::unique_ptr<Sprite>> sprites_;
  std::shared_ptr<Texture2D> keptTexture_;
};

}  // namespace engine::ui

#pragma once
// dfAtlas: one texture holding many named sprites (dfAtlasItem) with the material that
// draws it. An atlas can be redirected to a replacement atlas; every query then answers
// from the last atlas of the replacement chain.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <memory>

#include "engine/behaviour.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/material.h"
#include "engine/render/rect_offset.h"
#include "engine/render/shader.h"
#include "engine/render/texture2d.h"

class dfAtlasItem {
 public:
  // Identity of the item.
  std::string name;
  // Texture-coordinate rectangle of the sprite (0..1; x, y at its lower-left corner).
  engine::Rect region{};
  // Nine-slice border widths in pixels.
  engine::RectOffset border{};
  bool auxFlag = false;
  engine::Vector2 sizeInPixels{};
  std::string auxText;

  // Ordinal name order (the invariant culture's order agrees for the ASCII names used).
  int CompareTo(const dfAtlasItem& other) const { return name.compare(other.name); }
  // Same object, or both present with equal names; null equals only null.
  static bool Same(const dfAtlasItem* a, const dfAtlasItem* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return a->name == b->name;
  }
  friend bool operator==(const dfAtlasItem& a, const dfAtlasItem& b) { return a.name == b.name; }
};

class dfAtlas : public engine::Behaviour {
 public:
  // Name of the shader a material made at load time draws with.
  static constexpr std::string_view kDefaultShaderName = engine::Shader::kUnlitTransparentName;

  dfAtlas() = default;

  engine::Texture2D* get_Texture() const;
  engine::Material* get_Material() const;
  // Stores on the effective atlas.
  void set_Material(engine::Material* material);

  int get_Count() const;
  std::vector<dfAtlasItem>& get_Items();

  dfAtlas* get_Replacement() const { return replacement_.get(); }
  // Refused (with a warning) when the chain from atlas leads back here: a cycle would
  // leave every query walking for ever.
  void set_Replacement(dfAtlas* atlas);

  // The sprite of that name in the effective atlas, or null. Lent until the next edit
  // of that atlas's items.
  const dfAtlasItem* get_Item(std::string_view name);

  void AddItem(dfAtlasItem item);
  void AddItems(std::vector<dfAtlasItem> items);
  void Remove(std::string_view name);
  void RebuildIndexes();

  // Same object; else both alive and drawing with the same effective material.
  static bool Equals(const dfAtlas* a, const dfAtlas* b);

  // Makes sure the effective atlas has a material with its texture.
  void LoadResources();
  // Drops the material and texture of this atlas and of its replacement chain.
  void UnloadResources();

  // Resource path of the texture, loaded when the texture is missing.
  std::string texturePath;
  std::string secondaryPath;

  // Sets the texture directly (atlases built in code, tests); the atlas shares it.
  void set_Texture(std::shared_ptr<engine::Texture2D> texture);

 private:
  const dfAtlas* Effective() const;
  dfAtlas* Effective();
  engine::Shader* getDefaultShader();
  void ensureTexture();

  engine::Ref<engine::Shader> defaultShader_;
  // The atlas owns a material it made; an assigned material is lent.
  std::unique_ptr<engine::Material> ownedMaterial_;
  engine::Ref<engine::Material> material_;
  std::shared_ptr<engine::Texture2D> texture_;
  std::vector<dfAtlasItem> items_;
  std::unordered_map<std::string, std::size_t> itemIndex_;
  engine::Ref<dfAtlas> replacement_;
};

#pragma once
// Atlases for toolkit tests: a 64 x 64 texture with its material loaded, holding the
// sprites given. Sprites cover the lower-left quarter unless told otherwise.
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/texture2d.h"
#include "ui/core/df_atlas.h"

namespace uitest {

inline dfAtlasItem AtlasSprite(std::string name, engine::Vector2 sizeInPixels, engine::RectOffset border = {}) {
  dfAtlasItem item;
  item.name = std::move(name);
  item.region = engine::Rect(0.0f, 0.0f, 0.5f, 0.5f);
  item.sizeInPixels = sizeInPixels;
  item.border = border;
  return item;
}

inline dfAtlas* MakeAtlas(const char* name, std::vector<dfAtlasItem> items) {
  dfAtlas* atlas = engine::GameObject::Create(name)->AddComponent<dfAtlas>();
  atlas->set_Texture(std::make_shared<engine::Texture2D>(64, 64));
  atlas->AddItems(std::move(items));
  atlas->LoadResources();
  return atlas;
}

}  // namespace uitest

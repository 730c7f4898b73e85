/*
 * Turns each entry of a sprite table into an atlas item and appends them all to the given atlas
 * itself, not to its replacement.
 */
#include "ui/core/df_atlas_loader.h"

#include <utility>
#include <vector>

void dfAtlasLoader::Apply(const engine::ui::SpriteAtlasTable& table, dfAtlas& atlas) {
  atlas.texturePath = table.texture;
  std::vector<dfAtlasItem> items;
  items.reserve(table.sprites.size());
  for (const engine::ui::SpriteAtlasTable::Entry& e : table.sprites) {
    dfAtlasItem item;
    item.name = e.name;
    item.region = table.UvRect(e);
    item.border = engine::RectOffset(e.left, e.right, e.top, e.bottom);
    item.sizeInPixels = engine::Vector2(static_cast<float>(e.width), static_cast<float>(e.height));
    items.push_back(std::move(item));
  }
  // Added in one call, so the name index is rebuilt once and not per sprite.
  atlas.AddItems(std::move(items));
}

bool dfAtlasLoader::Load(std::string_view path, dfAtlas& atlas) {
  const auto table = engine::Resources::Load<engine::ui::SpriteAtlasTable>(path);
  // Checked before Apply, which is what leaves the atlas unchanged on failure.
  if (!table) return false;
  Apply(*table, atlas);
  return true;
}

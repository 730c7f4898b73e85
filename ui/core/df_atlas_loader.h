#pragma once
// Fills a dfAtlas from a shipped sprite table (assets/atlases/<name>.json, made by
// tools/ui_art): the texture path and one dfAtlasItem per sprite, with its region as
// texture coordinates (lower-left origin), its nine-slice border and its size in pixels.
#include <string_view>

#include "engine/ui/sprite_atlas_table.h"
#include "ui/core/df_atlas.h"

class dfAtlasLoader {
 public:
  // Adds the table's sprites to the atlas (a sprite of a name already there replaces it)
  // and points the atlas at the table's texture; the texture loads with LoadResources.
  static void Apply(const engine::ui::SpriteAtlasTable& table, dfAtlas& atlas);
  // Apply with the table at `path` under the assets folder; false (the atlas unchanged,
  // an error logged) when the table is missing or refused.
  static bool Load(std::string_view path, dfAtlas& atlas);
};

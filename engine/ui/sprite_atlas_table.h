#pragma once
// The shipped form of a sprite atlas: `assets/atlases/<name>.json` beside its PNG (both
// made by tools/ui_art). The table names the texture's resource path and size, and per
// sprite a name, a pixel rectangle counted from the picture's top-left corner, and a
// nine-slice border [left, top, right, bottom]. Reading is strict, because the file
// comes from outside the program: every number must be an integer in range, every
// sprite must lie inside the texture and its border inside the sprite, or the file is
// refused.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/rect.h"
#include "engine/math/vector4.h"
#include "engine/resources.h"
#include "engine/render/texture2d.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

class SpriteAtlasTable final : public ScriptableObject {
 public:
  static constexpr int kMaxTextureSize = 8192;
  static constexpr std::size_t kMaxSprites = 4096;
  static constexpr std::size_t kMaxNameLength = 128;

  struct Entry {
    std::string name;
    // In pixels, y from the picture's top.
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
  };

  bool ReadJson(const nlohmann::json& data, std::string& error) override;

  // The entry's rectangle in texels with y from the texture's bottom row.
  Rect TexelRect(const Entry& entry) const;
  // The entry's rectangle as texture coordinates (0..1, origin at the bottom-left).
  Rect UvRect(const Entry& entry) const;

  // Resource path of the PNG (under the assets folder, no extension).
  std::string texture;
  int width = 0;
  int height = 0;
  std::vector<Entry> sprites;
};

// Sprite atlases of the engine's UI from their shipped tables.
class SpriteAtlasLoader {
 public:
  // The atlas of a table under the assets folder ("atlases/journal"): its table through
  // Resources, its texture from the PNG the table names. Null, with a logged error, when
  // either is missing or the picture's size is not the table's.
  static std::unique_ptr<SpriteAtlas> Load(std::string_view path);
  // An atlas holding every sprite of the table over the texture, which it keeps alive.
  static std::unique_ptr<SpriteAtlas> Make(const SpriteAtlasTable& table, std::shared_ptr<Texture2D> texture);
};

}  // namespace engine::ui

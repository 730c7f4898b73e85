#pragma once
// dfMarkupImageCache: the textures that img tags show when the label's atlas has no
// sprite of the source's name, by lower-case name: one the game added, else the picture
// asset at that resource path (a PNG under the assets folder), loaded once and kept. A
// name that is not a plain resource path, or has no picture, is a miss, and a miss is not
// cached.
#include <string>
#include <string_view>

namespace engine {
class Texture;
}

class dfMarkupImageCache {
 public:
  // The texture of that name (any case), or null.
  static engine::Texture* Load(std::u16string_view name);
  // Stores or replaces the entry.
  static void Add(std::u16string_view name, engine::Texture* texture);
  static void Unload(std::u16string_view name);
  static void Clear();
};

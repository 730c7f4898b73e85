#pragma once
// dfMarkupImageCache: the textures that img tags show when the label's atlas has no
// sprite of the source's name, by lower-case name. The engine's resources hold no
// pictures, so a texture is known only once the game adds it; a name never added (or
// whose texture was destroyed) is a miss, and a miss is not cached.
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

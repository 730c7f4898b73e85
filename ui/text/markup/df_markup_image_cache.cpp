#include "ui/text/markup/df_markup_image_cache.h"

#include <map>

#include "engine/ref.h"
#include "engine/render/texture2d.h"
#include "engine/static_reset.h"
#include "engine/text/text_util.h"

namespace {

std::map<std::u16string, engine::Ref<engine::Texture>, std::less<>>& Cache() {
  static std::map<std::u16string, engine::Ref<engine::Texture>, std::less<>> cache;
  // Textures belong to one player: the next one starts without them.
  engine::StaticReset::Register(&dfMarkupImageCache::Clear);
  return cache;
}

}  // namespace

engine::Texture* dfMarkupImageCache::Load(std::u16string_view name) {
  auto& cache = Cache();
  const auto found = cache.find(engine::ToLowerInvariant(name));
  if (found == cache.end()) return nullptr;
  engine::Texture* texture = found->second.get();
  if (texture == nullptr) cache.erase(found);
  return texture;
}

void dfMarkupImageCache::Add(std::u16string_view name, engine::Texture* texture) {
  Cache()[engine::ToLowerInvariant(name)] = texture;
}

void dfMarkupImageCache::Unload(std::u16string_view name) {
  auto& cache = Cache();
  const auto found = cache.find(engine::ToLowerInvariant(name));
  if (found != cache.end()) cache.erase(found);
}

void dfMarkupImageCache::Clear() { Cache().clear(); }

#include "ui/text/markup/df_markup_image_cache.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/application.h"
#include "engine/ref.h"
#include "engine/render/texture2d.h"
#include "engine/render/texture_file.h"
#include "engine/resources.h"
#include "engine/static_reset.h"
#include "engine/text/text_util.h"
#include "engine/text/utf16.h"

namespace {

struct Entry {
  engine::Ref<engine::Texture> texture;
  // Set for a texture the cache loaded itself, which it keeps alive.
  std::shared_ptr<engine::Texture> owned;
};

std::map<std::u16string, Entry, std::less<>>& Cache() {
  static std::map<std::u16string, Entry, std::less<>> cache;
  // Textures belong to one player: the next one starts without them.
  engine::StaticReset::Register(&dfMarkupImageCache::Clear);
  return cache;
}

// The picture asset of that resource path, or null. The name comes from markup, so only
// a plain path is looked up, and a missing file is a quiet miss.
std::shared_ptr<engine::Texture> LoadAsset(const std::u16string& key) {
  const std::string path = engine::ToUtf8(key);
  if (!engine::Resources::IsPlainPath(path)) return nullptr;
  std::error_code error;
  if (!std::filesystem::is_regular_file(engine::Application::assetsPath() / (path + ".png"), error)) return nullptr;
  return engine::TextureFile::Load(path);
}

}  // namespace

engine::Texture* dfMarkupImageCache::Load(std::u16string_view name) {
  auto& cache = Cache();
  std::u16string key = engine::ToLowerInvariant(name);
  const auto found = cache.find(key);
  if (found != cache.end()) {
    if (engine::Texture* texture = found->second.texture.get()) return texture;
    cache.erase(found);
  }
  std::shared_ptr<engine::Texture> loaded = LoadAsset(key);
  if (!loaded) return nullptr;
  engine::Texture* texture = loaded.get();
  cache[std::move(key)] = Entry{texture, std::move(loaded)};
  return texture;
}

void dfMarkupImageCache::Add(std::u16string_view name, engine::Texture* texture) {
  Cache()[engine::ToLowerInvariant(name)] = Entry{texture, nullptr};
}

void dfMarkupImageCache::Unload(std::u16string_view name) {
  auto& cache = Cache();
  const auto found = cache.find(engine::ToLowerInvariant(name));
  if (found != cache.end()) cache.erase(found);
}

void dfMarkupImageCache::Clear() { Cache().clear(); }

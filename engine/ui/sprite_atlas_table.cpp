/*
 * Fills a table of pixel rectangles from JSON and turns it into a sprite atlas. ReadJson takes the
 * texture's size before the sprites, because ReadEntry checks each rectangle against it. Load gets
 * the table, loads the texture it names, compares the two sizes and hands both to Make, which adds
 * the sprites and gives the atlas a share of the texture. The table counts y from the top and
 * sprites count it from the bottom; TexelRect does that flip.
 */
#include "engine/ui/sprite_atlas_table.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/debug.h"
#include "engine/json_read.h"
#include "engine/render/texture_file.h"

namespace engine::ui {
namespace {

bool ReadEntry(const nlohmann::json& row, int textureWidth, int textureHeight, SpriteAtlasTable::Entry& entry,
               std::string& error) {
  if (!row.is_object()) {
    error = "a sprite is a JSON object";
    return false;
  }
  const auto name = row.find("name");
  if (name == row.end() || !name->is_string() || name->get_ref<const std::string&>().empty() ||
      name->get_ref<const std::string&>().size() > SpriteAtlasTable::kMaxNameLength) {
    error = "a sprite's \"name\" must be a text of 1 to 128 bytes";
    return false;
  }
  entry.name = name->get<std::string>();
  // The chain runs left to right and stops at the first failure, so x and y are known to be in
  // range before they limit width and height. In a texture 256 wide, x = 200 leaves a width of 1
  // to 56.
  if (!ReadBoundedInt(row, "x", 0, textureWidth - 1, entry.x, error) || !ReadBoundedInt(row, "y", 0, textureHeight - 1, entry.y, error) ||
      !ReadBoundedInt(row, "width", 1, textureWidth - entry.x, entry.width, error) ||
      !ReadBoundedInt(row, "height", 1, textureHeight - entry.y, entry.height, error)) {
    error = "sprite \"" + entry.name + "\": " + error + " (it must lie inside the texture)";
    return false;
  }
  const auto border = row.find("border");
  // The border is optional: without one the entry keeps its four zeros.
  if (border == row.end()) return true;
  int values[4] = {};
  const int limits[4] = {entry.width, entry.height, entry.width, entry.height};
  bool ok = border->is_array() && border->size() == 4;
  for (std::size_t i = 0; ok && i < 4; ++i) {
    const nlohmann::json& v = (*border)[i];
    // The comparison is made in 64 bits before the cast, so a huge number can't wrap into range.
    ok = v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= limits[i];
    if (ok) values[i] = static_cast<int>(v.get<std::int64_t>());
  }
  // Opposite borders together may not cross.
  if (!ok || values[0] + values[2] > entry.width || values[1] + values[3] > entry.height) {
    error = "sprite \"" + entry.name + "\": \"border\" must be [left, top, right, bottom] inside the sprite";
    return false;
  }
  entry.left = values[0];
  entry.top = values[1];
  entry.right = values[2];
  entry.bottom = values[3];
  return true;
}

}  // namespace

// On false the table may already hold part of the new data, since fields are stored as they are
// read.
bool SpriteAtlasTable::ReadJson(const nlohmann::json& data, std::string& error) {
  if (!data.is_object()) {
    error = "a sprite atlas is a JSON object";
    return false;
  }
  const auto path = data.find("texture");
  if (path == data.end() || !path->is_string() || !Resources::IsPlainPath(path->get_ref<const std::string&>())) {
    error = "\"texture\" must be a plain resource path";
    return false;
  }
  texture = path->get<std::string>();
  if (!ReadBoundedInt(data, "width", 1, kMaxTextureSize, width, error)) return false;
  if (!ReadBoundedInt(data, "height", 1, kMaxTextureSize, height, error)) return false;
  const auto list = data.find("sprites");
  if (list == data.end() || !list->is_array() || list->size() > kMaxSprites) {
    error = "\"sprites\" must be a list of at most 4096 sprites";
    return false;
  }
  sprites.clear();
  sprites.reserve(list->size());
  for (const nlohmann::json& row : *list) {
    Entry entry;
    if (!ReadEntry(row, width, height, entry, error)) return false;
    sprites.push_back(std::move(entry));
  }
  return true;
}

// In a picture 256 high, y = 10 and height = 30 put the bottom edge at 256 - 10 - 30 = 216.
Rect SpriteAtlasTable::TexelRect(const Entry& e) const {
  return {static_cast<float>(e.x), static_cast<float>(height - e.y - e.height), static_cast<float>(e.width),
          static_cast<float>(e.height)};
}

Rect SpriteAtlasTable::UvRect(const Entry& e) const {
  const Rect r = TexelRect(e);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  return {r.x / w, r.y / h, r.width / w, r.height / h};
}

std::unique_ptr<SpriteAtlas> SpriteAtlasLoader::Make(const SpriteAtlasTable& table, std::shared_ptr<Texture2D> texture) {
  auto atlas = std::make_unique<SpriteAtlas>(table.name());
  for (const SpriteAtlasTable::Entry& e : table.sprites) {
    // The sprite's border is (left, bottom, right, top), as its rectangle counts from the bottom.
    atlas->Add(e.name, texture.get(), table.TexelRect(e),
               Vector4(static_cast<float>(e.left), static_cast<float>(e.bottom), static_cast<float>(e.right),
                       static_cast<float>(e.top)));
  }
  // Moved only after the loop, which still needs texture.get() for every sprite.
  atlas->KeepTexture(std::move(texture));
  return atlas;
}

std::unique_ptr<SpriteAtlas> SpriteAtlasLoader::Load(std::string_view path) {
  const std::shared_ptr<SpriteAtlasTable> table = Resources::Load<SpriteAtlasTable>(path);
  if (!table) return nullptr;
  std::shared_ptr<Texture2D> texture = TextureFile::Load(table->texture);
  if (!texture) return nullptr;
  // The rectangles were checked against the table's size and not the picture's, so a picture of
  // another size could leave sprites outside it.
  if (texture->width() != table->width || texture->height() != table->height) {
    Debug::LogError("SpriteAtlasLoader: " + std::string(path) + " is not the size of its table");
    return nullptr;
  }
  return Make(*table, std::move(texture));
}

}  // namespace engine::ui

// Fuzz target: the sprite atlas tables (assets/atlases/*.json) as SpriteAtlasTable reads
// them, the engine's atlas built from whatever it accepts, and the toolkit's atlas items
// made from it; every sprite must come back by name with its rectangle inside the texture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/ui/sprite_atlas_table.h"
#include "support/fuzz_support.h"
#include "ui/core/df_atlas_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareProcess();
  const nlohmann::json json = nlohmann::json::parse(data, data + size, nullptr, false);
  if (json.is_discarded()) return 0;
  engine::ui::SpriteAtlasTable table;
  std::string error;
  if (!table.ReadJson(json, error)) return 0;
  for (const auto& entry : table.sprites) {
    const engine::Rect uv = table.UvRect(entry);
    if (uv.x < 0 || uv.y < 0 || uv.x + uv.width > 1.0f + 1e-6f || uv.y + uv.height > 1.0f + 1e-6f) std::abort();
  }
  // A small texture stands in for the picture: the sprites only keep a reference to it.
  auto texture = std::make_shared<engine::Texture2D>(1, 1);
  const auto atlas = engine::ui::SpriteAtlasLoader::Make(table, texture);
  for (const auto& entry : table.sprites) {
    if (atlas->GetSprite(entry.name) == nullptr) std::abort();
  }
  engine::Player player;
  auto* toolkitAtlas = engine::GameObject::Create("atlas")->AddComponent<dfAtlas>();
  dfAtlasLoader::Apply(table, *toolkitAtlas);
  for (const auto& entry : table.sprites) {
    if (toolkitAtlas->get_Item(entry.name) == nullptr) std::abort();
  }
  return 0;
}

// Fuzz target: the room-tile description the house generator builds its prefabs from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/player.h"
#include "layout_generator/data/tile_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Player player;
  TileLibrary library;
  std::string error;
  library.Load(std::string_view(reinterpret_cast<const char*>(data), size), error);
  return 0;
}

// Fuzz target: the flow description (tile sets, archetypes, nodes, lines) of a house,
// read against a small room library and, when it reads and validates, generated once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/player.h"
#include "layout_generator/core/dungeon_generator.h"
#include "layout_generator/data/dungeon_flow.h"
#include "layout_generator/data/flow_reader.h"
#include "layout_generator/data/tile_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::Player player;
  static TileLibrary library;
  static const bool loaded = [] {
    std::string error;
    return library.Load(R"({"rooms":[{"name":"hall","size":[8,8],"colour":[0.5,0.5,0.5],
      "doorways":[{"side":"north"},{"side":"south"},{"side":"east"},{"side":"west"}]},
      {"name":"end","size":[6,6],"colour":[0.4,0.4,0.4],"doorways":[{"side":"south"}]}]})",
                        error);
  }();
  if (!loaded) return 0;
  std::string error;
  auto flow = FlowReader::Read(std::string_view(reinterpret_cast<const char*>(data), size),
                               [](std::string_view name) { return library.Find(name); }, error);
  if (!flow) return 0;
  // Bounded: a flow may ask for any length, so keep the path short for the generator.
  if (flow->Length.Max > 40 || flow->Length.Min < -40) return 0;
  DungeonGenerator generator;
  generator.Flow = flow;
  generator.MaxAttempts = 2;
  generator.Generate(1);
  return 0;
}

// The GameDefinition asset reader (shipped JSON data).
#include "framework/game_definition.h"
#include "support/json_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::ReadJsonAsset<GameDefinition>(data, size);
}

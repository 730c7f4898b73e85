// The ItemData asset reader (shipped JSON data).
#include "world/character/item_data.h"
#include "support/json_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::ReadJsonAsset<ItemData>(data, size);
}

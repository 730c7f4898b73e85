// The EventAsset asset reader (shipped JSON data).
#include "simulation/event_asset.h"
#include "support/json_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::ReadJsonAsset<EventAsset>(data, size);
}

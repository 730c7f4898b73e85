// The SoundLibrary asset reader (shipped JSON data).
#include "framework/sound_library.h"
#include "support/json_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::ReadJsonAsset<SoundLibrary>(data, size);
}

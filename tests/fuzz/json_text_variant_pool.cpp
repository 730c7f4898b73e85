// The TextVariantPool asset reader (shipped JSON data).
#include "simulation/text_variant_pool.h"
#include "support/json_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::ReadJsonAsset<TextVariantPool>(data, size);
}

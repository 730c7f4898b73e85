// The mesh asset reader (shipped JSON data made by the mesh generator).
#include "engine/render/mesh_asset.h"
#include "support/json_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::ReadJsonAsset<engine::MeshAsset>(data, size);
}

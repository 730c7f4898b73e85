// Fuzz target: image bytes as a web sprite downloads them, decoded into a texture with
// the largest texture side as the limit. Whatever decodes must have the size it claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/platform/system_info.h"
#include "engine/render/png_writer.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareProcess();
  const int limit = engine::SystemInfo::maxTextureSize();
  std::string error;
  const auto texture = engine::PngWriter::DecodeTexture(std::span<const std::uint8_t>(data, size), limit, &error);
  if (texture == nullptr) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (texture->width() < 1 || texture->height() < 1 || texture->width() > limit || texture->height() > limit) {
    std::abort();
  }
  return 0;
}

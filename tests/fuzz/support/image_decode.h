#pragma once
// What the image decoders' targets check alike: bytes as a web sprite downloads them,
// decoded into a texture with the largest texture side as the limit. A refusal must say
// why; whatever decodes must have a size within the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "engine/platform/system_info.h"
#include "engine/render/texture2d.h"
#include "support/fuzz_support.h"

namespace fuzz {

// `decode` is a decoder's DecodeTexture (bytes, limit, error).
template <class Decode>
int CheckImageDecoder(const std::uint8_t* data, std::size_t size, Decode decode) {
  PrepareProcess();
  const int limit = engine::SystemInfo::maxTextureSize();
  std::string error;
  const std::unique_ptr<engine::Texture2D> texture = decode(std::span<const std::uint8_t>(data, size), limit, &error);
  if (texture == nullptr) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (texture->width() < 1 || texture->height() < 1 || texture->width() > limit || texture->height() > limit) {
    std::abort();
  }
  return 0;
}

}  // namespace fuzz

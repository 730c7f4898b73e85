#pragma once
// JPEG decoding from memory with libjpeg (baseline and progressive; greyscale, YCbCr and
// RGB files), for images that come from outside, such as web sprites' downloads.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/render/image.h"
#include "engine/render/texture2d.h"

namespace engine {

class JpegDecoder {
 public:
  // Whether the bytes start as a JPEG file does (its start-of-image marker).
  static bool IsJpeg(std::span<const std::uint8_t> bytes);

  // Decodes JPEG bytes as 8-bit RGBA (opaque), top row first. Nothing, with `error`
  // filled, when the bytes are no JPEG, are damaged or cut short (libjpeg's warnings
  // about corrupt data count as failures: no half-grey picture), use a colour space
  // other than the three above, or have a side beyond `maxSide` (0: no limit), which is
  // tested before any pixel memory is taken (PngWriter::kTooLargeError).
  static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSide = 0,
                                     std::string* error = nullptr);
  // The same into a new texture (bottom row first, as textures hold their pixels).
  static std::unique_ptr<Texture2D> DecodeTexture(std::span<const std::uint8_t> bytes, int maxSide = 0,
                                                  std::string* error = nullptr);
};

}  // namespace engine

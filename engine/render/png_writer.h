#pragma once
// PNG encoding of an Image with libpng, a crash-safe write of the result, and decoding
// from files or memory.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/texture2d.h"

namespace engine {

class PngWriter {
 public:
  // The error of a decode refused for a side beyond its limit (the image decoders share it).
  static constexpr const char* kTooLargeError = "image larger than the largest texture";

  // The PNG file's bytes (8-bit RGBA, no interlace), or nothing with `error` filled
  // when libpng refuses (an empty image included).
  static std::optional<std::vector<std::uint8_t>> Encode(const Image& image, std::string* error = nullptr);

  // Encodes and replaces `path` atomically; the old file stays on any failure.
  static std::error_code Write(const std::filesystem::path& path, const Image& image);

  // Reads back a file this writer produced (any 8-bit RGB or RGBA PNG); nothing when the
  // file is missing or is not such a PNG. Tests and visual checks use it.
  static std::optional<Image> Read(const std::filesystem::path& path);

  // Decodes PNG bytes from memory (any PNG libpng reads, as 8-bit RGBA, top row first).
  // Nothing, with `error` filled, when the bytes are no PNG or a side exceeds `maxSide`
  // (0: no limit), which is tested before any pixel memory is taken.
  static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSide = 0, std::string* error = nullptr);
  // The same into a new texture (bottom row first, as textures hold their pixels).
  static std::unique_ptr<Texture2D> DecodeTexture(std::span<const std::uint8_t> bytes, int maxSide = 0,
                                                  std::string* error = nullptr);
  // A new texture with the image's pixels (the image's top row becomes the texture's
  // last), as every decoder hands its result over.
  static std::unique_ptr<Texture2D> ToTexture(const Image& image);
};

}  // namespace engine

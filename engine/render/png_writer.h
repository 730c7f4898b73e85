#pragma once
// PNG encoding of an Image with libpng, and a crash-safe write of the result.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/render/image.h"

namespace engine {

class PngWriter {
 public:
  // The PNG file's bytes (8-bit RGBA, no interlace), or nothing with `error` filled
  // when libpng refuses (an empty image included).
  static std::optional<std::vector<std::uint8_t>> Encode(const Image& image, std::string* error = nullptr);

  // Encodes and replaces `path` atomically; the old file stays on any failure.
  static std::error_code Write(const std::filesystem::path& path, const Image& image);

  // Reads back a file this writer produced (any 8-bit RGB or RGBA PNG); nothing when the
  // file is missing or is not such a PNG. Tests and visual checks use it.
  static std::optional<Image> Read(const std::filesystem::path& path);
};

}  // namespace engine

/*
 * Converts between Image and PNG data in memory, with thin wrappers for files and textures. Write
 * goes through Encode, while Read and DecodeTexture go through Decode, so the checks on empty,
 * oversized and damaged input sit in those two functions. Pixels are four 8-bit channels in both
 * directions, whatever layout the PNG itself uses.
 */
#include "engine/render/png_writer.h"

#include <png.h>

#include <cstring>

#include "engine/file_io.h"
#include "engine/math/color32.h"

namespace engine {

// libpng's simplified API is used on purpose: it reports failures through the image
// record instead of longjmp, which would skip C++ destructors.

std::optional<std::vector<std::uint8_t>> PngWriter::Encode(const Image& image, std::string* error) {
  if (image.empty()) {
    if (error != nullptr) *error = "cannot encode an empty image";
    return std::nullopt;
  }
  png_image info;
  // libpng expects a zeroed record with only the version and the image's description filled in;
  // its internal pointer must start as null.
  std::memset(&info, 0, sizeof info);
  info.version = PNG_IMAGE_VERSION;
  info.width = static_cast<png_uint_32>(image.width());
  info.height = static_cast<png_uint_32>(image.height());
  info.format = PNG_FORMAT_RGBA;

  // Bytes from one row to the next: a 100-pixel row takes 400.
  const png_int_32 stride = image.width() * 4;
  png_alloc_size_t size = 0;
  // First pass asks for the size, second writes.
  if (!png_image_write_to_memory(&info, nullptr, &size, 0, image.bytes(), stride, nullptr)) {
    if (error != nullptr) *error = info.message;
    png_image_free(&info);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(&info, bytes.data(), &size, 0, image.bytes(), stride, nullptr)) {
    // The message lives inside info, so it is copied out before the record is cleaned up.
    if (error != nullptr) *error = info.message;
    png_image_free(&info);
    return std::nullopt;
  }
  // The second call stores the number of bytes it wrote in size, and the buffer is cut to match.
  bytes.resize(size);
  png_image_free(&info);
  return bytes;
}

std::error_code PngWriter::Write(const std::filesystem::path& path, const Image& image) {
  auto bytes = Encode(image);
  // Every encoding failure becomes this one code, and its text is dropped; call Encode directly to
  // get the reason.
  if (!bytes) return std::make_error_code(std::errc::invalid_argument);
  return WriteFileAtomic(path, *bytes);
}

std::optional<Image> PngWriter::Read(const std::filesystem::path& path) {
  // An unreadable file, an empty one and one that does not decode all give the same empty result.
  auto file = ReadFileBytes(path);
  if (!file || file->empty()) return std::nullopt;
  return Decode(*file);
}

std::optional<Image> PngWriter::Decode(std::span<const std::uint8_t> bytes, int maxSide, std::string* error) {
  auto fail = [error](const char* why) -> std::optional<Image> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no image data");
  png_image info;
  std::memset(&info, 0, sizeof info);
  info.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&info, bytes.data(), bytes.size())) {
    png_image_free(&info);
    return fail("not a PNG image");
  }
  // Only the header has been read so far, so an oversized image is refused before its pixels are
  // allocated. A side equal to maxSide passes: with 2048, 2048 x 2048 is accepted and 2049 x 1 is
  // not. Zero or a negative maxSide means no limit.
  const bool tooLarge = maxSide > 0 && (info.width > static_cast<png_uint_32>(maxSide) ||
                                        info.height > static_cast<png_uint_32>(maxSide));
  if (tooLarge || info.width == 0 || info.height == 0) {
    png_image_free(&info);
    return fail(tooLarge ? kTooLargeError : "empty image");
  }
  // Beginning the read set this to the file's own format; overwriting it makes libpng convert to
  // RGBA, matching the four bytes per pixel of Image.
  info.format = PNG_FORMAT_RGBA;
  Image image(static_cast<int>(info.width), static_cast<int>(info.height));
  std::uint8_t* out = image.bytes();
  if (!png_image_finish_read(&info, nullptr, out, static_cast<png_int_32>(info.width * 4), nullptr)) {
    png_image_free(&info);
    return fail("damaged PNG image");
  }
  // No free is needed here, because finishing the read releases libpng's state.
  return image;
}

std::unique_ptr<Texture2D> PngWriter::DecodeTexture(std::span<const std::uint8_t> bytes, int maxSide,
                                                    std::string* error) {
  std::optional<Image> image = Decode(bytes, maxSide, error);
  return image ? ToTexture(*image) : nullptr;
}

std::unique_ptr<Texture2D> PngWriter::ToTexture(const Image& image) {
  auto texture = std::make_unique<Texture2D>(image.width(), image.height());
  std::vector<Color32> pixels(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Rows are flipped, so the texture's first row is the image's last: with height 4, y = 0
      // reads row 3 and y = 3 reads row 0.
      const Rgba8 p = image.at(x, image.height() - 1 - y);
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) + static_cast<std::size_t>(x)] =
          Color32(p.r, p.g, p.b, p.a);
    }
  }
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

}  // namespace engine

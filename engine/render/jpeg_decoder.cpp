/*
 * Turns JPEG bytes in memory into an RGBA image or texture through libjpeg. Decode checks the
 * signature, lets DecodePixels run the library into a plain malloc'd buffer, then copies that into
 * an Image and frees it. Fatal library errors jump back to the setjmp in DecodePixels, while
 * warnings are only counted and turned into a failure once all rows are read. Each outcome but
 * success becomes an error text in Decode.
 */
#include "engine/render/jpeg_decoder.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "engine/render/png_writer.h"

namespace engine {

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return. It leaves
// by longjmp back into DecodePixels, whose frame holds nothing with a destructor: only
// plain values and a malloc'd buffer it frees itself.
struct ErrorManager {
  // Must stay the first member: libjpeg hands back a pointer to it, which OnFatalError casts to
  // the whole ErrorManager.
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnFatalError(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

// Warnings (level -1) are counted, so damaged data can be refused after the read; trace
// messages are dropped. Nothing is printed.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;
}

enum class Outcome { Decoded, NotJpeg, TooLarge, Empty, Damaged };

// Fills `*pixels` (malloc'd, RGBA rows top first) and the sides, or gives the reason.
Outcome DecodePixels(const std::uint8_t* data, std::size_t size, int maxSide, unsigned char** pixels, int* width,
                     int* height, char* message) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  // Both locals change after setjmp and are read after the jump; without volatile their values
  // would then be indeterminate.
  unsigned char* volatile out = nullptr;
  volatile bool headerRead = false;
  // jpeg_std_error fills in the default handlers, so the replacements must be set after it.
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = &OnFatalError;
  errors.base.emit_message = &OnMessage;
  errors.message[0] = '\0';
  // Reached a second time through longjmp from any libjpeg call below. out may still be null,
  // which free accepts. The text is copied out because errors ends with this frame, and headerRead
  // tells a broken picture from bytes that were no JPEG.
  if (setjmp(errors.jump) != 0) {
    std::free(out);
    jpeg_destroy_decompress(&info);
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", errors.message);
    return headerRead ? Outcome::Damaged : Outcome::NotJpeg;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  headerRead = true;
  // Checked on the header alone, before decompression starts. The limit is inclusive: with maxSide
  // 2048, a side of 2048 passes and 2049 is refused; 0 or less sets no limit.
  const bool tooLarge = maxSide > 0 && (info.image_width > static_cast<JDIMENSION>(maxSide) ||
                                        info.image_height > static_cast<JDIMENSION>(maxSide));
  if (tooLarge || info.image_width == 0 || info.image_height == 0) {
    jpeg_destroy_decompress(&info);
    return tooLarge ? Outcome::TooLarge : Outcome::Empty;
  }
  // Other spaces, such as CMYK, are refused here because libjpeg has no conversion from them to
  // RGB.
  if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
      info.jpeg_color_space != JCS_RGB) {
    jpeg_destroy_decompress(&info);
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", "unsupported JPEG colour space");
    return Outcome::Damaged;
  }
  // A libjpeg-turbo extension that writes four bytes per pixel with alpha 255, so rows need no
  // repacking for Image.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
  out = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
  if (out == nullptr) {
    jpeg_destroy_decompress(&info);
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", "out of memory");
    return Outcome::Damaged;
  }
  // jpeg_read_scanlines advances output_scanline itself, so the row pointer is worked out afresh
  // on each turn.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  // Read after jpeg_finish_decompress, so warnings raised while finishing count too.
  const bool damaged = info.err->num_warnings > 0;
  *width = static_cast<int>(info.output_width);
  *height = static_cast<int>(info.output_height);
  jpeg_destroy_decompress(&info);
  if (damaged) {
    std::free(out);
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", "damaged JPEG image");
    return Outcome::Damaged;
  }
  *pixels = out;
  return Outcome::Decoded;
}

}  // namespace

bool JpegDecoder::IsJpeg(std::span<const std::uint8_t> bytes) {
  // The size test comes first, so shorter input is never indexed. The third byte is the 0xFF that
  // opens the next marker.
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<Image> JpegDecoder::Decode(std::span<const std::uint8_t> bytes, int maxSide, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<Image> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  if (!IsJpeg(bytes)) return fail("not a JPEG image");
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  char message[JMSG_LENGTH_MAX] = {};
  switch (DecodePixels(bytes.data(), bytes.size(), maxSide, &pixels, &width, &height, message)) {
    case Outcome::Decoded: break;
    case Outcome::NotJpeg: return fail(std::string("not a JPEG image: ") + message);
    case Outcome::TooLarge: return fail(PngWriter::kTooLargeError);
    case Outcome::Empty: return fail("empty image");
    case Outcome::Damaged: return fail(std::string("damaged JPEG image: ") + message);
  }
  Image image(width, height);
  // Both buffers are packed rows, top first, so one copy does: 2 x 3 pixels are 24 bytes.
  std::memcpy(image.bytes(), pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  std::free(pixels);
  return image;
}

std::unique_ptr<Texture2D> JpegDecoder::DecodeTexture(std::span<const std::uint8_t> bytes, int maxSide,
                                                      std::string* error) {
  std::optional<Image> image = Decode(bytes, maxSide, error);
  // On failure Decode has already filled the error, and the caller gets null.
  return image ? PngWriter::ToTexture(*image) : nullptr;
}

}  // namespace engine

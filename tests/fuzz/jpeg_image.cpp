// Fuzz target: JPEG bytes as a web sprite downloads them (support/image_decode.h).
#include <cstddef>
#include <cstdint>

#include "engine/render/jpeg_decoder.h"
#include "support/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::CheckImageDecoder(data, size, &engine::JpegDecoder::DecodeTexture);
}

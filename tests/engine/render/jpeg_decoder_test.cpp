/*
 * Checks the JPEG decoder against pictures encoded in memory, so no image files are needed. Good
 * input, in baseline, progressive and grey form, must decode to the right size and nearly the
 * right colours. Bad input is made by damaging one valid encoding or swapping in another format,
 * and must fail with the expected kind of error. Both the image and the texture entry points are
 * exercised.
 */
#include "engine/render/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/png_writer.h"
#include "tests/support/jpeg_encode.h"

namespace engine {
namespace {

// 16 x 8: the left 8 x 8 block red, the right one blue.
std::vector<std::uint8_t> RedBlue(bool progressive = false) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x < 8 ? 220 : 20), 30,
                                   static_cast<std::uint8_t>(x < 8 ? 20 : 220)});
    }
  }
  return test_support::EncodeJpeg(16, 8, 3, JCS_RGB, pixels, progressive);
}

// JPEG is lossy, so each colour channel may be off by up to 8: an expected 220 accepts 212 to 228.
// Alpha must match exactly.
bool Near(Rgba8 pixel, Rgba8 expected) {
  return std::abs(pixel.r - expected.r) <= 8 && std::abs(pixel.g - expected.g) <= 8 &&
         std::abs(pixel.b - expected.b) <= 8 && pixel.a == expected.a;
}

TEST(JpegDecoder, DecodesBaselineProgressiveAndGreyFilesAsOpaqueRgba) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int width, height;
    Rgba8 left, right;  // the first and last pixel of the top row
  };
  // One sample per pixel; the step from black to white falls at x = 8, on a block boundary, so
  // each block is flat and compression hardly blurs it.
  const std::vector<std::uint8_t> grey = {0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255};
  const Case cases[] = {
      {"baseline", RedBlue(), 16, 8, {220, 30, 20, 255}, {20, 30, 220, 255}},
      {"progressive", RedBlue(true), 16, 8, {220, 30, 20, 255}, {20, 30, 220, 255}},
      {"grey", test_support::EncodeJpeg(16, 1, 1, JCS_GRAYSCALE, grey), 16, 1, {0, 0, 0, 255}, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(JpegDecoder::IsJpeg(c.bytes));
    std::string error;
    const std::optional<Image> image = JpegDecoder::Decode(c.bytes, 0, &error);
    // Stops the test here on failure, since the lines below dereference the optional.
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width(), c.width);
    ASSERT_EQ(image->height(), c.height);
    EXPECT_TRUE(Near(image->at(0, 0), c.left));
    EXPECT_TRUE(Near(image->at(c.width - 1, 0), c.right));
  }
  // The texture holds the bottom row first, as textures do.
  const auto texture = JpegDecoder::DecodeTexture(RedBlue(), 0);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 16);
  EXPECT_EQ(texture->height(), 8);
}

TEST(JpegDecoder, RefusesWhatIsNotAWholeJpegWithinTheLimit) {
  // A busy 64 x 64 picture: most of its bytes are picture data, after the header.
  std::vector<std::uint8_t> busy;
  // Neighbouring bytes jump (0, 37, 74, ...) and the shifted index varies the pattern, so the
  // picture compresses poorly.
  for (int i = 0; i < 64 * 64 * 3; ++i) busy.push_back(static_cast<std::uint8_t>((i * 37) ^ (i >> 5)));
  const std::vector<std::uint8_t> whole = test_support::EncodeJpeg(64, 64, 3, JCS_RGB, busy);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // The longest side accepted, inclusive: the 64 x 64 picture passes at 64 and fails at 63. Zero
    // does not refuse pictures.
    int maxSide;
    std::string errorStart;
  };
  const std::vector<std::uint8_t> png = *PngWriter::Encode(Image(2, 2, Rgba8{1, 2, 3, 255}));
  std::vector<std::uint8_t> header(whole.begin(), whole.begin() + 40);
  std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * 2 / 3));
  std::vector<std::uint8_t> scrambled = whole;
  // The last two bytes, the end marker, stay intact, so only the picture data is spoiled.
  for (std::size_t i = scrambled.size() / 2; i < scrambled.size() - 2; ++i) scrambled[i] = 0xFF;
  const Case cases[] = {
      {"empty", {}, 0, "not a JPEG"},
      {"a PNG", png, 0, "not a JPEG"},
      {"only the start of the header", header, 0, "not a JPEG"},
      {"cut short in the picture", cut, 0, "damaged JPEG"},
      {"scrambled picture data", scrambled, 0, "damaged JPEG"},
      {"wider than the limit", whole, 63, PngWriter::kTooLargeError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(JpegDecoder::Decode(c.bytes, c.maxSide, &error));
    // Compares only the beginning, so a message may carry further detail; an empty one fails.
    EXPECT_EQ(error.substr(0, c.errorStart.size()), c.errorStart) << error;
    EXPECT_EQ(JpegDecoder::DecodeTexture(c.bytes, c.maxSide), nullptr);
  }
  // At the limit it still decodes.
  EXPECT_TRUE(JpegDecoder::Decode(whole, 64));
}

}  // namespace
}  // namespace engine

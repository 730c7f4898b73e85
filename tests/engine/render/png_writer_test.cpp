/*
 * A small picture is written as a PNG file, read back and compared pixel by pixel, alpha included.
 * Refusals are tested too: an empty image must not be encoded or replace an existing file, and
 * reading something that is not a PNG, or not there, gives no image. Write returns an error value,
 * so a false result means success.
 */
#include "engine/render/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/application.h"
#include "engine/file_io.h"

namespace engine {
namespace {

Image Checker() {
  // Distinct pixels in every corner, so a flipped or shifted read shows.
  Image image(3, 2, Rgba8{10, 20, 30, 255});
  image.at(0, 0) = Rgba8{255, 0, 0, 255};
  image.at(2, 0) = Rgba8{0, 255, 0, 128};
  // Blue under zero alpha must survive the round trip, which fails if colours are multiplied by
  // alpha on the way.
  image.at(0, 1) = Rgba8{0, 0, 255, 0};
  image.at(2, 1) = Rgba8{1, 2, 3, 4};
  return image;
}

TEST(PngWriter, WritesWhatReadsBackPixelForPixel) {
  const auto path = Application::persistentDataPath() / "shot.png";
  const Image original = Checker();
  ASSERT_FALSE(PngWriter::Write(path, original));

  const auto bytes = ReadFileBytes(path);
  ASSERT_TRUE(bytes);
  ASSERT_GE(bytes->size(), 8u);
  // A PNG signature starts with the byte 0x89, so its letters begin at index 1.
  EXPECT_EQ((*bytes)[1], 'P');
  EXPECT_EQ((*bytes)[2], 'N');
  EXPECT_EQ((*bytes)[3], 'G');

  const auto read = PngWriter::Read(path);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->width(), 3);
  ASSERT_EQ(read->height(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      EXPECT_EQ(read->at(x, y), original.at(x, y));
    }
  }
}

TEST(PngWriter, RefusesAnEmptyImageAndKeepsTheOldFile) {
  const auto path = Application::persistentDataPath() / "keep.png";
  ASSERT_FALSE(PngWriter::Write(path, Checker()));
  std::string error;
  EXPECT_FALSE(PngWriter::Encode(Image{}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(PngWriter::Write(path, Image{}));
  // The failed write used the same path, so a width of 3 means the earlier file is still whole.
  const auto read = PngWriter::Read(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->width(), 3);
}

TEST(PngWriter, ReadRejectsFilesThatAreNotPng) {
  const auto path = Application::persistentDataPath() / "not.png";
  ASSERT_FALSE(WriteFileAtomic(path, std::string_view("plain text, not a picture")));
  EXPECT_FALSE(PngWriter::Read(path));
  EXPECT_FALSE(PngWriter::Read(Application::persistentDataPath() / "missing.png"));
}

}  // namespace
}  // namespace engine

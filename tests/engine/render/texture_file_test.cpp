#include "engine/render/texture_file.h"

#include <gtest/gtest.h>

#include "engine/render/image.h"

namespace {

using engine::Color32;
using engine::Image;
using engine::Rgba8;

// A picture's rows run top down and a texture's bottom up: the texture is the picture
// turned over, every channel of every pixel kept, whatever the picture's shape.
TEST(TextureFile, FromImageTurnsThePictureOverKeepingEveryChannel) {
  const struct {
    int width;
    int height;
  } shapes[] = {{3, 2}, {1, 4}, {5, 1}, {0, 3}, {2, 0}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.width << " x " << shape.height);
    Image image(shape.width, shape.height);
    for (int y = 0; y < shape.height; ++y) {
      for (int x = 0; x < shape.width; ++x) {
        image.at(x, y) = Rgba8{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 200, static_cast<std::uint8_t>(x + 10 * y)};
      }
    }
    const auto texture = engine::TextureFile::FromImage(image, "picture");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), shape.width);
    EXPECT_EQ(texture->height(), shape.height);
    ASSERT_EQ(texture->GetPixels32().size(), static_cast<std::size_t>(shape.width * shape.height));
    for (int y = 0; y < shape.height; ++y) {
      for (int x = 0; x < shape.width; ++x) {
        const int top = shape.height - 1 - y;
        EXPECT_EQ(texture->GetPixel32(x, y),
                  Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(top), 200, static_cast<std::uint8_t>(x + 10 * top)));
      }
    }
  }
}

}  // namespace

#pragma once
// Texture assets: PNG files under the assets folder, loaded by resource path (no
// extension) into a Texture2D. Rows flip on the way in, because a texture counts its
// rows from the bottom while the file counts them from the top.
#include <memory>
#include <string_view>

#include "engine/render/image.h"
#include "engine/render/texture2d.h"

namespace engine {

class TextureFile {
 public:
  // The texture of `<assets>/<path>.png` named after the path, or null with a logged
  // error when the path is not plain or the file is missing or not a PNG.
  static std::shared_ptr<Texture2D> Load(std::string_view path);
  // The image as a texture (bottom row first), named `name`.
  static std::shared_ptr<Texture2D> FromImage(const Image& image, std::string name);
};

}  // namespace engine

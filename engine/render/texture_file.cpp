#include "engine/render/texture_file.h"

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/render/png_writer.h"
#include "engine/resources.h"

namespace engine {

std::shared_ptr<Texture2D> TextureFile::FromImage(const Image& image, std::string name) {
  auto texture = std::make_shared<Texture2D>(image.width(), image.height(), std::move(name));
  // Row by row into one buffer, bottom row first: every scene that shows an atlas decodes
  // its picture, and a call and a bounds check per pixel cost more than the decoding.
  const std::size_t width = static_cast<std::size_t>(image.width());
  std::vector<Color32> pixels(width * static_cast<std::size_t>(image.height()));
  Color32* out = pixels.data();
  for (int y = width > 0 ? image.height() - 1 : -1; y >= 0; --y) {
    const Rgba8* row = &image.at(0, y);
    for (std::size_t x = 0; x < width; ++x) out[x] = Color32(row[x].r, row[x].g, row[x].b, row[x].a);
    out += width;
  }
  texture->SetPixels32(pixels);
  texture->Apply();
  return texture;
}

std::shared_ptr<Texture2D> TextureFile::Load(std::string_view path) {
  if (!Resources::IsPlainPath(path)) {
    Debug::LogError("TextureFile: not a plain resource path: " + std::string(path));
    return nullptr;
  }
  const auto file = Application::assetsPath() / (std::string(path) + ".png");
  const std::optional<Image> image = PngWriter::Read(file);
  if (!image) {
    Debug::LogError("TextureFile: texture not found: " + file.string());
    return nullptr;
  }
  return FromImage(*image, std::string(path));
}

}  // namespace engine

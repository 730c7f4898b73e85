#include "engine/render/texture_file.h"

#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/render/png_writer.h"
#include "engine/resources.h"

namespace engine {

std::shared_ptr<Texture2D> TextureFile::FromImage(const Image& image, std::string name) {
  auto texture = std::make_shared<Texture2D>(image.width(), image.height(), std::move(name));
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const Rgba8 p = image.at(x, image.height() - 1 - y);
      texture->SetPixel32(x, y, Color32(p.r, p.g, p.b, p.a));
    }
  }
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

#include "engine/render/texture2d.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// floor(t * size) as an int. Interpolated coordinates can be far outside 0..1 or NaN;
// those go to a texel in range instead of an out-of-range conversion.
int TexelIndex(float t, int size) {
  const double scaled = std::floor(static_cast<double>(t) * size);
  if (!(scaled == scaled)) return 0;
  // Far-out values keep their place within the period (repeat) and their side (clamp).
  const double limit = static_cast<double>(size) * 4.0;
  if (scaled > limit) return static_cast<int>(std::fmod(scaled, size)) + 2 * size;
  if (scaled < -limit) return static_cast<int>(std::fmod(scaled, size)) - 2 * size;
  return static_cast<int>(scaled);
}

}  // namespace

Texture::Texture(std::string name, int width, int height)
    : Object(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)) {}

Texture2D::Texture2D(int width, int height, std::string name)
    : Texture(std::move(name), width, height),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

int Texture2D::WrapX(int x) const {
  if (wrapMode == TextureWrapMode::Clamp) return std::clamp(x, 0, width_ - 1);
  const int m = x % width_;
  return m < 0 ? m + width_ : m;
}

int Texture2D::WrapY(int y) const {
  if (wrapMode == TextureWrapMode::Clamp) return std::clamp(y, 0, height_ - 1);
  const int m = y % height_;
  return m < 0 ? m + height_ : m;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (pixels_.empty()) return Color32{};
  return pixels_[static_cast<std::size_t>(WrapY(y)) * width_ + WrapX(x)];
}

Color Texture2D::GetPixel(int x, int y) const { return static_cast<Color>(GetPixel32(x, y)); }

void Texture2D::SetPixel(int x, int y, Color color) { SetPixel32(x, y, static_cast<Color32>(color)); }

void Texture2D::SetPixel32(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = color;
}

Color32 Texture2D::SampleNearest(float u, float v) const {
  if (pixels_.empty()) return Color32{};
  // Texel centres sit at (i + 0.5) / size, so floor(u * size) picks the nearest one.
  return GetPixel32(TexelIndex(u, width_), TexelIndex(v, height_));
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
  if (pixels.size() != pixels_.size()) return false;
  std::copy(pixels.begin(), pixels.end(), pixels_.begin());
  return true;
}

void Texture2D::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32{});
}

}  // namespace engine

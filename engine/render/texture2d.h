#pragma once
// Textures: a picture the renderer samples. Texture is what a material holds as its main
// texture; Texture2D keeps its pixels in memory (RGBA32), row 0 at the bottom as the
// engine's texture coordinates expect (v = 0 is the bottom row).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/object.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };
enum class TextureFormat { RGBA32 = 4 };

class Texture : public Object {
 public:
  int width() const { return width_; }
  int height() const { return height_; }

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

 protected:
  Texture(std::string name, int width, int height);
  Texture(const Texture&) = default;
  void DestroyObject() override { MarkDestroyed(); }

  int width_ = 0;
  int height_ = 0;
};

class Texture2D final : public Texture {
 public:
  // A texture of width x height transparent black pixels; negative sizes count as 0.
  Texture2D(int width, int height, std::string name = {});
  // A copy is a new texture object with the same pixels.
  Texture2D(const Texture2D&) = default;

  TextureFormat format() const { return TextureFormat::RGBA32; }

  // (x, y) with y counted from the bottom row. Outside the picture the coordinate is
  // clamped or wrapped by wrapMode, as sampling does.
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const;
  // Ignored outside the picture.
  void SetPixel(int x, int y, Color color);
  void SetPixel32(int x, int y, Color32 color);

  // Nearest-texel colour at texture coordinates (u, v) in 0..1 (wrapMode applies).
  Color32 SampleNearest(float u, float v) const;

  // Every pixel, bottom row first, width() per row.
  std::span<const Color32> GetPixels32() const { return pixels_; }
  // Replaces every pixel; false (and nothing changes) when the count is not width x height.
  bool SetPixels32(std::span<const Color32> pixels);

  // Changes the size; the pixels become transparent black.
  void Resize(int width, int height);

  // Makes pixel changes visible to the renderer. Pixels are read straight from memory,
  // so this only stamps a new version that caches of uploaded textures compare.
  void Apply() { ++version_; }
  std::uint32_t version() const { return version_; }

 private:
  int WrapX(int x) const;
  int WrapY(int y) const;

  std::vector<Color32> pixels_;
  std::uint32_t version_ = 0;
};

}  // namespace engine

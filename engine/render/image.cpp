/*
 * Sizes and fills an image's pixel store; a negative side counts as 0, and resizing overwrites
 * every pixel instead of keeping the old picture.
 */
#include "engine/render/image.h"

#include <algorithm>

namespace engine {

Image::Image(int width, int height, Rgba8 fill) { Resize(width, height, fill); }

void Image::Fill(Rgba8 colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }

void Image::Resize(int width, int height, Rgba8 fill) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

}  // namespace engine

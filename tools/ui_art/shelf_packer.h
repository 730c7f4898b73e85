#pragma once
// Shelf packing of sprite rectangles into one texture: tallest first, left to right on
// shelves, a new shelf when a row is full. The texture is a power of two on each side,
// the smallest area that holds everything (the width tried from 64 up to kMaxSide).
#include <optional>
#include <vector>

namespace ui_art {

struct PackSize {
  int width = 0, height = 0;
};

struct PackPlace {
  int x = 0, y = 0;
};

struct PackResult {
  int width = 0, height = 0;
  // One place per size, in the order the sizes were given (top-left corners, y down).
  std::vector<PackPlace> places;
};

class ShelfPacker {
 public:
  static constexpr int kMaxSide = 8192;

  // `padding` pixels are kept free around every rectangle (between two and at the edge).
  // Nothing when a rectangle is empty or too large for kMaxSide square.
  static std::optional<PackResult> Pack(const std::vector<PackSize>& sizes, int padding);

 private:
  // Packs into a fixed width; the height used, or nothing when a rectangle is too wide.
  static std::optional<int> PackInto(int width, const std::vector<PackSize>& sizes, const std::vector<int>& order,
                                     int padding, std::vector<PackPlace>& places);
};

}  // namespace ui_art

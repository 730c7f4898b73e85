#pragma once
// Border widths of a markup box, in pixels.
#include <cstdint>
#include <string>

struct dfMarkupBorders {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  dfMarkupBorders() = default;
  // Horizontal pair first, then the vertical pair: not the field order.
  dfMarkupBorders(std::int32_t left_, std::int32_t right_, std::int32_t top_, std::int32_t bottom_)
      : left(left_), top(top_), right(right_), bottom(bottom_) {}

  std::int32_t get_horizontal() const { return left + right; }
  std::int32_t get_vertical() const { return top + bottom; }
  // "[T:top,R:right,L:left,B:bottom]", for logs.
  std::string ToString() const {
    return "[T:" + std::to_string(top) + ",R:" + std::to_string(right) + ",L:" + std::to_string(left) +
           ",B:" + std::to_string(bottom) + "]";
  }
  friend bool operator==(const dfMarkupBorders&, const dfMarkupBorders&) = default;
};

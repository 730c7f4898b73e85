#pragma once
// Border widths of a markup box, in pixels.
#include <cstdint>
#include <string>
#include <string_view>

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
  // Sides from a margin or padding text: white-space runs count as one blank, then one
  // size gives all four sides; two give top and bottom, then left and right; three give
  // top, left and right, bottom; four give top, right, bottom, left. Any other count gives
  // zeros. Each size reads as the markup style reads sizes, on a base of 0 (so a
  // percentage and an unreadable size are 0). Defined beside the markup style's parsers.
  static dfMarkupBorders Parse(std::u16string_view text);
  friend bool operator==(const dfMarkupBorders&, const dfMarkupBorders&) = default;
};

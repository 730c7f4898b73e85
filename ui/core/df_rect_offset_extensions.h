#pragma once
// Rectangle and padding helpers shared by layout, clipping and hit testing.
#include <string>
#include "engine/math/rect.h"
#include "engine/render/rect_offset.h"

class dfRectOffsetExtensions {
 public:
  // The shared zero padding; const, because every control without padding hands out
  // this one object.
  static const engine::RectOffset Empty;

  // Raises each side of p to at least 0 in place and returns p.
  static engine::RectOffset& ConstrainPadding(engine::RectOffset& p);
  // The same for a padding that may be missing: a missing one gives a zero padding,
  // a present one is constrained in place and its new value returned.
  static engine::RectOffset ConstrainPadding(engine::RectOffset* p);

  // Exact comparison: a rectangle with no width or no height is empty.
  static bool IsEmpty(const engine::Rect& r);
  // Rectangles that only share an edge intersect.
  static bool Intersects(const engine::Rect& a, const engine::Rect& b);
  // The zero rectangle when they do not intersect.
  static engine::Rect Intersection(const engine::Rect& a, const engine::Rect& b);
  static engine::Rect Union(const engine::Rect& a, const engine::Rect& b);
  // a holds b, edges included.
  static bool Contains(const engine::Rect& a, const engine::Rect& b);
  // Each of x, y, width and height to the nearest whole number, halves to even.
  static engine::Rect RoundRect(const engine::Rect& r);
  // "[xMin, yMin, xMax, yMax]" with two decimals each.
  static std::u16string ToDebugString(const engine::Rect& r);
};

/*
 * Rectangle tests and combinations done on edge coordinates, plus clamping of paddings.
 * Intersection relies on Intersects to rule out rectangles that are apart before it builds a
 * result from the inner edges.
 */
#include "ui/core/df_rect_offset_extensions.h"

#include <algorithm>
#include "engine/math/mathf.h"
#include "engine/text/format.h"

using engine::Rect;
using engine::RectOffset;

const RectOffset dfRectOffsetExtensions::Empty{0, 0, 0, 0};

RectOffset& dfRectOffsetExtensions::ConstrainPadding(RectOffset& p) {
  p.left = std::max(0, p.left);
  p.right = std::max(0, p.right);
  p.top = std::max(0, p.top);
  p.bottom = std::max(0, p.bottom);
  return p;
}

RectOffset dfRectOffsetExtensions::ConstrainPadding(RectOffset* p) {
  if (p == nullptr) return RectOffset{};
  return ConstrainPadding(*p);
}

// Only equal edges count, so a rectangle with a negative width or height is not empty here.
bool dfRectOffsetExtensions::IsEmpty(const Rect& r) { return r.xMin() == r.xMax() || r.yMin() == r.yMax(); }

bool dfRectOffsetExtensions::Intersects(const Rect& a, const Rect& b) {
  return !(a.xMax() < b.xMin() || a.yMax() < b.yMin() || a.xMin() > b.xMax() || a.yMin() > b.yMax());
}

// Without the test, rectangles that are apart would give a maximum below the minimum. Rectangles
// that only touch pass it and give a result of zero width or height, which IsEmpty reports as
// empty.
Rect dfRectOffsetExtensions::Intersection(const Rect& a, const Rect& b) {
  if (!Intersects(a, b)) return Rect::zero;
  return Rect::MinMaxRect(std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin()), std::min(a.xMax(), b.xMax()),
                          std::min(a.yMax(), b.yMax()));
}

Rect dfRectOffsetExtensions::Union(const Rect& a, const Rect& b) {
  return Rect::MinMaxRect(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()), std::max(a.xMax(), b.xMax()),
                          std::max(a.yMax(), b.yMax()));
}

bool dfRectOffsetExtensions::Contains(const Rect& a, const Rect& b) {
  return a.x + a.width >= b.x + b.width && a.x <= b.x && a.yMin() <= b.yMin() && a.y + a.height >= b.y + b.height;
}

// Size is rounded apart from position, so the far edge may differ from its own rounding: x 0.4 and
// width 10.4 end at 10, though 10.8 would round to 11.
Rect dfRectOffsetExtensions::RoundRect(const Rect& r) {
  using engine::Mathf;
  return {static_cast<float>(Mathf::RoundToInt(r.x)), static_cast<float>(Mathf::RoundToInt(r.y)),
          static_cast<float>(Mathf::RoundToInt(r.width)), static_cast<float>(Mathf::RoundToInt(r.height))};
}

std::u16string dfRectOffsetExtensions::ToDebugString(const Rect& r) {
  return engine::FormatOrRaw(u"[{0:F2}, {1:F2}, {2:F2}, {3:F2}]", r.xMin(), r.yMin(), r.xMax(), r.yMax());
}

#pragma once
// Axis-aligned 2D rectangle: x, y is the minimum corner, width and height may be
// negative (then xMin() > xMax() is possible; MinMaxRect and the allowInverse forms
// handle that). == is exact.
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static const Rect zero;

  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr Vector2 position() const { return {x, y}; }
  constexpr void set_position(const Vector2& value) {
    x = value.x;
    y = value.y;
  }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr void set_size(const Vector2& value) {
    width = value.x;
    height = value.y;
  }
  constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  // Moves the rectangle; its size stays.
  constexpr void set_center(const Vector2& value) {
    x = value.x - width / 2.0f;
    y = value.y - height / 2.0f;
  }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr void set_min(const Vector2& value) {
    set_xMin(value.x);
    set_yMin(value.y);
  }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  constexpr void set_max(const Vector2& value) {
    set_xMax(value.x);
    set_yMax(value.y);
  }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  // Setting one edge keeps the opposite edge where it was.
  constexpr void set_xMin(float value) {
    const float oldMax = xMax();
    x = value;
    width = oldMax - x;
  }
  constexpr void set_yMin(float value) {
    const float oldMax = yMax();
    y = value;
    height = oldMax - y;
  }
  constexpr void set_xMax(float value) { width = value - x; }
  constexpr void set_yMax(float value) { height = value - y; }

  constexpr void Set(float newX, float newY, float newWidth, float newHeight) {
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
  }

  // Half-open: the minimum edges are inside, the maximum edges are not, so rectangles
  // that tile a plane never both claim a point.
  constexpr bool Contains(const Vector2& point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
  }
  // z is ignored.
  constexpr bool Contains(const Vector3& point) const { return Contains(Vector2(point.x, point.y)); }
  // With allowInverse, a negative width or height is treated as the mirrored rectangle.
  constexpr bool Contains(const Vector3& point, bool allowInverse) const {
    if (!allowInverse) return Contains(point);
    const bool xInside = (width < 0.0f && point.x <= xMin() && point.x > xMax()) ||
                         (width >= 0.0f && point.x >= xMin() && point.x < xMax());
    const bool yInside = (height < 0.0f && point.y <= yMin() && point.y > yMax()) ||
                         (height >= 0.0f && point.y >= yMin() && point.y < yMax());
    return xInside && yInside;
  }
  // True when the open interiors share area; rectangles that only touch do not overlap.
  constexpr bool Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
  }
  constexpr bool Overlaps(const Rect& other, bool allowInverse) const {
    if (!allowInverse) return Overlaps(other);
    return Normalized(*this).Overlaps(Normalized(other));
  }

  // The point at normalized coordinates (0..1 each, clamped) inside the rectangle.
  static constexpr Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalized) {
    return {Mathf::Lerp(rect.x, rect.xMax(), normalized.x), Mathf::Lerp(rect.y, rect.yMax(), normalized.y)};
  }
  // Normalized coordinates of a point, clamped to 0..1.
  static constexpr Vector2 PointToNormalized(const Rect& rect, const Vector2& point) {
    return {InverseLerp(rect.x, rect.xMax(), point.x), InverseLerp(rect.y, rect.yMax(), point.y)};
  }

  friend constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }

 private:
  static constexpr Rect Normalized(const Rect& r) {
    Rect result = r;
    if (result.width < 0.0f) {
      result.x += result.width;
      result.width = -result.width;
    }
    if (result.height < 0.0f) {
      result.y += result.height;
      result.height = -result.height;
    }
    return result;
  }
  static constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Mathf::Clamp01((value - a) / (b - a));
  }
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine

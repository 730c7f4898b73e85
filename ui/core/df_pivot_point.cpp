/*
 * Turns a pivot and a rectangle size into the offset from the pivot to the upper-left corner or to
 * the centre, with y growing upwards. The two switches return from each of the nine cases and
 * throw for any other value. ToNormalizedOffset needs no size and does not throw; it works from
 * the enum's numeric order.
 */
#include "ui/core/df_pivot_point.h"

#include <stdexcept>
#include <string>

#include "ui/core/df_vector_extensions.h"

namespace {

// Being noreturn, it lets the switch functions end in this call without a return value after it.
[[noreturn]] void ThrowUnknownPivot(dfPivotPoint pivot) {
  throw std::invalid_argument("Unhandled value of dfPivotPoint: " + std::to_string(static_cast<int>(pivot)));
}

}  // namespace

engine::Vector3 dfPivotPointExtensions::TransformToUpperLeft(dfPivotPoint pivot, engine::Vector2 size) {
  const float w = size.x, h = size.y;
  switch (pivot) {
    case dfPivotPoint::TopLeft: return {0.0f, 0.0f, 0.0f};
    case dfPivotPoint::TopCenter: return {-w * 0.5f, 0.0f, 0.0f};
    case dfPivotPoint::TopRight: return {-w, 0.0f, 0.0f};
    case dfPivotPoint::MiddleLeft: return {0.0f, h * 0.5f, 0.0f};
    case dfPivotPoint::MiddleCenter: return {-w * 0.5f, h * 0.5f, 0.0f};
    case dfPivotPoint::MiddleRight: return {-w, h * 0.5f, 0.0f};
    case dfPivotPoint::BottomLeft: return {0.0f, h, 0.0f};
    case dfPivotPoint::BottomCenter: return {-w * 0.5f, h, 0.0f};
    case dfPivotPoint::BottomRight: return {-w, h, 0.0f};
  }
  ThrowUnknownPivot(pivot);
}

// The same offset walked backwards: for BottomRight at 100 by 40 the corner lies at (-100, 40)
// from the pivot, so the pivot lies at (100, -40) from the corner.
engine::Vector3 dfPivotPointExtensions::UpperLeftToTransform(dfPivotPoint pivot, engine::Vector2 size) {
  return dfVectorExtensions::Scale(TransformToUpperLeft(pivot, size), -1.0f, -1.0f, 1.0f);
}

engine::Vector3 dfPivotPointExtensions::TransformToCenter(dfPivotPoint pivot, engine::Vector2 size) {
  const float w = size.x, h = size.y;
  switch (pivot) {
    case dfPivotPoint::TopLeft: return {w * 0.5f, -h * 0.5f, 0.0f};
    case dfPivotPoint::TopCenter: return {0.0f, -h * 0.5f, 0.0f};
    case dfPivotPoint::TopRight: return {-w * 0.5f, -h * 0.5f, 0.0f};
    case dfPivotPoint::MiddleLeft: return {w * 0.5f, 0.0f, 0.0f};
    case dfPivotPoint::MiddleCenter: return {0.0f, 0.0f, 0.0f};
    case dfPivotPoint::MiddleRight: return {-w * 0.5f, 0.0f, 0.0f};
    case dfPivotPoint::BottomLeft: return {w * 0.5f, h * 0.5f, 0.0f};
    case dfPivotPoint::BottomCenter: return {0.0f, h * 0.5f, 0.0f};
    case dfPivotPoint::BottomRight: return {-w * 0.5f, h * 0.5f, 0.0f};
  }
  ThrowUnknownPivot(pivot);
}

// MiddleRight is 5: 5 % 3 = 2 gives x = 1, and 5 / 3 = 1 gives y = 0.5. Renumbering the enum would
// break this.
engine::Vector2 dfPivotPointExtensions::ToNormalizedOffset(dfPivotPoint pivot) {
  const int value = static_cast<int>(pivot);
  if (value < 0 || value > static_cast<int>(dfPivotPoint::BottomRight)) return {0.0f, 0.0f};
  // Pivots run row by row, three to a row.
  return {static_cast<float>(value % 3) * 0.5f, static_cast<float>(value / 3) * 0.5f};
}

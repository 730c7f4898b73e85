#pragma once
// The nine pivot positions of a control and the offsets between a pivot, the upper-left
// corner and the centre of a size.x by size.y rectangle (y up).
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

enum class dfPivotPoint : int {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

class dfPivotPointExtensions {
 public:
  // Throws std::invalid_argument for a value outside the nine pivots.
  static engine::Vector3 TransformToUpperLeft(dfPivotPoint pivot, engine::Vector2 size);
  static engine::Vector3 UpperLeftToTransform(dfPivotPoint pivot, engine::Vector2 size);
  static engine::Vector3 TransformToCenter(dfPivotPoint pivot, engine::Vector2 size);
  // The pivot's place in a unit rectangle from its top-left corner, y down; (0, 0) for a
  // value outside the nine pivots (scene data may hold one).
  static engine::Vector2 ToNormalizedOffset(dfPivotPoint pivot);
};

#pragma once
// Points through a matrix a batch at a time, to the bit what Matrix4x4::MultiplyPoint
// gives for each: the toolkit's render moves every vertex of every control through one,
// and one call per point read the matrix again for each.
#include "engine/math/matrix4x4.h"
#include "engine/math/vector3.h"

namespace engine {

// out[i] = m.MultiplyPoint(in[i]) for i < n; returns whether any out[i] now holds other
// bits than it held before. `in` and `out` must not overlap.
bool TransformPoints(const Matrix4x4& m, const Vector3* in, Vector3* out, int n);

}  // namespace engine

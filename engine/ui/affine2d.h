#pragma once
// A 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty): how a UI element's own
// coordinates land on the screen. Rotation and scale of the element's transform are kept,
// so drawing and hit tests agree for a turned or scaled element.
#include "engine/math/vector2.h"

namespace engine::ui {

struct Affine2D {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This map after `inner`: (this * inner)(p) = this(inner(p)).
  Affine2D operator*(const Affine2D& inner) const {
    return {a * inner.a + c * inner.b,  b * inner.a + d * inner.b,  a * inner.c + c * inner.d,
            b * inner.c + d * inner.d,  a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }
  float determinant() const { return a * d - b * c; }
  // The inverse; a collapsed map (zero scale) inverts to one that sends every point far away,
  // so nothing hits or draws.
  Affine2D Inverse() const;
};

}  // namespace engine::ui

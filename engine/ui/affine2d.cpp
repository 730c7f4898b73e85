/*
 * Inverts a 2D affine map through its determinant, with a fixed result for collapsed maps.
 */
#include "engine/ui/affine2d.h"

#include <cmath>
#include <limits>

namespace engine::ui {

Affine2D Affine2D::Inverse() const {
  const float det = determinant();
  if (std::fabs(det) < 1e-12f) {
    const float far = std::numeric_limits<float>::max();
    return {0.0f, 0.0f, 0.0f, 0.0f, far, far};
  }
  const float inv = 1.0f / det;
  // Scale 2 with tx = 6 inverts to scale 0.5 with tx = -3.
  return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace engine::ui

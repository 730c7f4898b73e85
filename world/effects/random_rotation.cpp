/*
 * Sets the rotation once from three separate draws; with the default limits x and z stay 0 and y
 * covers a full circle.
 */
#include "world/effects/random_rotation.h"

#include "engine/math/quaternion.h"
#include "engine/random.h"
#include "engine/transform.h"

void RandomRotation::Start() {
  // Named draws keep the order x, y, z.
  const float x = engine::Random::Range(minAngles.x, maxAngles.x);
  const float y = engine::Random::Range(minAngles.y, maxAngles.y);
  const float z = engine::Random::Range(minAngles.z, maxAngles.z);
  transform()->set_rotation(engine::Quaternion::Euler(x, y, z));
}

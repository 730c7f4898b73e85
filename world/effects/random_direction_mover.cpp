/*
 * Draws a direction once and moves along it every frame, scaled by frame time so that speed does
 * not depend on frame rate.
 */
#include "world/effects/random_direction_mover.h"

#include "engine/physics/physics.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/transform.h"

void RandomDirectionMover::Start() {
  // Named draws keep the order x, y, z.
  const float x = engine::Random::Range(0.0f, 360.0f);
  const float y = engine::Random::Range(0.0f, 360.0f);
  const float z = engine::Random::Range(0.0f, 360.0f);
  // The draws are never negative, so before the offset a component points backwards only where the
  // mask is negative.
  direction = engine::Vector3::Scale(engine::Vector3(x, y, z).normalized(), axisMask) + offset;
}

void RandomDirectionMover::Update() {
  const float dt = engine::Time::deltaTime();
  transform()->Translate(direction * speed * dt, engine::Space::Self);
  if (useGravity) transform()->Translate(engine::Physics::gravity() * dt, engine::Space::Self);
}

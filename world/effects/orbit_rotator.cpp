#include "world/effects/orbit_rotator.h"

#include "engine/static_reset.h"
#include "engine/time.h"

namespace {
void ResetRotating() { OrbitRotator::Rotating = true; }
// The switch is program-wide state: a new run starts with it on.
[[maybe_unused]] const bool kResetRegistered = (engine::StaticReset::Register(&ResetRotating), true);
}  // namespace

bool OrbitRotator::Rotating = true;

void OrbitRotator::Update() {
  if (!Rotating) return;
  engine::Transform* around = target.get();
  if (around == nullptr) return;
  transform()->RotateAround(around->position(), engine::Vector3(0.0f, 1.0f, 0.0f), speed * engine::Time::deltaTime());
}

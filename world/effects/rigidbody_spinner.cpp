/*
 * Looks the body up once, at start; an object without one is left alone.
 */
#include "world/effects/rigidbody_spinner.h"

#include "engine/physics/rigidbody.h"

void RigidbodySpinner::Start() {
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  body_ = body;
  if (body == nullptr) return;
  body->set_freezeRotation(false);
  body->AddTorque(torque, engine::ForceMode::Force);
}

/*
 * Checks on every update and destroys its own object once no child is left.
 */
#include "world/effects/destroy_when_childless.h"

#include "engine/game_object.h"
#include "engine/transform.h"

void DestroyWhenChildless::Update() {
  if (transform()->childCount() == 0) engine::Object::Destroy(gameObject());
}

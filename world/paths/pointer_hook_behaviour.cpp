/*
 * Reports the mouse position as x and y, and a zero offset, unless a subclass overrides them.
 */
#include "world/paths/pointer_hook_behaviour.h"

#include "engine/input/input.h"

engine::Vector2 PointerHookBehaviour::GetPointerOffset() const { return engine::Vector2::zero; }

engine::Vector2 PointerHookBehaviour::GetPointerPosition() const {
  const engine::Vector3 mouse = engine::Input::mousePosition();
  return {mouse.x, mouse.y};
}

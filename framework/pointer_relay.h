#pragma once
// Turns an on-screen element's pointer notifications into three vector events: press
// and release with the pointer position, drag with its movement since the last one.
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/math/vector2.h"

class PointerRelay : public engine::Behaviour {
 public:
  using Vector2Handler = engine::Event<engine::Vector2>;

  Vector2Handler PressEvent;
  Vector2Handler ReleaseEvent;
  Vector2Handler DragEvent;

  void OnPress(engine::Vector2 position) { PressEvent.Invoke(position); }
  void OnDrag(engine::Vector2 delta) { DragEvent.Invoke(delta); }
  void OnRelease(engine::Vector2 position) { ReleaseEvent.Invoke(position); }
};

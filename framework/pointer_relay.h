#pragma once
// Turns an on-screen element's pointer notifications into three vector events: press
// and release with the pointer position, drag with its movement since the last one. On
// an element of the engine's retained UI the event system delivers them: pointer down
// is the press, pointer up the release.
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/math/vector2.h"
#include "engine/ui/pointer_event.h"

class PointerRelay : public engine::Behaviour, public engine::ui::PointerHandler {
 public:
  using Vector2Handler = engine::Event<engine::Vector2>;

  Vector2Handler PressEvent;
  Vector2Handler ReleaseEvent;
  Vector2Handler DragEvent;

  void OnPress(engine::Vector2 position) { PressEvent.Invoke(position); }
  void OnDrag(engine::Vector2 delta) { DragEvent.Invoke(delta); }
  void OnRelease(engine::Vector2 position) { ReleaseEvent.Invoke(position); }

  void OnPointerDown(const engine::ui::PointerEvent& event) override { OnPress(event.position); }
  void OnDrag(const engine::ui::PointerEvent& event) override { OnDrag(event.delta); }
  void OnPointerUp(const engine::ui::PointerEvent& event) override { OnRelease(event.position); }
  unsigned takes() const override { return kDown | kUp | kDrag; }
};

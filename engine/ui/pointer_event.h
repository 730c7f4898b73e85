#pragma once
// What the event system tells an element about a pointer (the mouse or a finger), and the
// handler interface an element's component implements to hear it. Every handler has an
// empty default, so a component overrides only what it reacts to.
#include "engine/math/vector2.h"

namespace engine::ui {

class RectTransform;

struct PointerEvent {
  // The mouse is pointer -1; a finger is its finger id.
  static constexpr int kMouse = -1;
  int pointerId = kMouse;
  // Screen pixels, origin bottom-left.
  Vector2 position;
  // Movement since the pointer's previous event, screen pixels.
  Vector2 delta;
  Vector2 pressPosition;
  // The wheel's movement for a scroll event.
  Vector2 scrollDelta;
  // Whether the pointer is still over the element it was pressed on (for up).
  bool overPressed = false;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& /*event*/) {}
  virtual void OnPointerUp(const PointerEvent& /*event*/) {}
  virtual void OnPointerClick(const PointerEvent& /*event*/) {}
  virtual void OnPointerEnter(const PointerEvent& /*event*/) {}
  virtual void OnPointerExit(const PointerEvent& /*event*/) {}
  virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
  virtual void OnDrag(const PointerEvent& /*event*/) {}
  virtual void OnEndDrag(const PointerEvent& /*event*/) {}
  virtual void OnScroll(const PointerEvent& /*event*/) {}
  // Which of the calls above the handler takes; the event system sends each event to the
  // nearest element, from the hit one up its parents, that takes it.
  enum Takes : unsigned {
    kDown = 1u << 0, kUp = 1u << 1, kClick = 1u << 2, kEnter = 1u << 3, kExit = 1u << 4,
    kDrag = 1u << 5, kScroll = 1u << 6,
  };
  virtual unsigned takes() const = 0;
};

}  // namespace engine::ui

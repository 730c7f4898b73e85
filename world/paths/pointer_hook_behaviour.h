#pragma once
// A component of pointer hooks for scene objects: every hook does nothing here except
// the two that report the pointer, the offset (always zero) and the position (the
// mouse's, without its depth). The hooks are virtual, so a scene's own subclass can
// give any of them a body; nothing in the game calls them.
#include "engine/behaviour.h"
#include "engine/math/vector2.h"

class PointerHookBehaviour : public engine::Behaviour {
 public:
  virtual void OnHookAttached() {}
  virtual void OnHookDetached() {}
  virtual engine::Vector2 GetPointerOffset() const;
  virtual engine::Vector2 GetPointerPosition() const;
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}
  virtual void OnPointerMove() {}
  virtual void OnBeginDrag() {}
  virtual void OnDrag() {}
  virtual void OnEndDrag() {}
  virtual void OnDrop() {}
  virtual void OnScroll() {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  virtual void OnSubmit() {}
  virtual void OnCancel() {}
  virtual void OnHoverStart() {}
  virtual void OnHoverEnd() {}
  virtual void OnLongPress() {}
  virtual void OnDoubleTap() {}
  virtual void OnPinch() {}
  virtual void OnTwist() {}
  virtual void OnPointerLost() {}
};

#pragma once
// The intro scene's overlay player on this platform: it has no intro to play, so its
// operations do nothing and it never reports itself shown; the splash moves on to the
// menu as soon as it has found it.
#include "engine/behaviour.h"

class StubOverlay : public engine::Behaviour {
 public:
  void Show() {}
  void Hide() {}
  void Stop() {}
  void Refresh() {}
  bool get_IsShown() const { return false; }
};

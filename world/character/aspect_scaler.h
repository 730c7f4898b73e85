#pragma once
// Adapts the object's local scale once to the screen's shape, by the ratio of the
// resolution row the resolution manager chose to the 1920 x 1080 frame the scenes are
// laid out for, then removes itself. Kept axes stay as they are.
#include "engine/behaviour.h"

class AspectScaler : public engine::Behaviour {
 public:
  void Start() override;

  // Scene data.
  void set_Keep(bool x, bool y, bool z) {
    keepX_ = x;
    keepY_ = y;
    keepZ_ = z;
  }

 private:
  bool keepX_ = false;
  bool keepY_ = false;
  bool keepZ_ = false;
};

#pragma once
// Hides its object's toolkit control at start: always, or only inside the editor.
#include "engine/behaviour.h"

class HideControlOnStart : public engine::Behaviour {
 public:
  void Start() override;

  // Scene data.
  void set_HideAlways(bool value) { hideAlways_ = value; }
  void set_HideInEditor(bool value) { hideInEditor_ = value; }

 private:
  bool hideAlways_ = false;
  bool hideInEditor_ = false;
};

#pragma once
// Put by a GUI manager on its render camera: the camera sorts transparent geometry
// orthographically, skips occlusion culling and sends no engine pointer events to the
// layers it draws (the toolkit routes input itself).
#include "engine/behaviour.h"

class dfGUICamera final : public engine::Behaviour {
 public:
  void Awake() override { setUp(); }
  void setUp();
};

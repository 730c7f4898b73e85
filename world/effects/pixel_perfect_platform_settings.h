#pragma once
// Switches the GUI manager on its object to pixel-perfect mode or not, by whether the
// game runs in the editor or on the device.
#include "engine/behaviour.h"

class PixelPerfectPlatformSettings : public engine::Behaviour {
 public:
  bool pixelPerfectInEditor = false;
  bool pixelPerfectOnDevice = true;

  // Throws std::logic_error when its object has no dfGUIManager (nothing is changed).
  void Start() override;
};

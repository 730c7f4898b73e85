#pragma once
// Holds the full-screen graphic whose colour the colour flash fades.
#include "engine/behaviour.h"
#include "engine/math/color32.h"

// The flash panel's graphic: a plain colour over the whole screen.
struct FlashImage {
  engine::Color32 color{255, 255, 255, 0};
};

class FadeImageHolder : public engine::Behaviour {
 public:
  FlashImage* get_Image() { return &image_; }

 private:
  FlashImage image_;
};

#pragma once
// Holds the full-screen graphic whose colour the colour flash fades.
#include "engine/behaviour.h"
#include "engine/math/color32.h"
#include "engine/ref.h"
#include "engine/ui/image.h"

// The flash panel's graphic: a plain colour over the whole screen.
struct FlashImage {
  engine::Color32 color{255, 255, 255, 0};
};

class FadeImageHolder : public engine::Behaviour {
 public:
  FlashImage* get_Image() { return &image_; }
  // Scene data: the screen-wide image that shows the colour; without one the colour is
  // kept and nothing is drawn.
  void set_Graphic(engine::ui::Image* graphic) {
    graphic_ = graphic;
    SetColor(image_.color);
  }
  engine::ui::Image* get_Graphic() const { return graphic_.get(); }
  void SetColor(engine::Color32 color) {
    image_.color = color;
    if (engine::ui::Image* graphic = graphic_.get()) graphic->set_color(color);
  }

 private:
  FlashImage image_;
  engine::Ref<engine::ui::Image> graphic_;
};

#pragma once
// The drop shadow that a text control (label, button, list box, drop-down, text box)
// hands its text renderer: on or off, its colour and its offset. A change redraws the
// control. `Control` is the control that derives from it.
#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "ui/text/fonts/df_text_renderer.h"

template <class Control>
class dfTextShadow {
 public:
  bool get_Shadow() const { return shadow_; }
  void set_Shadow(bool value) { Store(shadow_, value); }
  engine::Color32 get_ShadowColor() const { return shadowColor_; }
  void set_ShadowColor(engine::Color32 value) { Store(shadowColor_, value); }
  engine::Vector2 get_ShadowOffset() const { return shadowOffset_; }
  void set_ShadowOffset(engine::Vector2 value) { Store(shadowOffset_, value); }

 protected:
  dfTextShadow() = default;
  dfTextShadow(const dfTextShadow&) = default;
  dfTextShadow& operator=(const dfTextShadow&) = default;
  ~dfTextShadow() = default;

  void ApplyShadow(dfTextRenderer& renderer) const {
    renderer.set_Shadow(shadow_);
    renderer.set_ShadowColor(shadowColor_);
    renderer.set_ShadowOffset(shadowOffset_);
  }

  bool shadow_ = false;
  engine::Color32 shadowColor_{0, 0, 0, 255};
  engine::Vector2 shadowOffset_{1.0f, -1.0f};

 private:
  template <class T>
  void Store(T& field, const T& value) {
    if (field == value) return;
    field = value;
    static_cast<Control&>(*this).Invalidate();
  }
};

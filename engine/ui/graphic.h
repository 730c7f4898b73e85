#pragma once
// Base of everything a canvas draws (images, texts): a colour, an optional material whose
// colour multiplies it, whether the element takes pointer hits, and the tint a selectable
// lays over it for its state (hover, pressed, disabled). The drawn colour is
// colour x material colour x state tint; a material with the UI fade shader also scales
// the alpha by its fade (Shader::kUIFadeName).
#include "engine/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/ref.h"
#include "engine/render/material.h"

namespace engine::ui {

class CanvasPainter;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  void set_color(const Color& value) { color_ = value; }
  Material* material() const { return material_.get(); }
  void set_material(Material* value) { material_ = value; }
  // Whether the event system may pick this element under a pointer.
  bool takesPointerHits() const { return takesPointerHits_; }
  void set_takesPointerHits(bool value) { takesPointerHits_ = value; }
  Color stateTint() const { return stateTint_; }
  void set_stateTint(const Color& value) { stateTint_ = value; }
  // The colour the element draws with.
  Color drawnColor() const;

  RectTransform* rectTransform() const;
  // The element's rectangle in its own coordinates with its corners moved onto whole
  // screen pixels (as drawn), in canvas units.
  Rect GetPixelAdjustedRect() const;

  // Draws the element; the canvas calls it for active, enabled elements only.
  virtual void Paint(CanvasPainter& painter) const = 0;

  void Awake() override;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;

 private:
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  Ref<Material> material_;
  bool takesPointerHits_ = true;
  Color stateTint_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui

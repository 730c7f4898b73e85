#pragma once
// A UI image: a sprite (or plain colour when it has none) stretched over the element's
// rectangle, or fitted inside it keeping the sprite's proportions (preserve aspect). A
// filled image shows only the part given by fillAmount (0..1): from the left or right
// (horizontal), the bottom or top (vertical), or a sweep clockwise from the top
// (radial), as a dial or a bar fills. A sliced image keeps its sprite's border (left,
// bottom, right, top, in texels, one texel a canvas unit) at its size in the corners,
// stretches the edges along their length and the middle both ways, as a panel's frame
// stretches; borders wider than the rectangle shrink in proportion.
#include "engine/math/rect.h"
#include "engine/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

enum class ImageType { Simple = 0, Filled = 1, Sliced = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial = 2 };
// Horizontal: 0 from the left, 1 from the right. Vertical: 0 from the bottom, 1 from the
// top. Radial: 0 sweeps clockwise, 1 counter-clockwise; both start at the top.
enum class FillOrigin { Start = 0, End = 1 };

class Image final : public Graphic {
 public:
  Image() = default;
  Image(const Image&) = default;

  Sprite* sprite() const { return sprite_.get(); }
  void set_sprite(Sprite* value) { sprite_ = value; }
  ImageType type() const { return type_; }
  void set_type(ImageType value) { type_ = value; }
  FillMethod fillMethod() const { return fillMethod_; }
  void set_fillMethod(FillMethod value) { fillMethod_ = value; }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void set_fillOrigin(FillOrigin value) { fillOrigin_ = value; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void set_fillAmount(float value);
  bool preserveAspect() const { return preserveAspect_; }
  void set_preserveAspect(bool value) { preserveAspect_ = value; }

  // The part of the rectangle the sprite covers (all of it unless preserving aspect).
  Rect DrawnRect() const;
  // Whether a point of the drawn rectangle, as fractions (0..1) of it, is inside the fill.
  bool InsideFill(float fx, float fy) const;

  void Paint(CanvasPainter& painter) const override;

 private:
  void PaintSliced(CanvasPainter& painter, const Rect& uv) const;
  void PaintFilled(CanvasPainter& painter, const Rect& drawn, const Rect& uv) const;

  Ref<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial;
  FillOrigin fillOrigin_ = FillOrigin::Start;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
};

}  // namespace engine::ui

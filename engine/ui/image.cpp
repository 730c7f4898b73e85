#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas_painter.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void Image::set_fillAmount(float value) { fillAmount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

Rect Image::DrawnRect() const {
  const Rect r = rectTransform()->rect();
  const Sprite* s = sprite_.get();
  if (!preserveAspect_ || s == nullptr || !(s->rect().width > 0.0f) || !(s->rect().height > 0.0f)) return r;
  const float aspect = s->rect().width / s->rect().height;
  Rect fitted = r;
  if (r.width / aspect <= r.height) {
    fitted.height = r.width / aspect;
  } else {
    fitted.width = r.height * aspect;
  }
  // Centred at the pivot's fraction, as the element's own rectangle is.
  const Vector2 pivot = rectTransform()->pivot();
  fitted.x = r.x + (r.width - fitted.width) * pivot.x;
  fitted.y = r.y + (r.height - fitted.height) * pivot.y;
  return fitted;
}

bool Image::InsideFill(float fx, float fy) const {
  if (type_ != ImageType::Filled) return true;
  if (fillAmount_ >= 1.0f) return true;
  if (fillAmount_ <= 0.0f) return false;
  const bool fromEnd = fillOrigin_ == FillOrigin::End;
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      return fromEnd ? fx >= 1.0f - fillAmount_ : fx <= fillAmount_;
    case FillMethod::Vertical:
      return fromEnd ? fy >= 1.0f - fillAmount_ : fy <= fillAmount_;
    case FillMethod::Radial: {
      // Angle from the top, clockwise, as a fraction of a turn.
      const float dx = fx - 0.5f;
      const float dy = fy - 0.5f;
      float turn = std::atan2(dx, dy) / (2.0f * 3.14159265358979f);
      if (fromEnd) turn = -turn;
      if (turn < 0.0f) turn += 1.0f;
      return turn <= fillAmount_;
    }
  }
  return true;
}

void Image::Paint(CanvasPainter& painter) const {
  const Sprite* s = sprite_.get();
  const Texture2D* texture = s != nullptr ? s->texture() : nullptr;
  const Rect uv = s != nullptr ? s->uvRect() : Rect(0.0f, 0.0f, 1.0f, 1.0f);
  painter.FillRect(rectTransform()->localToScreen(), DrawnRect(), texture, uv, drawnColor(),
                   [this](float fx, float fy) { return InsideFill(fx, fy); });
}

}  // namespace engine::ui

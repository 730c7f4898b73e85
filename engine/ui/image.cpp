/*
 * Draws an image as one rectangle, a partly filled shape or a grid of nine cells that keeps its
 * border. Paint chooses the path from the type, the sprite and the fill amount, and hands
 * CanvasPainter geometry in element coordinates with the matching part of the texture. InsideFill
 * decides for a single point what PaintFilled builds as geometry, so both must keep the same
 * origin and direction rules.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "engine/ui/canvas_painter.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// std::clamp would let NaN through, since its comparisons are all false, so NaN becomes an empty
// fill here.
void Image::set_fillAmount(float value) { fillAmount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

Rect Image::DrawnRect() const {
  const Rect r = rectTransform()->rect();
  const Sprite* s = sprite_.get();
  // A sliced image fills its rectangle: its border is what keeps its proportions.
  if (!preserveAspect_ || type_ == ImageType::Sliced || s == nullptr || !(s->rect().width > 0.0f) || !(s->rect().height > 0.0f)) return r;
  const float aspect = s->rect().width / s->rect().height;
  Rect fitted = r;
  // A 200 x 100 sprite has aspect 2; in a 100 x 100 rectangle the height becomes 50, and a pivot
  // of 0.5 moves it up by 25.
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
      // Passing dx first measures clockwise from straight up: the right middle gives 0.25, the
      // left middle -0.25, which wraps to 0.75. Negating before the wrap turns the sweep
      // counter-clockwise.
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
  const Rect uv = s != nullptr ? s->uvRect() : Rect(0.0f, 0.0f, 1.0f, 1.0f);
  // A sliced image without a sprite has no border to cut, so it falls through to the plain
  // rectangle, as does a filled one at 1.
  if (type_ == ImageType::Sliced && s != nullptr) {
    PaintSliced(painter, uv);
  } else if (type_ == ImageType::Filled && fillAmount_ < 1.0f) {
    PaintFilled(painter, DrawnRect(), uv);
  } else {
    painter.FillRect(rectTransform()->localToScreen(), DrawnRect(), s != nullptr ? s->texture() : nullptr, uv,
                     drawnColor());
  }
}

void Image::PaintFilled(CanvasPainter& painter, const Rect& drawn, const Rect& uv) const {
  if (fillAmount_ <= 0.0f) return;
  const Texture2D* texture = sprite_ ? sprite_->texture() : nullptr;
  const Affine2D toScreen = rectTransform()->localToScreen();
  const float f = fillAmount_;
  const bool fromEnd = fillOrigin_ == FillOrigin::End;
  if (fillMethod_ != FillMethod::Radial) {
    // The filled part as fractions of the rectangle, the texture cut alike.
    Rect part(0.0f, 0.0f, 1.0f, 1.0f);
    float& start = fillMethod_ == FillMethod::Horizontal ? part.x : part.y;
    float& length = fillMethod_ == FillMethod::Horizontal ? part.width : part.height;
    // Horizontal from the end at 0.25 gives start 0.75 and length 0.25: the right quarter of the
    // rectangle with the right quarter of the texture.
    start = fromEnd ? 1.0f - f : 0.0f;
    length = f;
    const Rect rect(drawn.x + part.x * drawn.width, drawn.y + part.y * drawn.height, part.width * drawn.width,
                    part.height * drawn.height);
    const Rect cut(uv.x + part.x * uv.width, uv.y + part.y * uv.height, part.width * uv.width,
                   part.height * uv.height);
    painter.FillRect(toScreen, rect, texture, cut, drawnColor());
    return;
  }
  // A sweep from the top, clockwise: the centre, the top's middle, the corners passed,
  // and where the sweep's edge meets the border. Counter-clockwise is its mirror image.
  constexpr float kTurn = 6.28318530718f;
  const Vector2 corners[] = {{1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}};
  Vector2 points[7];
  int count = 0;
  points[count++] = {0.5f, 0.5f};
  points[count++] = {0.5f, 1.0f};
  // The corners lie at 0.125, 0.375, 0.625 and 0.875 of a turn, so a fill of 0.5 passes the first
  // two.
  for (int i = 0; i < 4 && (0.125f + 0.25f * static_cast<float>(i)) < f; ++i) points[count++] = corners[i];
  const float dx = std::sin(f * kTurn), dy = std::cos(f * kTurn);
  // Stretches the direction until its larger component is 0.5, which puts the point on the border:
  // at 0.25 the direction (1, 0) gives (1, 0.5).
  const float reach = 0.5f / std::max(std::abs(dx), std::abs(dy));
  points[count++] = {0.5f + dx * reach, 0.5f + dy * reach};
  if (fromEnd) {
    for (int i = 0; i < count; ++i) points[i].x = 1.0f - points[i].x;
  }
  painter.FillFan(toScreen, drawn, texture, uv, drawnColor(), std::span<const Vector2>(points, count));
}

// The caller must make sure a sprite is set, as Paint does. The corners keep their border size
// while the middle row and column take up the remaining room.
void Image::PaintSliced(CanvasPainter& painter, const Rect& uv) const {
  const Sprite& s = *sprite_;
  const Rect r = rectTransform()->rect();
  const Vector4 border = s.border();  // left, bottom, right, top
  // Borders that do not fit shrink in proportion, so the corners meet.
  const auto fit = [](float low, float high, float room) {
    low = std::max(low, 0.0f);
    high = std::max(high, 0.0f);
    const float sum = low + high;
    // Borders of 30 and 10 in a room of 20 give k = 0.5, so 15 and 5.
    const float k = sum > room && sum > 0.0f ? room / sum : 1.0f;
    return std::pair{low * k, high * k};
  };
  const auto [left, right] = fit(border.x, border.z, r.width);
  const auto [bottom, top] = fit(border.y, border.w, r.height);
  const float xs[] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  const float ys[] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  // The texture keeps the whole border: its share of the sprite in texture coordinates.
  const Rect sr = s.rect();
  // Texture coordinates per sprite unit; an empty sprite side gives 0 instead of a division by
  // zero.
  const float du = sr.width > 0.0f ? uv.width / sr.width : 0.0f;
  const float dv = sr.height > 0.0f ? uv.height / sr.height : 0.0f;
  const float us[] = {uv.xMin(), uv.xMin() + std::max(border.x, 0.0f) * du, uv.xMax() - std::max(border.z, 0.0f) * du,
                      uv.xMax()};
  const float vs[] = {uv.yMin(), uv.yMin() + std::max(border.y, 0.0f) * dv, uv.yMax() - std::max(border.w, 0.0f) * dv,
                      uv.yMax()};
  const Affine2D toScreen = rectTransform()->localToScreen();
  const Color colour = drawnColor();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // FillRect drops cells with no width or height, so a zero border adds no geometry.
      const Rect cell(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
      const Rect cellUv(us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]);
      painter.FillRect(toScreen, cell, s.texture(), cellUv, colour);
    }
  }
}

}  // namespace engine::ui

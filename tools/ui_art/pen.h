#pragma once
// Drawing shortcuts over one sprite's canvas, shared by the atlases' drawings: masks
// sized to the canvas, fills and a raised (drop-shadowed) fill.
#include <vector>

#include "tools/ui_art/canvas.h"

namespace ui_art {

struct Pen {
  Canvas& c;
  Colour shadow = Hex(0x000000, 0.45f);

  int w() const { return c.width(); }
  int h() const { return c.height(); }
  Mask Box(RectF r, float radius) const { return Mask::RoundedRect(w(), h(), r, radius); }
  Mask Disc(float x, float y, float r) const { return Mask::Circle(w(), h(), {x, y}, r); }
  Mask Oval(float x, float y, float rx, float ry) const { return Mask::Ellipse(w(), h(), {x, y}, rx, ry); }
  Mask Poly(std::vector<Point> points) const { return Mask::Polygon(w(), h(), points); }
  Mask Stroke(Point a, Point b, float width) const { return Mask::Line(w(), h(), a, b, width); }
  Mask Outline(RectF r, float radius, float width) const { return Mask::RoundedRectOutline(w(), h(), r, radius, width); }
  void Fill(const Mask& m, Colour colour, float opacity = 1.0f) const { c.Fill(m, Solid(colour), opacity); }
  void Fill(const Mask& m, const Paint& paint) const { c.Fill(m, paint); }
  // A vertical gradient over the whole canvas.
  Paint Vertical(Colour top, Colour bottom) const {
    return Linear(top, bottom, {0, 0}, {0, static_cast<float>(h())});
  }
  RectF Whole(float inset = 0) const { return RectF{0, 0, static_cast<float>(w()), static_cast<float>(h())}.Inset(inset); }
  // A shape with a soft drop shadow under it.
  void Raised(const Mask& m, const Paint& paint, int blur = 2) const {
    c.Shadow(m, 1, 2, blur, shadow);
    c.Fill(m, paint);
  }
};

}  // namespace ui_art

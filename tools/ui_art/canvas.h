#pragma once
// Raster primitives of the UI art tool. Shapes are coverage masks (0..1 per pixel, edges
// anti-aliased); a canvas is filled through a mask with a paint (a solid colour or a
// gradient). Colours are straight (not premultiplied) floats; the canvas composites
// "over". Coordinates are pixels, y from the top, a pixel's centre at +0.5.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/image.h"

namespace ui_art {

struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};

// A colour from 0xRRGGBB and an alpha.
Colour Hex(std::uint32_t rgb, float alpha = 1.0f);
Colour Mix(Colour a, Colour b, float t);
// The colour made lighter (amount > 0) or darker (amount < 0), alpha kept.
Colour Shade(Colour c, float amount);

struct Point {
  float x = 0, y = 0;
};

struct RectF {
  float x = 0, y = 0, width = 0, height = 0;
  RectF Inset(float by) const { return {x + by, y + by, width - 2 * by, height - 2 * by}; }
};

// Per-pixel coverage of a shape over a canvas-sized area.
class Mask {
 public:
  Mask(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  float at(int x, int y) const { return values_[static_cast<std::size_t>(y) * width_ + x]; }
  float& at(int x, int y) { return values_[static_cast<std::size_t>(y) * width_ + x]; }

  // Shapes (each replaces the mask's content).
  static Mask RoundedRect(int width, int height, RectF rect, float radius);
  static Mask Ellipse(int width, int height, Point centre, float rx, float ry);
  static Mask Circle(int width, int height, Point centre, float r) { return Ellipse(width, height, centre, r, r); }
  // A closed polygon, non-zero winding, 4 x 4 samples a pixel.
  static Mask Polygon(int width, int height, const std::vector<Point>& points);
  // A band of the given width centred on the outline of the rounded rectangle.
  static Mask RoundedRectOutline(int width, int height, RectF rect, float radius, float lineWidth);
  // A straight line with round ends.
  static Mask Line(int width, int height, Point a, Point b, float lineWidth);

  // Combinations, pixel by pixel.
  Mask& Add(const Mask& other);       // union
  Mask& Subtract(const Mask& other);  // this and not other
  Mask& Intersect(const Mask& other);
  Mask& Scale(float factor);
  // Box blur, three passes (close to a Gaussian of about the radius).
  Mask Blurred(int radius) const;
  // The mask moved by whole pixels; what moves in is empty.
  Mask Shifted(int dx, int dy) const;

 private:
  int width_;
  int height_;
  std::vector<float> values_;
};

// The colour a paint gives a pixel centre.
using Paint = std::function<Colour(float x, float y)>;
Paint Solid(Colour c);
// From `from` at point a to `to` at point b, clamped beyond.
Paint Linear(Colour from, Colour to, Point a, Point b);
// From `inner` at the centre to `outer` at distance r.
Paint Radial(Colour inner, Colour outer, Point centre, float r);

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  Colour at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

  // Composites the paint over the canvas where the mask covers, scaled by opacity.
  void Fill(const Mask& mask, const Paint& paint, float opacity = 1.0f);
  // A blurred, offset copy of the mask in the colour, beneath what is drawn later.
  void Shadow(const Mask& mask, int dx, int dy, int blur, Colour colour);
  // Paper grain: a fixed-seed value noise that lightens and darkens covered pixels by up
  // to `amount`, with a few longer fibres.
  void Grain(const Mask& mask, std::uint32_t seed, float amount);

  // Composites another canvas of the same size over this one, only where `clip` covers.
  void Composite(const Canvas& source, const Mask& clip);

  Mask Full() const;
  // The picture as 8-bit RGBA (rounded, clamped).
  engine::Image ToImage() const;

 private:
  int width_;
  int height_;
  std::vector<Colour> pixels_;
};

}  // namespace ui_art

/*
 * Draws soft-edged shapes and turns them into an image. Shape functions produce a Mask, a grid of
 * coverage from 0 to 1, which can be combined, blurred or moved; Canvas::Fill then lays a Paint
 * over the pixels through it. Shadow and Composite also go through Fill, while Grain alters
 * painted pixels directly. Later calls cover earlier ones, so a shadow has to be drawn before the
 * shape that casts it. Colours stay unpremultiplied floats until ToImage rounds them to bytes.
 */
#include "tools/ui_art/canvas.h"

#include <algorithm>
#include <cmath>

namespace ui_art {
namespace {

// Coverage of a pixel whose centre lies at signed distance d from an edge (negative inside).
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// qx and qy tell how far the point lies beyond the rectangle shrunk by the radius. For a 10 x 10
// rectangle at the origin with radius 2, the edge point (10, 5) gives 2 + 0 - 2 = 0, and the
// corner (10, 10) gives about 2.83 - 2 = 0.83, outside. The radius is capped at half the shorter
// side, so a large one makes round ends.
float RoundedRectDistance(float px, float py, RectF r, float radius) {
  radius = std::min({radius, r.width / 2, r.height / 2});
  const float cx = r.x + r.width / 2;
  const float cy = r.y + r.height / 2;
  const float qx = std::abs(px - cx) - (r.width / 2 - radius);
  const float qy = std::abs(py - cy) - (r.height / 2 - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distances must be in pixels: coverage falls from 1 at -0.5 through 0.5 on the edge to 0 at 0.5,
// which softens the edge over one pixel.
template <typename Distance>
Mask FromDistance(int width, int height, Distance distance) {
  Mask mask(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) mask.at(x, y) = Coverage(distance(x + 0.5f, y + 0.5f));
  }
  return mask;
}

// One horizontal box-blur pass over rows (transposed reads make the vertical pass).
void BoxPass(std::vector<float>& values, int width, int height, int radius, bool vertical) {
  std::vector<float> out(values.size());
  const int length = vertical ? height : width;
  const int lines = vertical ? width : height;
  auto index = [&](int line, int i) {
    return vertical ? static_cast<std::size_t>(i) * width + line : static_cast<std::size_t>(line) * width + i;
  };
  // The divisor is the full window even at the borders, where cells outside count as 0, so blurred
  // shapes fade towards the canvas edge. With radius 1, the row 0, 0, 1, 0 becomes 0, 1/3, 1/3,
  // 1/3.
  const float scale = 1.0f / static_cast<float>(2 * radius + 1);
  for (int line = 0; line < lines; ++line) {
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? values[index(line, i)] : 0.0f;
    for (int i = 0; i < length; ++i) {
      out[index(line, i)] = sum * scale;
      // Slides the window by adding one value and dropping another, so the cost does not grow with
      // the radius. The dropped value must be unblurred, hence the separate `out`.
      const int enter = i + radius + 1;
      const int leave = i - radius;
      if (enter < length) sum += values[index(line, enter)];
      if (leave >= 0) sum -= values[index(line, leave)];
    }
  }
  values.swap(out);
}

// A small, fixed hash: the same seed always gives the same grain.
float HashUnit(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// Smooth value noise with cells of `cell` pixels.
float ValueNoise(float x, float y, float cell, std::uint32_t seed) {
  const float fx = x / cell;
  const float fy = y / cell;
  // Coordinates must not be negative, as such a float has no defined conversion to unsigned; Grain
  // passes pixel positions.
  const auto ix = static_cast<std::uint32_t>(std::floor(fx));
  const auto iy = static_cast<std::uint32_t>(std::floor(fy));
  const float tx = fx - std::floor(fx);
  const float ty = fy - std::floor(fy);
  // Smoothstep flattens the blend at both ends (0.25 becomes about 0.156), so neighbouring cells
  // meet without a crease.
  const float sx = tx * tx * (3 - 2 * tx);
  const float sy = ty * ty * (3 - 2 * ty);
  const float top = HashUnit(ix, iy, seed) + (HashUnit(ix + 1, iy, seed) - HashUnit(ix, iy, seed)) * sx;
  const float bottom = HashUnit(ix, iy + 1, seed) + (HashUnit(ix + 1, iy + 1, seed) - HashUnit(ix, iy + 1, seed)) * sx;
  return top + (bottom - top) * sy;
}

}  // namespace

Colour Hex(std::uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

Colour Mix(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Colour Shade(Colour c, float amount) {
  // The target keeps the colour's own alpha, so only brightness moves: a channel of 0.5 goes to
  // 0.6 for amount 0.2 and to 0.4 for -0.2.
  const Colour target = amount >= 0 ? Colour{1, 1, 1, c.a} : Colour{0, 0, 0, c.a};
  return Mix(c, target, std::abs(amount));
}

Mask::Mask(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), values_(static_cast<std::size_t>(width_) * height_) {}

Mask Mask::RoundedRect(int width, int height, RectF rect, float radius) {
  return FromDistance(width, height, [&](float x, float y) { return RoundedRectDistance(x, y, rect, radius); });
}

Mask Mask::RoundedRectOutline(int width, int height, RectF rect, float radius, float lineWidth) {
  return FromDistance(width, height, [&](float x, float y) {
    return std::abs(RoundedRectDistance(x, y, rect, radius)) - lineWidth / 2;
  });
}

Mask Mask::Ellipse(int width, int height, Point c, float rx, float ry) {
  return FromDistance(width, height, [&](float x, float y) {
    // A close distance estimate for an ellipse: exact on circles, smooth elsewhere.
    const float px = (x - c.x) / rx;
    const float py = (y - c.y) / ry;
    const float k0 = std::hypot(px, py);
    const float k1 = std::hypot(px / rx, py / ry);
    // On a circle of radius 10 at distance 12, k0 = 1.2 and k1 = 0.12, which gives 1.2 * 0.2 /
    // 0.12 = 2, the true distance. At the exact centre k1 is 0 and the shorter radius is used.
    return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(rx, ry);
  });
}

Mask Mask::Line(int width, int height, Point a, Point b, float lineWidth) {
  return FromDistance(width, height, [&](float x, float y) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSq = dx * dx + dy * dy;
    // The clamp stops at the end points, which gives round caps; when a equals b, t is 0 and a dot
    // is left.
    const float t = lengthSq > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy)) - lineWidth / 2;
  });
}

Mask Mask::Polygon(int width, int height, const std::vector<Point>& points) {
  Mask mask(width, height);
  if (points.size() < 3) return mask;
  constexpr int kSamples = 4;
  float minY = points[0].y, maxY = points[0].y, minX = points[0].x, maxX = points[0].x;
  for (const Point& p : points) {
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y), minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
  }
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(height - 1, static_cast<int>(std::ceil(maxY)));
  const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
  const int x1 = std::min(width - 1, static_cast<int>(std::ceil(maxX)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float px = x + (sx + 0.5f) / kSamples;
          const float py = y + (sy + 0.5f) / kSamples;
          int winding = 0;
          for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            const float side = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
            // Half-open tests count a corner shared by two edges once and skip level edges. A
            // nonzero sum means inside, so points may run either way round.
            if (a.y <= py && b.y > py && side > 0) ++winding;
            if (a.y > py && b.y <= py && side < 0) --winding;
          }
          if (winding != 0) ++inside;
        }
      }
      mask.at(x, y) = static_cast<float>(inside) / (kSamples * kSamples);
    }
  }
  return mask;
}

// Takes the larger value, not the sum, so two overlapping edges of 0.5 stay 0.5. Cells are matched
// by flat index, as in Subtract and Intersect, so both masks need the same width.
Mask& Mask::Add(const Mask& other) {
  for (std::size_t i = 0; i < values_.size() && i < other.values_.size(); ++i) {
    values_[i] = std::max(values_[i], other.values_[i]);
  }
  return *this;
}

Mask& Mask::Subtract(const Mask& other) {
  for (std::size_t i = 0; i < values_.size() && i < other.values_.size(); ++i) {
    values_[i] = std::max(0.0f, values_[i] - other.values_[i]);
  }
  return *this;
}

Mask& Mask::Intersect(const Mask& other) {
  for (std::size_t i = 0; i < values_.size(); ++i) values_[i] *= i < other.values_.size() ? other.values_[i] : 0.0f;
  return *this;
}

Mask& Mask::Scale(float factor) {
  for (float& v : values_) v = std::clamp(v * factor, 0.0f, 1.0f);
  return *this;
}

Mask Mask::Blurred(int radius) const {
  Mask out = *this;
  if (radius <= 0 || values_.empty()) return out;
  // Three box blurs come close to a Gaussian and reach up to 3 * radius pixels each way.
  for (int pass = 0; pass < 3; ++pass) {
    BoxPass(out.values_, width_, height_, radius, false);
    BoxPass(out.values_, width_, height_, radius, true);
  }
  return out;
}

Mask Mask::Shifted(int dx, int dy) const {
  Mask out(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const int sx = x - dx;
      const int sy = y - dy;
      if (sx >= 0 && sx < width_ && sy >= 0 && sy < height_) out.at(x, y) = at(sx, sy);
    }
  }
  return out;
}

Paint Solid(Colour c) {
  return [c](float, float) { return c; };
}

Paint Linear(Colour from, Colour to, Point a, Point b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  // The lower limit avoids 0 / 0: with a equal to b the paint is `from` everywhere.
  const float lengthSq = std::max(dx * dx + dy * dy, 1e-6f);
  return [=](float x, float y) {
    return Mix(from, to, std::clamp(((x - a.x) * dx + (y - a.y) * dy) / lengthSq, 0.0f, 1.0f));
  };
}

Paint Radial(Colour inner, Colour outer, Point centre, float r) {
  return [=](float x, float y) {
    return Mix(inner, outer, std::clamp(std::hypot(x - centre.x, y - centre.y) / std::max(r, 1e-3f), 0.0f, 1.0f));
  };
}

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(static_cast<std::size_t>(width_) * height_) {}

Mask Canvas::Full() const {
  Mask mask(width_, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) mask.at(x, y) = 1.0f;
  }
  return mask;
}

void Canvas::Fill(const Mask& mask, const Paint& paint, float opacity) {
  const int w = std::min(width_, mask.width());
  const int h = std::min(height_, mask.height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float coverage = mask.at(x, y) * opacity;
      if (coverage <= 0) continue;
      const Colour top = paint(x + 0.5f, y + 0.5f);
      const float ta = std::clamp(top.a * coverage, 0.0f, 1.0f);
      Colour& dst = pixels_[static_cast<std::size_t>(y) * width_ + x];
      const float a = ta + dst.a * (1.0f - ta);
      if (a <= 0) continue;
      // Dividing by the new alpha keeps colours unpremultiplied: white at half coverage over a
      // transparent pixel stays white with alpha 0.5 instead of going grey. All channels read the
      // old dst.a, since dst is assigned only once the list is complete.
      auto over = [&](float t, float d) { return (t * ta + d * dst.a * (1.0f - ta)) / a; };
      dst = {over(top.r, dst.r), over(top.g, dst.g), over(top.b, dst.b), a};
    }
  }
}

void Canvas::Composite(const Canvas& source, const Mask& clip) {
  Mask coverage = clip;
  for (int y = 0; y < coverage.height(); ++y) {
    for (int x = 0; x < coverage.width(); ++x) {
      coverage.at(x, y) *= (x < source.width() && y < source.height()) ? source.at(x, y).a : 0.0f;
    }
  }
  Fill(coverage, [&source](float x, float y) {
    Colour c = source.at(std::min(static_cast<int>(x), source.width() - 1), std::min(static_cast<int>(y), source.height() - 1));
    // The source's alpha is already in the coverage; leaving it in the colour would apply it
    // twice, turning 0.5 into 0.25.
    c.a = 1.0f;
    return c;
  });
}

void Canvas::Shadow(const Mask& mask, int dx, int dy, int blur, Colour colour) {
  // Moving comes before blurring, so whatever shifts off the mask adds nothing to the blur.
  Fill(mask.Shifted(dx, dy).Blurred(blur), Solid(colour));
}

void Canvas::Grain(const Mask& mask, std::uint32_t seed, float amount) {
  const int w = std::min(width_, mask.width());
  const int h = std::min(height_, mask.height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float coverage = mask.at(x, y);
      if (coverage <= 0) continue;
      // Broad blotches, fine tooth and horizontal fibres, centred on zero.
      const float n = 0.5f * (ValueNoise(x, y, 23.0f, seed) - 0.5f) + 0.3f * (HashUnit(x, y, seed + 1) - 0.5f) +
                      0.15f * (ValueNoise(x * 0.15f, y * 2.0f, 6.0f, seed + 2) - 0.5f);
      Colour& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
      // n stays within 0.475 of zero, so the clamp only acts for amounts above about 1.05. The
      // fibre cells are 6 / 0.15 = 40 pixels wide and 6 / 2 = 3 high. Alpha does not change, so
      // clear pixels stay clear.
      const Colour shaded = Shade(p, std::clamp(n * 2.0f * amount, -1.0f, 1.0f));
      p = Mix(p, shaded, coverage);
    }
  }
}

engine::Image Canvas::ToImage() const {
  engine::Image image(width_, height_);
  // Without the clamp, values outside 0..1 would wrap in the byte; 0.5 becomes 127.5 and rounds to
  // 128.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const Colour& c = at(x, y);
      image.at(x, y) = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    }
  }
  return image;
}

}  // namespace ui_art

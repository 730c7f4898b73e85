// Draws the game's icon: a lit shelter under a night sky with a crescent moon, on a
// rounded square, written as a PNG of the size asked for:
//   icon_generator OUTPUT.png SIZE
// Every pixel is the average of 4 x 4 samples of the shapes, so edges are smooth at any
// size. The build runs it; the icon has no other source.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <string>
#include <system_error>

#include "engine/render/image.h"
#include "engine/render/png_writer.h"

namespace {

struct Colour {
  float r, g, b, a;
};

Colour Over(Colour top, Colour bottom) {
  const float a = top.a + bottom.a * (1.0f - top.a);
  if (a <= 0.0f) return {0, 0, 0, 0};
  auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1.0f - top.a)) / a; };
  return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

bool InRoundedSquare(float x, float y, float radius) {
  const float cx = std::clamp(x, radius, 1.0f - radius);
  const float cy = std::clamp(y, radius, 1.0f - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

bool InDisc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

bool InBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

// The roof: a triangle from (x0, base) to (x1, base) with its peak at (peakX, peakY).
bool InRoof(float x, float y, float x0, float x1, float base, float peakX, float peakY) {
  if (y > base || y < peakY) return false;
  const float t = (base - y) / (base - peakY);
  return x >= x0 + (peakX - x0) * t && x <= x1 - (x1 - peakX) * t;
}

// The icon at a point of the unit square, y down.
Colour Sample(float x, float y) {
  if (!InRoundedSquare(x, y, 0.18f)) return {0, 0, 0, 0};
  // Night sky, lighter towards the horizon.
  Colour c{0.07f + 0.10f * y, 0.09f + 0.14f * y, 0.22f + 0.20f * y, 1.0f};
  // Crescent moon: a disc less an offset disc.
  if (InDisc(x, y, 0.72f, 0.26f, 0.12f) && !InDisc(x, y, 0.67f, 0.22f, 0.105f)) c = Over({0.98f, 0.93f, 0.72f, 1.0f}, c);
  // A few stars.
  const float stars[][2] = {{0.22f, 0.18f}, {0.36f, 0.30f}, {0.48f, 0.14f}, {0.15f, 0.38f}, {0.86f, 0.47f}};
  for (const auto& star : stars) {
    if (InDisc(x, y, star[0], star[1], 0.012f)) c = Over({0.95f, 0.95f, 1.0f, 0.9f}, c);
  }
  // Ground.
  if (y > 0.80f) c = Over({0.16f, 0.20f, 0.14f, 1.0f}, c);
  // The shelter: roof, walls, a door and one warm window.
  const Colour wall{0.42f, 0.30f, 0.22f, 1.0f};
  if (InRoof(x, y, 0.20f, 0.80f, 0.52f, 0.50f, 0.30f)) c = Over({0.55f, 0.20f, 0.16f, 1.0f}, c);
  if (InBox(x, y, 0.27f, 0.52f, 0.73f, 0.82f)) c = Over(wall, c);
  if (InBox(x, y, 0.56f, 0.60f, 0.67f, 0.71f)) c = Over({1.0f, 0.78f, 0.35f, 1.0f}, c);
  if (InBox(x, y, 0.35f, 0.62f, 0.46f, 0.82f)) c = Over({0.24f, 0.16f, 0.12f, 1.0f}, c);
  return c;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  const std::string sizeText = argc == 3 ? argv[2] : "";
  const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
  if (argc != 3 || error != std::errc() || end != sizeText.data() + sizeText.size() || size < 16 || size > 1024) {
    std::cerr << "Usage: icon_generator OUTPUT.png SIZE (16 to 1024)\n";
    return 2;
  }
  constexpr int kSamples = 4;
  engine::Image image(size, size);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c = Sample((static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size),
                                  (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size));
          // Averaged premultiplied, so transparent samples do not darken the edges.
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      }
      const float n = kSamples * kSamples;
      image.at(px, py) = a > 0.0f ? engine::Rgba8{Byte(r / a), Byte(g / a), Byte(b / a), Byte(a / n)} : engine::Rgba8{0, 0, 0, 0};
    }
  }
  if (const std::error_code failure = engine::PngWriter::Write(argv[1], image)) {
    std::cerr << "icon_generator: cannot write " << argv[1] << ": " << failure.message() << "\n";
    return 1;
  }
  return 0;
}

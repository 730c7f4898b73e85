/*
 * Keeps a colour as four independent floats and does arithmetic, blending and conversion on them
 * without ever clamping a channel. Conversion to and from Vector4 is implicit in both directions,
 * and equality is decided there, so both types share one tolerance. The arithmetic treats alpha
 * like the other channels, which matters when opaque colours are added or scaled. The compound
 * assignments are built on the plain operators, so a rule changed there holds for both.
 */
#pragma once
// Linear RGBA colour in floats, normally 0..1 (values outside are kept: tints and HDR).
// == is approximate like Vector4's; Equals() is exact.
#include <stdexcept>

#include "engine/math/mathf.h"
#include "engine/math/vector4.h"

namespace engine {

struct Color {
  // The default is transparent black, whereas the three-argument constructor gives an opaque
  // colour.
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Opaque.
  constexpr Color(float r_, float g_, float b_) : r(r_), g(g_), b(b_), a(1.0f) {}
  constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}  // NOLINT: implicit like the engine's
  constexpr operator Vector4() const { return {r, g, b, a}; }            // NOLINT: implicit like the engine's

  // Only declared here, because Color is still incomplete inside its own body; the inline
  // constexpr definitions after the struct supply the values and can be included in many
  // translation units.
  static const Color white;
  static const Color black;
  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color clear;
  static const Color gray;
  static const Color grey;
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;

  // 0..3 are r, g, b, a; other indices throw std::out_of_range.
  constexpr float& operator[](int index) {
    if (index == 0) return r;
    if (index == 1) return g;
    if (index == 2) return b;
    if (index == 3) return a;
    throw std::out_of_range("Invalid Color index");
  }
  constexpr float operator[](int index) const {
    if (index == 0) return r;
    if (index == 1) return g;
    if (index == 2) return b;
    if (index == 3) return a;
    throw std::out_of_range("Invalid Color index");
  }

  // Perceived brightness (Rec. 601 weights).
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  // Alpha is left out, and the result may exceed 1: (0.2, 1.5, 0.3, 1) gives 1.5.
  constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
  constexpr bool Equals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

  // t clamped to 0..1.
  static constexpr Color Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
  }
  // A t outside 0..1 extrapolates: a channel going from 0.2 to 0.6 gives 0.8 at t = 1.5.
  static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }

  // Alpha is summed as well, so two opaque colours give alpha 2.
  friend constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
  }
  // Subtracting one opaque colour from another leaves alpha 0.
  friend constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
  }
  // Component-wise (tinting).
  friend constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  // Scales alpha too: halving an opaque colour also makes it half transparent.
  friend constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator*(float d, const Color& x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
  friend constexpr Color& operator+=(Color& x, const Color& y) { return x = x + y; }
  friend constexpr Color& operator-=(Color& x, const Color& y) { return x = x - y; }
  friend constexpr Color& operator*=(Color& x, const Color& y) { return x = x * y; }
  friend constexpr Color& operator*=(Color& x, float d) { return x = x * d; }
  friend constexpr bool operator==(const Color& x, const Color& y) {
    // The casts select Vector4's comparison; comparing x and y directly would call this operator
    // again without end.
    return static_cast<Vector4>(x) == static_cast<Vector4>(y);
  }
};

inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// Differs from black only in its alpha of 0.
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
// A warmer yellow than pure (1, 1, 0): 235/255 green, 4/255 blue.
inline constexpr Color Color::yellow{1.0f, 0.921568632f, 0.0156862754f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};

}  // namespace engine

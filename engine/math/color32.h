#pragma once
// RGBA colour in bytes, the form textures and vertex colours store.
// From Color each channel is clamped to 0..1 and then scaled by 255 and truncated
// (0.999 -> 254, 1.5 -> 255, -0.2 -> 0, NaN -> 0); to Color each byte is divided by 255.
// == is exact.
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/math/color.h"
#include "engine/math/mathf.h"

namespace engine {

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
      : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color32(const Color& c)  // NOLINT: implicit like the engine's
      : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
  constexpr operator Color() const {  // NOLINT: implicit like the engine's
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  // 0..3 are r, g, b, a; other indices throw std::out_of_range.
  constexpr std::uint8_t& operator[](int index) {
    if (index == 0) return r;
    if (index == 1) return g;
    if (index == 2) return b;
    if (index == 3) return a;
    throw std::out_of_range("Invalid Color32 index");
  }
  constexpr std::uint8_t operator[](int index) const {
    if (index == 0) return r;
    if (index == 1) return g;
    if (index == 2) return b;
    if (index == 3) return a;
    throw std::out_of_range("Invalid Color32 index");
  }

  // t clamped to 0..1; each channel truncates like the conversion from Color.
  static constexpr Color32 Lerp(const Color32& from, const Color32& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
  }
  // t outside 0..1 extrapolates; channels saturate at 0 and 255.
  static constexpr Color32 LerpUnclamped(const Color32& from, const Color32& to, float t) {
    return {LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t),
            LerpByte(from.a, to.a, t)};
  }

  // The one float-to-byte rule (clamp, then truncate).
  static constexpr std::uint8_t ToByte(float channel) {
    // The comparison form also sends NaN to 0 (a plain cast would be undefined).
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint8_t>(channel * 255.0f);
  }

  friend constexpr bool operator==(const Color32& x, const Color32& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
  }

 private:
  static constexpr std::uint8_t LerpByte(std::uint8_t from, std::uint8_t to, float t) {
    const float value = from + (to - from) * t;
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<std::uint8_t>(value);
  }
};

}  // namespace engine

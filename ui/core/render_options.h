#pragma once
// RenderOptions: everything needed to draw one atlas sprite into render data.
#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

class dfAtlas;
class dfAtlasItem;

// Mirroring flags of a sprite.
enum class dfSpriteFlip : int { None = 0, FlipHorizontal = 1, FlipVertical = 2 };
// Every bit of `flag` is set in `value` (so no flag at all always is).
inline bool HasFlip(dfSpriteFlip value, dfSpriteFlip flag) {
  return (static_cast<int>(flag) & ~static_cast<int>(value)) == 0;
}
// Every bit of `flag` turned on or off.
inline dfSpriteFlip SetFlag(dfSpriteFlip value, dfSpriteFlip flag, bool on) {
  const int bits = static_cast<int>(flag);
  return static_cast<dfSpriteFlip>(on ? static_cast<int>(value) | bits : static_cast<int>(value) & ~bits);
}
inline dfSpriteFlip operator|(dfSpriteFlip a, dfSpriteFlip b) {
  return static_cast<dfSpriteFlip>(static_cast<int>(a) | static_cast<int>(b));
}

enum class dfFillDirection : int { Horizontal = 0, Vertical = 1 };

struct RenderOptions {
  // Lent for the length of the render call.
  dfAtlas* atlas = nullptr;
  const dfAtlasItem* spriteInfo = nullptr;
  // Colour of every vertex, opacity already applied.
  engine::Color32 color{255, 255, 255, 255};
  float pixelsToUnits = 1.0f;
  engine::Vector2 size{};
  dfSpriteFlip flip = dfSpriteFlip::None;
  bool invertFill = false;
  dfFillDirection fillDirection = dfFillDirection::Horizontal;
  float fillAmount = 1.0f;
  // Pixels from the control's pivot to its upper-left corner.
  engine::Vector3 offset{};
  // First vertex this sprite adds; set by the render entry.
  int baseIndex = 0;
};

#pragma once
// dfTiledSprite: fills its control with copies of one atlas sprite laid edge to edge, at
// a tile scale and shifted by a fraction of a tile. Flips mirror every tile; the fill
// cuts the whole tiled area like one sprite.
#include <array>

#include "engine/math/vector2.h"
#include "ui/controls/df_class_description_attribute.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/controls/df_sprite.h"

class dfTiledSprite : public dfSprite {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dftiledsprite"};
  static inline const dfClassDescriptionAttribute kDescription{"Implements a Sprite that can be tiled horizontally and vertically"};
  // The render data's vertex limit allows this many tiles; further ones are not drawn.
  static constexpr int kMaxTiles = dfRenderData::kMaxVertices / 4;

  engine::Vector2 get_TileScale() const { return tileScale_; }
  // Each component at least 0.1.
  void set_TileScale(engine::Vector2 value);
  engine::Vector2 get_TileOffset() const { return tileOffset_; }
  // Only the fractional part shifts the pattern.
  void set_TileOffset(engine::Vector2 value);

  void OnRebuildRenderData() override;

 private:
  void buildTileUV();
  void appendTileTriangles(int firstVertex);
  void appendTileUV();
  void appendTileColors(engine::Color32 color);
  void clipTiles();

  engine::Vector2 tileScale_{1.0f, 1.0f};
  engine::Vector2 tileOffset_{};
};

#pragma once
// dfSprite: a control that draws one atlas sprite as a quad of two triangles, optionally
// mirrored and filled. The static routines build that quad for any control that draws a
// plain sprite.
//
// Geometry convention: pixels from the control's upper-left corner, x right and y up
// (the control spans y 0 to -height); vertices in the order top-left, top-right,
// bottom-right, bottom-left.
#include <array>
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "ui/controls/df_class_description_attribute.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"
#include "ui/core/df_event_handlers.h"
#include "ui/core/df_render_data.h"
#include "ui/core/render_options.h"

class dfSprite : public dfControl {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dfsprite"};
  static inline const dfClassDescriptionAttribute kDescription{"Used to render a sprite from a Texture Atlas on the screen"};
  static constexpr std::string_view kSpriteNameChangedMessage = "OnSpriteNameChanged";

  // Own atlas, else the GUI manager's default atlas (taken on first use and kept).
  dfAtlas* get_Atlas();
  void set_Atlas(dfAtlas* value);
  const std::string& get_SpriteName() const { return spriteName_; }
  // Localized first; a control of size (0, 0) takes the sprite's size.
  void set_SpriteName(std::string value);
  // The atlas item named SpriteName; null without an atlas or such a sprite. Lent until
  // the atlas's items change.
  const dfAtlasItem* get_SpriteInfo();
  dfSpriteFlip get_Flip() const { return flip_; }
  void set_Flip(dfSpriteFlip value);
  dfFillDirection get_FillDirection() const { return fillDirection_; }
  void set_FillDirection(dfFillDirection value);
  float get_FillAmount() const { return fillAmount_; }
  // Clamped to 0..1; approximately the stored value changes nothing.
  void set_FillAmount(float value);
  bool get_InvertFill() const { return invertFill_; }
  void set_InvertFill(bool value);

  dfPropertyChangedEvent<std::u16string> SpriteNameChanged;
  // The sprite name as text: the form bindings and sprite animations write by name.
  std::u16string spriteNameText() const;
  void setSpriteNameText(std::u16string value);

  // Loads the atlas's resources. Sprites on one atlas share its material, so each
  // counts itself on the atlas it loaded and only the last one to go unloads it.
  void Start() override;
  void OnDestroy() override;
  // The sprite name looked up again in the current language.
  void OnLocalize() override;
  // The object's name, and the sprite's when it has one.
  std::string ToString() const;
  // Live sprites counted on the atlas (0 when none loaded it).
  static int LoadedSpriteCount(const dfAtlas* atlas);

  // Nothing without a sprite; at least the sprite's borders when it has both.
  engine::Vector2 CalculateMinimumSize() override;
  void OnRebuildRenderData() override;

  // The atlas rule of every atlas-drawing control: the stored atlas, else the control's
  // GUI manager's default atlas, which is stored from then on.
  static dfAtlas* AtlasOrDefault(dfControl& control, engine::Ref<dfAtlas>& stored);
  // Stores an atlas that differs by dfAtlas::Equals and invalidates the control.
  static void StoreAtlas(dfControl& control, engine::Ref<dfAtlas>& stored, dfAtlas* value);

  // Two triangles over the quad's vertices 0..3, clockwise as the UI material draws.
  static constexpr std::array<int, 6> kQuadTriangles = {0, 1, 3, 3, 1, 2};

  // Appends a quad for `options` (nothing when fillAmount is zero or less) and sets
  // options.baseIndex to its first vertex.
  static void renderSprite(dfRenderData& renderData, RenderOptions& options);

  static void RenderTriangles(dfRenderData& renderData, const RenderOptions& options);
  static void RenderVertices(dfRenderData& renderData, const RenderOptions& options);
  static void RenderUV(dfRenderData& renderData, const RenderOptions& options);
  static void RenderColors(dfRenderData& renderData, const RenderOptions& options);
  static void RenderFill(dfRenderData& renderData, const RenderOptions& options);

 protected:
  // The drawing record of this control's sprite: colour by enabled state with opacity,
  // pixel size, size, flip and fill, pivot-to-corner offset.
  RenderOptions SpriteOptions(dfAtlas* atlas, const dfAtlasItem* sprite);
  // Sends the sprite-name message, then raises SpriteNameChanged.
  virtual void OnSpriteNameChanged(const std::string& value);

 private:
  engine::Ref<dfAtlas> atlas_;
  // The atlas whose resources this sprite counted itself on at Start.
  engine::Ref<dfAtlas> loadedAtlas_;
  std::string spriteName_;
  dfSpriteFlip flip_ = dfSpriteFlip::None;
  dfFillDirection fillDirection_ = dfFillDirection::Horizontal;
  float fillAmount_ = 1.0f;
  bool invertFill_ = false;
};

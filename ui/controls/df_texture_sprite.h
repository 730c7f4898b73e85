#pragma once
// dfTextureSprite: draws a whole texture, or a cropped rectangle of it, as one quad with
// the sprite's flip and fill, through a material of its own instead of an atlas. Each
// sprite draws with a private copy of its material so it can bind its own texture.
#include <memory>
#include <string_view>

#include "engine/math/rect.h"
#include "engine/ref.h"
#include "engine/render/material.h"
#include "engine/render/texture2d.h"
#include "ui/controls/df_class_description_attribute.h"
#include "ui/core/df_help_link_attribute.h"
#include "ui/core/df_control.h"
#include "ui/core/df_event_handlers.h"
#include "ui/core/render_options.h"

class dfTextureSprite : public dfControl {
 public:
  static inline const dfHelpLinkAttribute kHelpLink{"docs/toolkit.md#dftexturesprite"};
  static inline const dfClassDescriptionAttribute kDescription{"Implements a Sprite that allows the user to use any Texture and Material they wish without having to use a Texture Atlas"};
  static constexpr std::string_view kTextureChangedMessage = "OnTextureChanged";
  static constexpr std::string_view kShaderName = "Unlit/Transparent Colored";

  dfPropertyChangedEvent<engine::Texture*> TextureChanged;

  engine::Texture* get_Texture() const { return texture_.get(); }
  // A control of size zero takes the texture's size.
  void set_Texture(engine::Texture* value);
  engine::Material* get_Material() const { return material_.get(); }
  // Replaces (and destroys) a material the sprite made itself; a user's is left alone.
  void set_Material(engine::Material* value);
  engine::Material* get_RenderMaterial() const { return renderMaterial_.get(); }
  // Texture pixels, y from the bottom edge; clamped to the texture.
  const engine::Rect& get_CropRect() const { return cropRect_; }
  void set_CropRect(const engine::Rect& value);
  bool get_CropEnabled() const { return cropEnabled_; }
  void set_CropEnabled(bool value);
  dfSpriteFlip get_Flip() const { return flip_; }
  void set_Flip(dfSpriteFlip value);
  dfFillDirection get_FillDirection() const { return fillDirection_; }
  void set_FillDirection(dfFillDirection value);
  float get_FillAmount() const { return fillAmount_; }
  void set_FillAmount(float value);
  bool get_InvertFill() const { return invertFill_; }
  void set_InvertFill(bool value);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnRebuildRenderData() override;

  engine::Rect clampCropRect(const engine::Rect& value) const;

 protected:
  virtual void releaseCreatedMaterial();
  virtual void appendTextureUV(dfRenderData& renderData);
  virtual void applyFill(dfRenderData& renderData);
  virtual void OnTextureChanged(engine::Texture* value);
  void createMaterialIfMissing();

 private:
  engine::Ref<engine::Texture> texture_;
  engine::Ref<engine::Material> material_;
  dfSpriteFlip flip_ = dfSpriteFlip::None;
  dfFillDirection fillDirection_ = dfFillDirection::Horizontal;
  float fillAmount_ = 1.0f;
  bool invertFill_ = false;
  engine::Rect cropRect_{0.0f, 0.0f, 1.0f, 1.0f};
  bool cropEnabled_ = false;
  // The material the sprite made (when it made one) and its per-instance copy.
  std::unique_ptr<engine::Material> createdMaterial_;
  std::unique_ptr<engine::Material> renderMaterial_;
};

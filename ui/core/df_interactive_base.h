#pragma once
// dfInteractiveBase: base of the controls a user operates that draw a sprite background
// following their state (disabled, focused, normal): buttons, drop-down lists, list
// boxes and text boxes. Subclasses draw their own content after the background.
#include <string>

#include "engine/ref.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_control.h"

class dfInteractiveBase : public dfControl {
 public:
  // Own atlas, else the manager's default atlas (taken on first use and kept).
  dfAtlas* get_Atlas();
  void set_Atlas(dfAtlas* value);
  const std::string& get_BackgroundSprite() const { return backgroundSprite_; }
  // Gives a control of size (0, 0) the sprite's size.
  void set_BackgroundSprite(std::string value);
  const std::string& get_HoverSprite() const { return hoverSprite_; }
  void set_HoverSprite(std::string value);
  const std::string& get_DisabledSprite() const { return disabledSprite_; }
  void set_DisabledSprite(std::string value);
  const std::string& get_FocusSprite() const { return focusSprite_; }
  void set_FocusSprite(std::string value);

  // Enabled and visible controls can always take the focus.
  bool get_CanFocus() const override;
  void OnMouseEnter(dfMouseEventArgs* args) override;
  void OnMouseLeave(dfMouseEventArgs* args) override;
  void OnGotFocus(dfFocusEventArgs* args) override;
  void OnLostFocus(dfFocusEventArgs* args) override;
  // At least the sprite's nine-slice borders.
  engine::Vector2 CalculateMinimumSize() override;

 protected:
  void OnRebuildRenderData() override { renderBackground(); }
  virtual void renderBackground();
  virtual engine::Color32 getActiveColor();
  // Lent until the atlas's items change; null when there is none.
  virtual const dfAtlasItem* getBackgroundSprite();

 private:
  void setDefaultSize(const std::string& spriteName);

  engine::Ref<dfAtlas> atlas_;
  std::string backgroundSprite_;
  std::string hoverSprite_;
  std::string disabledSprite_;
  std::string focusSprite_;
};

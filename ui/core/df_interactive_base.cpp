/*
 * Picks and draws the sprite behind a control according to its state. A rebuild enters
 * renderBackground, which resolves the atlas, asks getBackgroundSprite for the sprite and
 * getActiveColor for the tint, and hands both in a RenderOptions to a registered plain or sliced
 * renderer that receives renderData_. The setters and the mouse and focus handlers do not draw;
 * they call Invalidate. Without an atlas or a sprite nothing is drawn and nothing is logged, while
 * a missing renderer logs an error.
 */
#include "ui/core/df_interactive_base.h"

#include <algorithm>

#include "engine/debug.h"
#include "ui/core/df_gui_manager.h"
#include "ui/core/df_pivot_point.h"
#include "ui/core/df_sprite_renderers.h"
#include "ui/core/render_options.h"

namespace {
constexpr const char* kNoSpriteRenderer = "dfInteractiveBase: no sprite renderer is registered; the background is not drawn";
}  // namespace

dfAtlas* dfInteractiveBase::get_Atlas() {
  if (!atlas_) {
    // While no manager or default atlas is found, atlas_ stays null and the next call looks again.
    // Setting a null atlas therefore brings back the manager's default on the next read.
    if (dfGUIManager* manager = GetManager()) atlas_ = manager->get_DefaultAtlas();
  }
  return atlas_.get();
}

void dfInteractiveBase::set_Atlas(dfAtlas* value) {
  if (dfAtlas::Equals(value, atlas_.get())) return;
  atlas_ = value;
  Invalidate();
}

void dfInteractiveBase::set_BackgroundSprite(std::string value) {
  if (value == backgroundSprite_) return;
  backgroundSprite_ = std::move(value);
  // Passes the member, since value has already been moved from.
  setDefaultSize(backgroundSprite_);
  Invalidate();
}

void dfInteractiveBase::set_HoverSprite(std::string value) {
  if (value == hoverSprite_) return;
  hoverSprite_ = std::move(value);
  Invalidate();
}

void dfInteractiveBase::set_DisabledSprite(std::string value) {
  if (value == disabledSprite_) return;
  disabledSprite_ = std::move(value);
  Invalidate();
}

void dfInteractiveBase::set_FocusSprite(std::string value) {
  if (value == focusSprite_) return;
  focusSprite_ = std::move(value);
  Invalidate();
}

void dfInteractiveBase::setDefaultSize(const std::string& spriteName) {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr) return;
  const dfAtlasItem* sprite = atlas->get_Item(spriteName);
  const engine::Vector2 size = get_Size();
  // Both sides must be zero: a control of 0 by 20 keeps its size.
  if (size.x == 0.0f && size.y == 0.0f && sprite != nullptr) set_Size(sprite->sizeInPixels);
}

bool dfInteractiveBase::get_CanFocus() const {
  if (get_IsEnabled() && get_IsVisible()) return true;
  return dfControl::get_CanFocus();
}

void dfInteractiveBase::OnMouseEnter(dfMouseEventArgs* args) {
  dfControl::OnMouseEnter(args);
  Invalidate();
}

void dfInteractiveBase::OnMouseLeave(dfMouseEventArgs* args) {
  dfControl::OnMouseLeave(args);
  Invalidate();
}

void dfInteractiveBase::OnGotFocus(dfFocusEventArgs* args) {
  dfControl::OnGotFocus(args);
  // Focus decides between the focus and the background sprite, so the choice must be made again.
  Invalidate();
}

void dfInteractiveBase::OnLostFocus(dfFocusEventArgs* args) {
  dfControl::OnLostFocus(args);
  Invalidate();
}

const dfAtlasItem* dfInteractiveBase::getBackgroundSprite() {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr) return nullptr;
  // Disabled outranks focused: a disabled control never gets the focus sprite. If the atlas has no
  // item for the wanted name, the background sprite stands in.
  const std::string* wanted = &disabledSprite_;
  if (get_IsEnabled()) {
    if (!get_HasFocus()) return atlas->get_Item(backgroundSprite_);
    wanted = &focusSprite_;
  }
  if (const dfAtlasItem* sprite = atlas->get_Item(*wanted)) return sprite;
  return atlas->get_Item(backgroundSprite_);
}

engine::Color32 dfInteractiveBase::getActiveColor() {
  if (get_IsEnabled()) return get_Color();
  dfAtlas* atlas = get_Atlas();
  // A disabled sprite carries the disabled look itself.
  if (!disabledSprite_.empty() && atlas != nullptr && atlas->get_Item(disabledSprite_) != nullptr) return get_Color();
  return get_DisabledColor();
}

void dfInteractiveBase::renderBackground() {
  dfAtlas* atlas = get_Atlas();
  if (atlas == nullptr) return;
  const dfAtlasItem* sprite = getBackgroundSprite();
  if (sprite == nullptr) return;
  renderData_->Material = atlas->get_Material();
  RenderOptions options;
  options.atlas = atlas;
  options.spriteInfo = sprite;
  options.color = ApplyOpacity(getActiveColor());
  options.pixelsToUnits = PixelsToUnits();
  options.size = get_Size();
  options.offset = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), get_Size());
  const engine::RectOffset& border = sprite->border;
  // One non-zero side is enough for slicing: borders of left 4 and right 0 add up to 4.
  const bool plain = border.left + border.right == 0 && border.top + border.bottom == 0;
  // The sprite controls register these; without them there is nothing to draw with.
  const dfSpriteRenderers::Renderer render =
      dfSpriteRenderers::Get(plain ? dfSpriteRenderers::Kind::Plain : dfSpriteRenderers::Kind::Sliced);
  if (render == nullptr) {
    engine::Debug::LogError(kNoSpriteRenderer);
    return;
  }
  render(*renderData_, options);
}

engine::Vector2 dfInteractiveBase::CalculateMinimumSize() {
  const engine::Vector2 base = dfControl::CalculateMinimumSize();
  const dfAtlasItem* sprite = getBackgroundSprite();
  if (sprite == nullptr) return base;
  const float h = static_cast<float>(sprite->border.left + sprite->border.right);
  const float v = static_cast<float>(sprite->border.top + sprite->border.bottom);
  // Each axis takes the larger value: a base of (10, 10) with left and right borders of 6 and no
  // vertical ones gives (12, 10).
  if (h > 0.0f || v > 0.0f) return engine::Vector2(std::max(base.x, h), std::max(base.y, v));
  return base;
}

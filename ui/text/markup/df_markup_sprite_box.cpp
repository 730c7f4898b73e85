/*
 * Keeps an atlas and a sprite name for a markup box and turns them into render data when asked. A
 * box comes from the pool through Obtain, gets its image through LoadImage or the two setters, and
 * goes back through Release. The sprite is looked up by name again at each rebuild, so no pointer
 * to an atlas item is kept between draws.
 */
#include "ui/text/markup/df_markup_sprite_box.h"

#include "engine/math/color32.h"
#include "engine/math/matrix4x4.h"
#include "ui/controls/df_sliced_sprite.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_exceptions.h"
#include "ui/core/df_render_data.h"
#include "ui/core/render_options.h"

dfMarkupSpriteBox::dfMarkupSpriteBox(dfMarkupElement* element, dfMarkupDisplayType display,
                                     const dfMarkupStyle& style)
    : dfMarkupBox(element, display, style), renderData_(dfRenderData::Obtain()) {}

// The render data is obtained once per object and stays with it while it is pooled; it is released
// only here.
dfMarkupSpriteBox::~dfMarkupSpriteBox() { renderData_->Release(); }

dfMarkupSpriteBox* dfMarkupSpriteBox::Obtain(dfMarkupElement* element, dfMarkupDisplayType display,
                                             const dfMarkupStyle& style) {
  return obtainPooled<dfMarkupSpriteBox>(element, display, style);
}

int dfMarkupSpriteBox::PoolCount() { return dfMarkupPool<dfMarkupSpriteBox>::Get().Count(); }

void dfMarkupSpriteBox::ClearPool() { dfMarkupPool<dfMarkupSpriteBox>::Get().DeleteAll(); }

void dfMarkupSpriteBox::Release() {
  // giveBack comes last, because the box may be handed out again once it is in the pool.
  releaseBox();
  atlas_.reset();
  source_.clear();
  renderData_->Clear();
  giveBack(this);
}

void dfMarkupSpriteBox::LoadImage(dfAtlas* atlas, std::string_view source) {
  const dfAtlasItem* sprite = atlas != nullptr ? atlas->get_Item(source) : nullptr;
  // Thrown before any field is written, so a failed load leaves the box's previous image and size
  // as they were.
  if (sprite == nullptr) throw InvalidOperationException(std::string(kMissingSprite) + std::string(source));
  atlas_ = atlas;
  source_ = source;
  Size = sprite->sizeInPixels;
  Baseline = static_cast<int>(sprite->sizeInPixels.y);
}

dfRenderData* dfMarkupSpriteBox::OnRebuildRenderData() {
  renderData_->Clear();
  dfAtlas* atlas = atlas_.get();
  const dfAtlasItem* sprite = atlas != nullptr ? atlas->get_Item(source_) : nullptr;
  // A missing atlas or sprite gives the data just cleared, so nothing from an earlier draw
  // remains.
  if (sprite == nullptr) return renderData_;
  RenderOptions options;
  options.atlas = atlas;
  options.spriteInfo = sprite;
  options.color = engine::Color32(Style.Color);
  options.pixelsToUnits = 1.0f;
  options.size = Size;
  options.fillAmount = 1.0f;
  dfSlicedSprite::renderSprite(*renderData_, options);
  renderData_->Material = atlas->get_Material();
  renderData_->Transform = engine::Matrix4x4::identity;
  return renderData_;
}

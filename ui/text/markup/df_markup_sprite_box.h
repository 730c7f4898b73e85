#pragma once
// One sprite of a texture atlas, drawn as a nine-slice sprite at the box's size.
#include <string>
#include <string_view>

#include "engine/ref.h"
#include "ui/core/df_atlas.h"
#include "ui/text/markup/df_markup_box.h"


class dfMarkupSpriteBox final : public dfMarkupBox {
 public:
  static constexpr const char* kMissingSprite = "Sprite not found in the atlas: ";

  dfMarkupSpriteBox(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style);
  ~dfMarkupSpriteBox() override;

  // The oldest pooled sprite box, re-initialised without atlas or sprite, or a new one.
  static dfMarkupSpriteBox* Obtain(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style);
  static int PoolCount();
  static void ClearPool();

  dfAtlas* get_Atlas() const { return atlas_.get(); }
  void set_Atlas(dfAtlas* value) { atlas_ = value; }
  const std::string& get_Source() const { return source_; }
  void set_Source(std::string_view value) { source_.assign(value); }
  // Takes the sprite's size; InvalidOperationException when the atlas has no such sprite.
  void LoadImage(dfAtlas* atlas, std::string_view source);

  void Release() override;

 protected:
  dfRenderData* OnRebuildRenderData() override;

 private:
  engine::Ref<dfAtlas> atlas_;
  std::string source_;
  dfRenderData* renderData_;
};

#pragma once
// The text renderer of dynamic fonts. It lays text out like the bitmap renderer, with
// glyph measures from the engine font asked at the scaled size CeilToInt(TextScale x
// FontSize), so it works in whole pixels of the scaled font and turns them into world
// units only when it emits vertices. Line height is the scaled baseline. Inline sprites
// go into their own render data (SpriteBuffer) from their own atlas (SpriteAtlas), which
// neither Reset nor Release touches: a control that turns markup on sets both.
#include <string_view>
#include <vector>

#include "engine/render/font.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_list.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/fonts/df_text_renderer.h"
#include "ui/text/markup/df_markup_token.h"

// One laid-out line: tokens start..end (inclusive), pixels. Pooled.
class dfDynamicTextLine {
 public:
  int start = 0;
  int end = 0;
  float width = 0.0f;
  float lineHeight = 0.0f;

  int get_Length() const { return end - start + 1; }
  static dfDynamicTextLine* Obtain(int start, int end);
  void Release();
};

class dfDynamicFont::DynamicFontRenderer final : public dfTextRenderer {
 public:
  static DynamicFontRenderer* Obtain(dfDynamicFont* font);

  dfAtlas* get_SpriteAtlas() const { return SpriteAtlas_; }
  void set_SpriteAtlas(dfAtlas* value) { SpriteAtlas_ = value; }
  dfRenderData* get_SpriteBuffer() const { return SpriteBuffer_; }
  void set_SpriteBuffer(dfRenderData* value) { SpriteBuffer_ = value; }

  int get_LineCount() const override;
  // Back to the pool; a second release does nothing.
  void Release() override;
  std::vector<float> GetCharacterWidths(std::u16string_view text) override;
  engine::Vector2 Measure(std::u16string_view text) override;
  void Render(std::u16string_view text, dfRenderData& destination) override;

  static int PoolCount();

 private:
  DynamicFontRenderer() = default;

  dfDynamicFont* font() const { return static_cast<dfDynamicFont*>(get_Font()); }
  int ScaledSize() const;
  void Tokenize(std::u16string_view text);
  void ReleaseTokens();
  void MeasureToken(dfMarkupToken& token);
  void CalculateLinebreaks();
  void ReleaseLines();
  int LineAlignment(const dfDynamicTextLine& line) const;
  void RenderLine(const dfDynamicTextLine& line, engine::Vector3 position, dfRenderData& destination);
  void RenderText(dfMarkupToken& token, engine::Color32 color, engine::Vector3 position, dfRenderData& destination);
  void RenderSprite(dfMarkupToken& token, engine::Color32 color, engine::Vector3 position);
  void ClipBottom(dfRenderData* buffer, int startIndex) const;

  dfAtlas* SpriteAtlas_ = nullptr;
  dfRenderData* SpriteBuffer_ = nullptr;
  dfList<dfDynamicTextLine*>* lines_ = nullptr;
  dfMarkupTokenList* tokens_ = nullptr;
  engine::CharacterInfo info_;
};

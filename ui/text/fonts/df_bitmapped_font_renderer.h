#pragma once
// The text renderer of bitmap fonts: tokens measured with the font's glyph and kerning
// tables, broken into lines (word wrap, line feeds, a height limit), aligned, drawn as one
// quad per glyph (plus shadow and outline copies) and per inline sprite, then cut to the
// available area. Measures are font pixels, turned into world units by TextScale x
// PixelRatio. Colour tags change the colour through a colour stack.
//
// The line records and the colour stack are shared by all bitmap renderers, so one is
// used at a time: obtain, render and release inside one control's render call.
#include <string_view>
#include <vector>

#include "engine/math/color32.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "ui/core/df_list.h"
#include "ui/core/df_queue.h"
#include "ui/text/fonts/df_font.h"
#include "ui/text/fonts/df_text_renderer.h"
#include "ui/text/markup/df_markup_token.h"

// One laid-out line: tokens start..end (inclusive), font pixels.
class dfTextLine {
 public:
  int start = 0;
  int end = 0;
  float width = 0.0f;
  float lineHeight = 0.0f;

  int get_Length() const { return end - start + 1; }

  static dfTextLine* Obtain(int start, int end);
  // Every record can be handed out again.
  static void ResetPool();
};

class dfFont::BitmappedFontRenderer final : public dfTextRenderer {
 public:
  static BitmappedFontRenderer* Obtain(dfFont* font);

  int get_LineCount() const override;
  // Back to the pool with the lists; a second release does nothing.
  void Release() override;
  std::vector<float> GetCharacterWidths(std::u16string_view text) override;
  engine::Vector2 Measure(std::u16string_view text) override;
  void Render(std::u16string_view text, dfRenderData& destination) override;

  // Renderers waiting in the pool (tests and diagnostics).
  static int PoolCount();

 private:
  BitmappedFontRenderer() = default;

  dfFont* font() const { return static_cast<dfFont*>(get_Font()); }
  void Tokenize(std::u16string_view text);
  void MeasureToken(dfMarkupToken& token);
  void CalculateLinebreaks();
  int LineAlignment(const dfTextLine& line) const;
  void RenderLine(const dfTextLine& line, engine::Vector3 position, dfRenderData& destination);
  void RenderText(dfMarkupToken& token, engine::Color32 color, engine::Vector3 position, dfRenderData& destination);
  void RenderSprite(dfMarkupToken& token, engine::Color32 color, engine::Vector3 position, dfRenderData& destination);
  engine::Color32 ParseTagColor(dfMarkupToken& token) const;
  void ClipRight(dfRenderData& destination, int startIndex) const;

  dfMarkupTokenList* tokens_ = nullptr;
  dfList<dfTextLine*>* lines_ = nullptr;
};

// Shared by both renderers: the kinds of tag a start or end token is.
bool dfIsColorTag(const dfMarkupToken& token);
bool dfIsSpriteTag(const dfMarkupToken& token);
// The colour of a colour tag: exactly one attribute, "#rrggbb" (unparsable gives black)
// or a colour name (unknown gives `fallback`); white otherwise. Alpha is the caller's.
engine::Color32 dfParseTagColor(dfMarkupToken& token, engine::Color32 fallback);
// The sprite named by a sprite tag's first attribute, or null (also without attributes).
const dfAtlasItem* dfTagSprite(dfMarkupToken& token, dfAtlas* atlas);
// Appends one glyph quad: its triangles, then its corners (upper-left, upper-right,
// lower-right, lower-left) moved by `offset`, its colours and UVs.
void dfAddTextQuad(dfRenderData& destination, const engine::Vector3 (&corners)[4], const engine::Color32 (&colors)[4],
                   const engine::Vector2 (&uvs)[4], engine::Vector3 offset);
// Cuts the quads from `startIndex` at x = clipX: positions are limited and the right-hand
// u is moved in proportion, so the texture is cut rather than squeezed.
void dfClipQuadsRight(dfRenderData& destination, int startIndex, float clipX);
// Cuts the quads from `startIndex` at y = clipY: positions are limited, and the lower
// corners' UVs and colours move toward the upper ones in proportion.
void dfClipQuadsBottom(dfRenderData& destination, int startIndex, float clipY);
// The four directions of the outline copies of a glyph.
inline constexpr engine::Vector2 dfOutlineOffsets[4] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

/*
 * Measures a run of text glyph by glyph and later turns it into coloured, textured quads, both
 * with the style's dynamic font. SetText fixes size and baseline for the layout;
 * OnRebuildRenderData then fills the box's render buffer from the stored text. That buffer is
 * taken once at construction and goes round the pool with the box, so Release only empties it and
 * the destructor hands it back.
 */
#include "ui/text/markup/df_markup_text_box.h"

#include <algorithm>

#include "engine/math/color32.h"
#include "engine/math/mathf.h"
#include "engine/render/font.h"
#include "ui/core/df_render_data.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/markup/df_markup_element.h"
#include "ui/text/markup/df_markup_pool.h"
#include "ui/text/markup/df_markup_scanner.h"

namespace {

dfMarkupPool<dfMarkupTextBox>& Pool() { return dfMarkupPool<dfMarkupTextBox>::Get(); }

}  // namespace

dfMarkupTextBox::dfMarkupTextBox(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style)
    : dfMarkupBox(element, display, style), renderData_(dfRenderData::Obtain()) {
  // Room for most words at once: pooled boxes take words of every length in turn.
  text_.reserve(dfMarkupString::kTypicalWordLength);
}

dfMarkupTextBox::~dfMarkupTextBox() { renderData_->Release(); }

dfMarkupTextBox* dfMarkupTextBox::Obtain(dfMarkupElement* element, dfMarkupDisplayType display,
                                         const dfMarkupStyle& style) {
  // Read before obtainPooled, which may take a box out of the pool. A reused box gets a
  // provisional baseline of 1.1 times the font size, cut to a whole number (15 gives 16); SetText
  // replaces it when the style has a font.
  const bool pooled = Pool().Count() > 0;
  dfMarkupTextBox* box = obtainPooled<dfMarkupTextBox>(element, display, style);
  if (pooled) box->Baseline = static_cast<int>(static_cast<float>(style.FontSize) * 1.1f);
  return box;
}

int dfMarkupTextBox::PoolCount() { return Pool().Count(); }

void dfMarkupTextBox::ClearPool() { Pool().DeleteAll(); }

void dfMarkupTextBox::SetText(std::u16string_view text) {
  text_ = text;
  dfDynamicFont* font = Style.Font;
  if (font == nullptr) return;
  isWhitespace_ = dfMarkupScanner::IsWhitespace(text_);
  // A blank run is measured as a single space however long it is, unless the style preserves
  // whitespace.
  const std::u16string_view measured =
      isWhitespace_ && !Style.PreserveWhitespace ? std::u16string_view(u" ") : std::u16string_view(text_);
  const int s = Style.FontSize;
  Size = engine::Vector2(0.0f, static_cast<float>(Style.get_LineHeight()));
  font->RequestCharacters(measured, s, Style.FontStyle);
  engine::Font* engineFont = font->get_BaseFont();
  engine::CharacterInfo info;
  for (const char16_t c : measured) {
    if (engineFont == nullptr || !engineFont->GetCharacterInfo(c, info, s, Style.FontStyle)) continue;
    float advance = info.vert.x + info.vert.width;
    // At size 20 a space is at least 6.6 wide, and a tab takes its glyph's advance plus 60.
    if (c == u' ') {
      advance = std::max(advance, static_cast<float>(s) * 0.33f);
    } else if (c == u'\t') {
      advance += static_cast<float>(s) * 3.0f;
    }
    Size.x += advance;
  }
  // Scales the font's baseline from its own size to the style's and rounds up: size 16 in a font
  // of size 32 with baseline 25 gives 12.5, so 13.
  Baseline = engine::Mathf::CeilToInt(static_cast<float>(s) / static_cast<float>(font->get_FontSize()) *
                                      static_cast<float>(font->get_Baseline()));
}

dfRenderData* dfMarkupTextBox::OnRebuildRenderData() {
  renderData_->Clear();
  dfDynamicFont* font = Style.Font;
  if (font == nullptr) return nullptr;
  const int s = Style.FontSize;
  const float n = static_cast<float>(font->get_FontSize());
  const float d = static_cast<float>(font->get_Descent());
  // SetText may have requested one space only, so the full text is requested before its glyphs are
  // looked up.
  font->RequestCharacters(text_, s, Style.FontStyle);
  renderData_->Material = font->get_Material();
  engine::Font* engineFont = font->get_BaseFont();
  const engine::Color32 color = engine::Color32(Style.Color);
  engine::CharacterInfo info;
  float x = 0.0f;
  for (const char16_t c : text_) {
    if (engineFont == nullptr || !engineFont->GetCharacterInfo(c, info, s, Style.FontStyle)) continue;
    // Taken before the corners are added, so the indices point at this glyph's quad: the second
    // glyph has base 4 and uses 4, 5, 6, 4, 6, 7.
    const int base = renderData_->Vertices.Count();
    for (const int index : kQuadTriangles) renderData_->Triangles.Add(base + index);
    const float top = static_cast<float>(s) / n * d + (info.vert.y + n - static_cast<float>(s));
    const float left = x + info.vert.x;
    const float w = info.vert.width;
    const float h = info.vert.height;
    renderData_->Vertices.Add(engine::Vector3(left, top, 0.0f), engine::Vector3(left + w, top, 0.0f),
                              engine::Vector3(left + w, top + h, 0.0f));
    renderData_->Vertices.Add(engine::Vector3(left, top + h, 0.0f));
    renderData_->Colors.Add(color, color, color, color);
    const engine::Rect& uv = info.uv;
    // A flipped glyph lies turned in the atlas: along the quad's top edge v changes while u stays
    // at xMax.
    if (!info.flipped) {
      renderData_->UV.Add(engine::Vector2(uv.xMin(), uv.yMax()), engine::Vector2(uv.xMax(), uv.yMax()),
                          engine::Vector2(uv.xMax(), uv.yMin()));
      renderData_->UV.Add(engine::Vector2(uv.xMin(), uv.yMin()));
    } else {
      renderData_->UV.Add(engine::Vector2(uv.xMax(), uv.yMin()), engine::Vector2(uv.xMax(), uv.yMax()),
                          engine::Vector2(uv.xMin(), uv.yMax()));
      renderData_->UV.Add(engine::Vector2(uv.xMin(), uv.yMin()));
    }
    x += static_cast<float>(engine::Mathf::CeilToInt(info.vert.x + info.vert.width));
  }
  return renderData_;
}

void dfMarkupTextBox::Release() {
  releaseBox();
  text_.clear();
  renderData_->Clear();
  giveBack(this);
}

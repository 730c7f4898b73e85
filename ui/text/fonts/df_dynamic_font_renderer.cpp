/*
 * Lays out text in font pixels and appends it as quads to the destination, with inline sprites
 * going to a separate buffer. Measure and Render share one path: request the characters at the
 * scaled size, tokenize and measure, then break into lines; Render goes on to draw and clip line
 * by line. The request comes first because token widths are read from the engine font's glyph
 * data. Tokens are dropped after each pass, but the lines stay until the next layout or Release,
 * so they can still be counted. The colour stack is shared by all these renderers, so one Render
 * must end before another starts.
 */
#include "ui/text/fonts/df_dynamic_font_renderer.h"


#include "engine/math/mathf.h"
#include "ui/controls/df_sprite.h"
#include "ui/core/df_queue.h"
#include "ui/core/render_options.h"
#include "ui/text/fonts/df_bitmapped_font_renderer.h"
#include "ui/text/fonts/df_text_layout.h"
#include "ui/text/markup/df_markup_tokenizer.h"

namespace {

using engine::Color32;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

using DynamicRenderer = dfDynamicFont::DynamicFontRenderer;

dfTextRenderer::Pool& RendererPool() {
  static auto* pool = new dfTextRenderer::Pool();
  return *pool;
}

std::vector<dfDynamicTextLine*>& LinePool() {
  static auto* pool = new std::vector<dfDynamicTextLine*>();
  return *pool;
}

std::vector<Color32>& ColorStack() {
  static auto* stack = new std::vector<Color32>();
  return *stack;
}

}  // namespace

dfDynamicTextLine* dfDynamicTextLine::Obtain(int start, int end) {
  auto& pool = LinePool();
  dfDynamicTextLine* line;
  if (pool.empty()) {
    line = new dfDynamicTextLine();
  } else {
    line = pool.back();
    pool.pop_back();
  }
  line->start = start;
  line->end = end;
  // The width is not set here; CalculateLinebreaks writes it for each line before it is read.
  line->lineHeight = 0.0f;
  return line;
}

void dfDynamicTextLine::Release() {
  start = end = 0;
  width = lineHeight = 0.0f;
  LinePool().push_back(this);
}

DynamicRenderer* DynamicRenderer::Obtain(dfDynamicFont* font) {
  return static_cast<DynamicRenderer*>(
      ObtainFrom(RendererPool(), font, []() -> dfTextRenderer* { return new DynamicRenderer(); }));
}

int DynamicRenderer::PoolCount() { return RendererPool().Count(); }

int DynamicRenderer::get_LineCount() const { return lines_ != nullptr ? lines_->Count() : 0; }

// The test stops a second release from pooling the renderer twice, which could hand it to two
// callers. The lists go back first, so a pooled renderer holds neither tokens nor lines.
void DynamicRenderer::Release() {
  if (!BeginRelease()) return;
  ReleaseTokens();
  ReleaseLines();
  ReturnTo(RendererPool());
}

// Rounds up to a whole size: font size 13 at scale 1.25 is 16.25, so 17. Requesting, measuring and
// drawing must all use this value, since glyphs are looked up by size.
int DynamicRenderer::ScaledSize() const {
  return Mathf::CeilToInt(get_TextScale() * static_cast<float>(font()->get_FontSize()));
}

void DynamicRenderer::ReleaseTokens() {
  if (tokens_ == nullptr) return;
  tokens_->Release();
  tokens_ = nullptr;
}

// The records go back before the list that holds them, because the list must not be read once
// released.
void DynamicRenderer::ReleaseLines() {
  if (lines_ == nullptr) return;
  for (dfDynamicTextLine* line : *lines_) line->Release();
  lines_->Release();
  lines_ = nullptr;
}

// Returns the previous tokens first, then measures the new ones, as line breaking and drawing both
// rely on the stored widths.
void DynamicRenderer::Tokenize(std::u16string_view text) {
  ReleaseTokens();
  tokens_ = get_ProcessMarkup() ? dfMarkupTokenizer::Tokenize(text) : dfPlainTextTokenizer::Tokenize(text);
  for (dfMarkupToken* token : *tokens_) MeasureToken(*token);
}

// Stores whole-pixel sizes in the token. A sprite tag is sized only with an atlas and exactly one
// attribute; other tags keep the size they came with.
void DynamicRenderer::MeasureToken(dfMarkupToken& token) {
  dfDynamicFont* f = font();
  engine::Font* engineFont = f->get_BaseFont();
  const int size = ScaledSize();
  const float spacing = get_TextScale() * static_cast<float>(get_CharacterSpacing());
  const dfMarkupTokenType type = token.get_TokenType();
  if (type == dfMarkupTokenType::Text || type == dfMarkupTokenType::Whitespace) {
    const bool text = type == dfMarkupTokenType::Text;
    float sum = 0.0f;
    const std::u16string_view chars = token.View();
    for (const char16_t c : chars) {
      // A character the engine font cannot provide counts nothing, as drawing does.
      if (!engineFont->GetCharacterInfo(c, info_, size)) info_ = engine::CharacterInfo();
      // A tab counts TabSize pixels, without text scale or spacing. In whitespace, characters
      // other than tab and space, such as a line feed, add nothing.
      if (c == u'\t') {
        sum += static_cast<float>(get_TabSize());
      } else if (c == u' ') {
        sum += info_.advance + spacing;
      } else if (text) {
        sum += info_.vert.x + info_.vert.width;
      }
    }
    // Spacing lies between characters: five characters at a scaled spacing of 2 add 8. RenderText
    // matches this by adding none before the first.
    if (text && chars.size() >= 2) sum += spacing * static_cast<float>(chars.size() - 1);
    token.set_Height(f->get_LineHeight());
    token.set_Width(Mathf::CeilToInt(sum));
    return;
  }
  if (type == dfMarkupTokenType::StartTag && SpriteAtlas_ != nullptr && token.get_AttributeCount() == 1 &&
      dfIsSpriteTag(token)) {
    const float h = get_TextScale() * static_cast<float>(f->get_Baseline());
    const dfAtlasItem* sprite = dfTagSprite(token, SpriteAtlas_);
    engine::Texture* texture = SpriteAtlas_->get_Texture();
    int width = 0;
    // Keeps the sprite's proportions at height h: a 64 x 32 pixel region with h = 16 becomes 32
    // wide. The height tests prevent a division by zero; a missing sprite keeps width 0.
    if (sprite != nullptr && texture != nullptr && sprite->region.height > 0.0f && texture->height() > 0) {
      width = Mathf::CeilToInt(h * (sprite->region.width * static_cast<float>(texture->width())) /
                               (sprite->region.height * static_cast<float>(texture->height())));
    }
    token.set_Height(Mathf::CeilToInt(h));
    token.set_Width(width);
  }
}

void DynamicRenderer::CalculateLinebreaks() {
  // The lines always follow the text being laid out now.
  ReleaseLines();
  lines_ = dfList<dfDynamicTextLine*>::Obtain();
  const float lineHeight = get_TextScale() * static_cast<float>(font()->get_Baseline());
  const float maxHeight = get_MaxSize().y;
  // The height test allows one line height beyond the limit. With lines of 20 and a limit of 50,
  // three lines (60 against 70) pass and four (80) do not, so a partly visible last line is kept
  // for ClipBottom to cut.
  dfBreakLines(
      *tokens_, get_WordWrap(), get_MaxSize().x, [](const dfMarkupToken& token) { return token.get_Width(); },
      [&](int lines) { return static_cast<float>(lines) * lineHeight > lineHeight + maxHeight; },
      [this](int start, int end) { lines_->Add(dfDynamicTextLine::Obtain(start, end)); }, dfIsSpriteTag);
  for (dfDynamicTextLine* line : *lines_) {
    line->lineHeight = lineHeight;
    int width = 0;
    for (int i = line->start; i <= line->end; ++i) width += (*tokens_)[i]->get_Width();
    line->width = static_cast<float>(width);
  }
}

// Gives the line's left indent in whole pixels. With 100 available and a width of 61, alignment 2
// gives 39, other non-zero values give 19.5 rounded up to 20, and 0 gives none. A line that is too
// wide starts at 0 rather than to the left of the origin.
int DynamicRenderer::LineAlignment(const dfDynamicTextLine& line) const {
  if (get_TextAlignment() == 0 || line.width < 1.0f) return 0;
  float d = get_MaxSize().x - line.width;
  if (get_TextAlignment() != 2) d *= 0.5f;
  return Mathf::CeilToInt(Mathf::Max(0.0f, d));
}

// Returns the widest line and the sum of the line heights, in font pixels without the pixel ratio.
engine::Vector2 DynamicRenderer::Measure(std::u16string_view text) {
  font()->RequestCharacters(text, ScaledSize(), engine::FontStyle::Normal);
  Tokenize(text);
  CalculateLinebreaks();
  float width = 0.0f;
  float height = 0.0f;
  for (const dfDynamicTextLine* line : *lines_) {
    width = Mathf::Max(width, line->width);
    height += line->lineHeight;
  }
  ReleaseTokens();
  return {width, height};
}

// Returns one entry per UTF-16 unit, multiplied by the pixel ratio and without character spacing.
// A character the font cannot provide keeps 0, so indices still match the text.
std::vector<float> DynamicRenderer::GetCharacterWidths(std::u16string_view text) {
  const int size = ScaledSize();
  font()->RequestCharacters(text, size, engine::FontStyle::Normal);
  engine::Font* engineFont = font()->get_BaseFont();
  std::vector<float> widths(text.size(), 0.0f);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (!engineFont->GetCharacterInfo(c, info_, size)) continue;
    const float w = c == u'\t' ? static_cast<float>(get_TabSize())
                    : c == u' ' ? info_.advance
                                : info_.vert.x + info_.vert.width;
    widths[i] = get_PixelRatio() * w;
  }
  return widths;
}

void DynamicRenderer::Render(std::u16string_view text, dfRenderData& destination) {
  std::vector<Color32>& stack = ColorStack();
  stack.clear();
  // White is the base entry that text outside colour tags uses; RenderLine never pops it, so the
  // stack is never empty.
  stack.push_back(Color32(255, 255, 255, 255));
  font()->RequestCharacters(text, ScaledSize(), engine::FontStyle::Normal);
  Tokenize(text);
  CalculateLinebreaks();

  destination.EnsureCapacity(destination.Vertices.Count() +
                             dfEstimateTextVertices(*tokens_, get_Shadow(), get_Outline()));

  const float ratio = get_PixelRatio();
  const Vector3 origin = get_Origin();
  // Moves the origin into font pixels and rounds it up to the pixel grid: 3.3 pixels become 4. The
  // clip limits use the unrounded origin, so the available area does not shift.
  const Vector3 p(static_cast<float>(Mathf::CeilToInt(origin.x / ratio)),
                  static_cast<float>(Mathf::CeilToInt(origin.y / ratio)),
                  static_cast<float>(Mathf::CeilToInt(origin.z / ratio)));
  const Vector2 maxSize = get_MaxSize();
  const float clipX = origin.x + maxSize.x * ratio;
  float y = p.y;
  int maxWidth = 0;
  int totalHeight = 0;
  for (const dfDynamicTextLine* line : *lines_) {
    // Marks where this line's vertices begin, so clipping leaves earlier lines and older buffer
    // content alone.
    const int first = destination.Vertices.Count();
    const int firstSprite = SpriteBuffer_ != nullptr ? SpriteBuffer_->Vertices.Count() : 0;
    RenderLine(*line, Vector3(p.x, y, p.z), destination);
    maxWidth = Mathf::Max(static_cast<int>(line->width), maxWidth);
    if (line->width > maxSize.x) {
      dfClipQuadsRight(destination, first, clipX);
      if (SpriteBuffer_ != nullptr) dfClipQuadsRight(*SpriteBuffer_, firstSprite, clipX);
    }
    // Y grows upward, so each following line lies lower. The bottom limit belongs to the whole
    // block and does not move with y.
    y -= line->lineHeight;
    ClipBottom(&destination, first);
    ClipBottom(SpriteBuffer_, firstSprite);
    totalHeight += Mathf::CeilToInt(line->lineHeight);
  }
  set_RenderedSize(Vector2(Mathf::Min(maxSize.x, static_cast<float>(maxWidth)),
                           Mathf::Min(maxSize.y, static_cast<float>(totalHeight))) *
                   get_TextScale());
  ReleaseTokens();
}

// The colour stack is not reset between lines, so a colour tag opened on one line still applies on
// the next.
void DynamicRenderer::RenderLine(const dfDynamicTextLine& line, Vector3 position, dfRenderData& destination) {
  std::vector<Color32>& stack = ColorStack();
  position.x += static_cast<float>(LineAlignment(line));
  for (int i = line.start; i <= line.end; ++i) {
    dfMarkupToken& token = *(*tokens_)[i];
    const dfMarkupTokenType type = token.get_TokenType();
    if (type == dfMarkupTokenType::EndTag && dfIsColorTag(token)) {
      // An end tag without a matching start tag is ignored, which keeps the base colour in place.
      if (stack.size() > 1) stack.pop_back();
    } else if (type == dfMarkupTokenType::StartTag && dfIsSpriteTag(token)) {
      if (SpriteAtlas_ != nullptr && SpriteBuffer_ != nullptr) RenderSprite(token, stack.back(), position);
    } else if (type == dfMarkupTokenType::StartTag && dfIsColorTag(token)) {
      stack.push_back(ApplyOpacity(dfParseTagColor(token, get_DefaultColor())));
    } else if (type == dfMarkupTokenType::Text) {
      RenderText(token, stack.back(), position, destination);
    }
    // Tokens that draw nothing, such as whitespace or a sprite without a buffer, still take up
    // their measured width.
    position.x += static_cast<float>(token.get_Width());
  }
}

// Works in font pixels and multiplies by the pixel ratio only when building corners. Characters
// the font cannot provide draw nothing, but the spacing before them still counts.
void DynamicRenderer::RenderText(dfMarkupToken& token, Color32 color, Vector3 position, dfRenderData& destination) {
  dfDynamicFont* f = font();
  engine::Font* engineFont = f->get_BaseFont();
  destination.Material = f->get_Material();
  const int s = ScaledSize();
  const int n = f->get_FontSize();
  const int l = f->get_LineHeight();
  const int b = f->get_Baseline();
  const float ratio = get_PixelRatio();
  const Color32 top = ApplyOpacity(Multiply(get_DefaultColor(), color));
  const Color32 bottom = get_BottomColor() ? ApplyOpacity(Multiply(*get_BottomColor(), color)) : top;
  const Color32 shadow = ApplyOpacity(get_ShadowColor());
  const Color32 outline = ApplyOpacity(get_OutlineColor());
  const float spacing = get_TextScale() * static_cast<float>(get_CharacterSpacing());
  float x = position.x;
  const float y = position.y;
  const std::u16string_view text = token.View();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0) x += spacing;
    if (!engineFont->GetCharacterInfo(text[i], info_, s)) continue;
    const engine::Rect& r = info_.vert;
    const float left = x + r.x;
    // Shifts the glyph from the line's top. With n = 16, l = 20 and b = 16, a size s of 16 shifts
    // it up by 4, while s = 24 gives -8 + 4 = -4, so larger text sits lower.
    const float upper = y + r.y + static_cast<float>(n - s + (l - b));
    const float right = left + r.width;
    const float lower = upper + r.height;
    const Vector3 corners[4] = {
        {left * ratio, upper * ratio, 0}, {right * ratio, upper * ratio, 0},
        {right * ratio, lower * ratio, 0}, {left * ratio, lower * ratio, 0}};
    const engine::Rect& t = info_.uv;
    const Vector2 plain[4] = {{t.x, t.yMax()}, {t.xMax(), t.yMax()}, {t.xMax(), t.y}, {t.x, t.y}};
    // For a glyph stored turned in the texture: its upper edge runs along the right side of the UV
    // rectangle, so the corners take their UVs in another order.
    const Vector2 flipped[4] = {{t.xMax(), t.y}, {t.xMax(), t.yMax()}, {t.x, t.yMax()}, {t.x, t.y}};
    const Vector2 (&uvs)[4] = info_.flipped ? flipped : plain;
    // Shadow and outline go in before the glyph itself, so that the glyph is drawn over them. With
    // both on, a character takes six quads: one shadow, four outline copies and the face.
    if (get_Shadow()) {
      dfAddTextQuad(destination, corners, {shadow, shadow, shadow, shadow}, uvs,
                    Vector3(get_ShadowOffset().x * ratio, get_ShadowOffset().y * ratio, 0.0f));
    }
    if (get_Outline()) {
      const float d = static_cast<float>(get_OutlineSize()) * ratio;
      for (const Vector2& o : dfOutlineOffsets) {
        dfAddTextQuad(destination, corners, {outline, outline, outline, outline}, uvs, Vector3(o.x * d, o.y * d, 0.0f));
      }
    }
    dfAddTextQuad(destination, corners, {top, top, bottom, bottom}, uvs, Vector3());
    // Advances by whole pixels: an offset of 1 and a width of 7.4 move x by 9.
    x += static_cast<float>(Mathf::CeilToInt(r.x + r.width));
  }
}

// RenderLine calls this only with both an atlas and a sprite buffer, which are used here without a
// test. The size is the one MeasureToken stored; size and position are in font pixels, and
// pixelsToUnits carries the ratio.
void DynamicRenderer::RenderSprite(dfMarkupToken& token, Color32 color, Vector3 position) {
  const dfAtlasItem* sprite = dfTagSprite(token, SpriteAtlas_);
  if (sprite == nullptr) return;
  RenderOptions options;
  options.atlas = SpriteAtlas_;
  options.spriteInfo = sprite;
  options.color = color;
  options.pixelsToUnits = get_PixelRatio();
  options.size = Vector2(static_cast<float>(token.get_Width()), static_cast<float>(token.get_Height()));
  options.flip = dfSpriteFlip::None;
  options.fillAmount = 1.0f;
  options.offset = position;
  dfSprite::renderSprite(*SpriteBuffer_, options);
}

// Accepts a null buffer, so Render can pass the sprite buffer without testing it. The limit is the
// unrounded origin less the available height in world units.
void DynamicRenderer::ClipBottom(dfRenderData* buffer, int startIndex) const {
  if (buffer != nullptr) dfClipQuadsBottom(*buffer, startIndex, get_Origin().y - get_MaxSize().y * get_PixelRatio());
}

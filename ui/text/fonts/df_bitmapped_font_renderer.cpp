/*
 * Turns a text into coloured, textured quads cut from a font's atlas image. The text is split into
 * tokens, which are measured in unscaled font units and grouped into lines; each line is then
 * drawn and clipped to the maximum size. Measure and Render share the tokens and lines, which are
 * kept until Release or a different text. Colour tags work through a stack shared by the
 * renderers, which Render resets at its start. Y grows upward, so lines step down by subtracting.
 */
#include "ui/text/fonts/df_bitmapped_font_renderer.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/math/mathf.h"
#include "ui/controls/df_sprite.h"
#include "ui/text/fonts/df_text_layout.h"
#include "ui/text/markup/df_markup_style.h"
#include "ui/text/markup/df_markup_tokenizer.h"

namespace {

using engine::Color32;
using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

using BitmapRenderer = dfFont::BitmappedFontRenderer;

dfTextRenderer::Pool& RendererPool() {
  static auto* pool = new dfTextRenderer::Pool();
  return *pool;
}

struct LinePool {
  std::vector<dfTextLine*> lines;
  int next = 0;
};
LinePool& Lines() {
  static auto* pool = new LinePool();
  return *pool;
}

// The back of the stack is the colour in force. Clearing it keeps its memory for the next text.
std::vector<Color32>& ColorStack() {
  static auto* stack = new std::vector<Color32>();
  return *stack;
}

}  // namespace

// The corners must come as upper left, upper right, lower right, lower left, because the clipping
// functions address them by that order. Indices are absolute, so the vertex count is read before
// the new vertices are added.
void dfAddTextQuad(dfRenderData& destination, const Vector3 (&corners)[4], const Color32 (&colors)[4],
                   const Vector2 (&uvs)[4], Vector3 offset) {
  // One range per list: a glyph is the inner loop of every text.
  const int first = destination.Vertices.Count();
  int triangles[6];
  for (int i = 0; i < 6; ++i) triangles[i] = first + dfSprite::kQuadTriangles[static_cast<std::size_t>(i)];
  const Vector3 moved[4] = {corners[0] + offset, corners[1] + offset, corners[2] + offset, corners[3] + offset};
  destination.Triangles.AddRangeArray(triangles);
  destination.Vertices.AddRangeArray(moved);
  destination.Colors.AddRangeArray(colors);
  destination.UV.AddRangeArray(uvs);
}

// startIndex must be the first vertex of a quad. Quads beyond the edge are flattened to no width
// and not removed, so the triangle indices stay valid.
void dfClipQuadsRight(dfRenderData& destination, int startIndex, float clipX) {
  auto& v = destination.Vertices;
  auto& uv = destination.UV;
  for (int i = startIndex; i + 3 < v.Count(); i += 4) {
    const Vector3 ul = v[i];
    const Vector3 ur = v[i + 1];
    if (ur.x <= clipX) continue;
    // f is the part of the width that stays. For a quad from 0 to 10 clipped at 4 it is 0.4, and
    // the right edge takes the u found 0.6 of the way back to the left one.
    const float f = (clipX - ul.x) / (ur.x - ul.x);
    for (int k = 0; k < 4; ++k) v[i + k].x = Mathf::Min(v[i + k].x, clipX);
    const float u = Mathf::Lerp(uv[i + 1].x, uv[i].x, 1.0f - f);
    uv[i + 1].x = u;
    uv[i + 2].x = u;
  }
}

bool dfIsColorTag(const dfMarkupToken& token) { return token.Matches(dfMarkupTokenizer::kColorTag); }
bool dfIsSpriteTag(const dfMarkupToken& token) { return token.Matches(dfMarkupTokenizer::kSpriteTag); }

// Failures differ: a tag without exactly one attribute gives white, and a seven-character # value
// with bad digits gives opaque black. Other forms go to the style parser together with the
// fallback.
engine::Color32 dfParseTagColor(dfMarkupToken& token, engine::Color32 fallback) {
  if (token.get_AttributeCount() != 1) return Color32(255, 255, 255, 255);
  const std::u16string_view value = token.GetAttribute(0)->Value->View();
  if (value.size() == 7 && value[0] == u'#') {
    std::u16string_view digits = value.substr(1);
    while (!digits.empty() && digits.front() == u' ') digits.remove_prefix(1);
    while (!digits.empty() && digits.back() == u' ') digits.remove_suffix(1);
    char narrow[6];
    bool ok = !digits.empty();
    for (std::size_t i = 0; ok && i < digits.size(); ++i) {
      const char16_t c = digits[i];
      ok = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
      narrow[i] = static_cast<char>(c);
    }
    std::uint32_t rgb = 0;
    if (ok) {
      const auto [end, error] = std::from_chars(narrow, narrow + digits.size(), rgb, 16);
      ok = error == std::errc() && end == narrow + digits.size();
    }
    if (!ok) return Color32(0, 0, 0, 255);
    // Each cast keeps the low byte after its shift: FF8000 gives 255, 128, 0.
    return Color32(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                   static_cast<std::uint8_t>(rgb), 255);
  }
  return Color32(dfMarkupStyle::ParseColor(value, fallback));
}

const dfAtlasItem* dfTagSprite(dfMarkupToken& token, dfAtlas* atlas) {
  // A sprite tag without a name is drawn as nothing rather than failing every frame.
  if (atlas == nullptr || token.get_AttributeCount() == 0) return nullptr;
  const std::u16string_view name = token.GetAttribute(0)->Value->View();
  // Atlas names are ASCII; anything else cannot name a sprite. No name is this long.
  char narrow[128];
  // A name of exactly 128 characters still fits, since the view carries its length and needs no
  // terminator.
  if (name.size() > sizeof(narrow)) return nullptr;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] > 0x7F) return nullptr;
    narrow[i] = static_cast<char>(name[i]);
  }
  return atlas->get_Item(std::string_view(narrow, name.size()));
}

// A pooled line comes back with old values, so its fields are set again here, except the width,
// which CalculateLinebreaks fills in.
dfTextLine* dfTextLine::Obtain(int start, int end) {
  LinePool& pool = Lines();
  if (pool.next >= static_cast<int>(pool.lines.size()) - 1) pool.lines.push_back(new dfTextLine());
  dfTextLine* line = pool.lines[static_cast<std::size_t>(pool.next++)];
  line->start = start;
  line->end = end;
  line->lineHeight = 0.0f;
  return line;
}

// Only the index goes back and the objects stay. Lines given out before will be handed out again,
// so a list of them must not be read afterwards.
void dfTextLine::ResetPool() { Lines().next = 0; }

BitmapRenderer* BitmapRenderer::Obtain(dfFont* font) {
  return static_cast<BitmapRenderer*>(
      ObtainFrom(RendererPool(), font, []() -> dfTextRenderer* { return new BitmapRenderer(); }));
}

int BitmapRenderer::PoolCount() { return RendererPool().Count(); }

int BitmapRenderer::get_LineCount() const { return lines_ != nullptr ? lines_->Count() : 0; }

// The pointers are nulled so that the next user of this pooled object starts without tokens or
// lines. ReturnTo comes last, because from then on the object may be handed out again.
void BitmapRenderer::Release() {
  if (!BeginRelease()) return;
  if (tokens_ != nullptr) {
    tokens_->Release();
    tokens_ = nullptr;
  }
  if (lines_ != nullptr) {
    lines_->Release();
    lines_ = nullptr;
  }
  dfTextLine::ResetPool();
  ReturnTo(RendererPool());
}

// Tokens are kept when the text is the same view, judged by address and length and not by content.
// An empty token list has no source to compare, so it is built anew.
void BitmapRenderer::Tokenize(std::u16string_view text) {
  if (tokens_ != nullptr) {
    if (tokens_->Count() > 0) {
      const std::u16string_view source = (*tokens_)[0]->get_Source();
      if (source.data() == text.data() && source.size() == text.size()) return;
    }
    tokens_->Release();
    tokens_ = nullptr;
    // Lines index the tokens: a new text needs new lines.
    if (lines_ != nullptr) {
      lines_->Release();
      lines_ = nullptr;
    }
  }
  tokens_ = get_ProcessMarkup() ? dfMarkupTokenizer::Tokenize(text) : dfPlainTextTokenizer::Tokenize(text);
  for (dfMarkupToken* token : *tokens_) MeasureToken(*token);
}

// Sizes are stored unscaled; the scale is applied when breaking and drawing. Tags other than
// sprite tags get width 0 and so take no room in a line.
void BitmapRenderer::MeasureToken(dfMarkupToken& token) {
  dfFont* f = font();
  token.set_Height(f->get_LineHeight());
  const dfMarkupTokenType type = token.get_TokenType();
  if (type == dfMarkupTokenType::Text || type == dfMarkupTokenType::Whitespace) {
    int width = 0;
    int previous = 0;
    const std::u16string_view text = token.View();
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c == u'\t') {
        width += get_TabSize();
      } else if (const dfFontGlyph* glyph = f->GetGlyph(c)) {
        // Kerning and spacing belong to the gap before a glyph, so the first has none: advances of
        // 10 and 12 with spacing 1 and no kerning make 23.
        if (i > 0) width += f->GetKerning(previous, c) + get_CharacterSpacing();
        width += glyph->xadvance;
      }
      previous = c;
    }
    token.set_Width(width);
    return;
  }
  if (type == dfMarkupTokenType::StartTag && dfIsSpriteTag(token)) {
    const dfAtlasItem* sprite = dfTagSprite(token, f->get_Atlas());
    engine::Texture* texture = f->get_Atlas() != nullptr ? f->get_Atlas()->get_Texture() : nullptr;
    int width = 0;
    if (sprite != nullptr && texture != nullptr && sprite->region.height > 0.0f && texture->height() > 0) {
      // The region is a fraction of the texture, so the texture's size is needed for the true
      // shape. A region of 0.25 by 0.125 in a 256 by 256 image is 64 by 32, aspect 2, and a line
      // height of 20 gives width 40.
      const float aspect = (sprite->region.width * static_cast<float>(texture->width())) /
                           (sprite->region.height * static_cast<float>(texture->height()));
      width = Mathf::CeilToInt(static_cast<float>(f->get_LineHeight()) * aspect);
    }
    token.set_Width(width);
    return;
  }
  token.set_Width(0);
}

// Needs the tokens, and does nothing while lines exist; Tokenize drops the lines when the text
// changes.
void BitmapRenderer::CalculateLinebreaks() {
  if (lines_ != nullptr) return;
  lines_ = dfList<dfTextLine*>::Obtain();
  const float scale = get_TextScale();
  const float lineHeight = static_cast<float>(font()->get_LineHeight());
  const float maxHeight = get_MaxSize().y;
  // Widths are scaled here to be comparable with the maximum size. The height test turns true once
  // the lines fill the height: with line height 20, scale 0.5 and a maximum of 25, two lines make
  // 20 and three make 30.
  dfBreakLines(
      *tokens_, get_WordWrap(), get_MaxSize().x,
      [scale](const dfMarkupToken& token) { return Mathf::CeilToInt(scale * static_cast<float>(token.get_Width())); },
      [&](int lines) { return static_cast<float>(lines) * scale * lineHeight >= maxHeight; },
      [this](int start, int end) { lines_->Add(dfTextLine::Obtain(start, end)); }, dfIsSpriteTag);
  for (dfTextLine* line : *lines_) {
    line->lineHeight = lineHeight;
    int width = 0;
    // The end token is included, and the sum stays unscaled, unlike the widths used for breaking.
    for (int i = line->start; i <= line->end; ++i) width += (*tokens_)[i]->get_Width();
    line->width = static_cast<float>(width);
  }
}

// The slack is worked out in font units, hence the division by the scale. A maximum of 200 at
// scale 0.5 is 400 units, so a line of 300 has 100 to spare: alignment 2 shifts it by 100, other
// non-zero values by 50. A line that is too wide is not shifted.
int BitmapRenderer::LineAlignment(const dfTextLine& line) const {
  if (get_TextAlignment() == 0 || line.width == 0.0f) return 0;
  float d = get_MaxSize().x / get_TextScale() - line.width;
  if (get_TextAlignment() != 2) d *= 0.5f;
  return Mathf::Max(0, Mathf::FloorToInt(d));
}

engine::Vector2 BitmapRenderer::Measure(std::u16string_view text) {
  Tokenize(text);
  CalculateLinebreaks();
  int width = 0;
  int height = 0;
  for (const dfTextLine* line : *lines_) {
    width = Mathf::Max(width, static_cast<int>(line->width));
    height += static_cast<int>(line->lineHeight);
  }
  return Vector2(static_cast<float>(width), static_cast<float>(height)) * get_TextScale();
}

// Gives one entry per UTF-16 unit, 0 for a lone character without a glyph. Spacing is added to the
// character before the gap: three advances of 10 with spacing 2 at scale 1 give 12, 12, 10.
// Kerning is not included.
std::vector<float> BitmapRenderer::GetCharacterWidths(std::u16string_view text) {
  std::vector<float> widths(text.size(), 0.0f);
  dfFont* f = font();
  const float scale = get_TextScale() * get_PixelRatio();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const dfFontGlyph* glyph = f->GetGlyph(text[i]);
    if (glyph == nullptr) continue;
    if (i > 0) widths[i - 1] += scale * static_cast<float>(get_CharacterSpacing());
    widths[i] = scale * static_cast<float>(glyph->xadvance);
  }
  return widths;
}

void BitmapRenderer::Render(std::u16string_view text, dfRenderData& destination) {
  std::vector<Color32>& stack = ColorStack();
  stack.clear();
  // White as the base leaves the default colour unchanged when multiplied, and gives back() a
  // value outside colour tags.
  stack.push_back(Color32(255, 255, 255, 255));
  Tokenize(text);
  CalculateLinebreaks();

  destination.EnsureCapacity(destination.Vertices.Count() +
                             dfEstimateTextVertices(*tokens_, get_Shadow(), get_Outline()));

  const float scale = get_TextScale() * get_PixelRatio();
  const float lineStep = scale * static_cast<float>(font()->get_LineHeight());
  const Vector2 maxSize = get_MaxSize();
  Vector3 position(get_Origin().x, get_Origin().y, 0.0f);
  int maxWidth = 0;
  int totalHeight = 0;
  for (const dfTextLine* line : *lines_) {
    // Marks where this line's quads begin, so clipping does not touch what the destination held
    // before.
    const int first = destination.Vertices.Count();
    RenderLine(*line, position, destination);
    maxWidth = Mathf::Max(static_cast<int>(line->width), maxWidth);
    if (line->width * get_TextScale() > maxSize.x) ClipRight(destination, first);
    totalHeight += static_cast<int>(line->lineHeight);
    // The total already includes this line. With line height 20, scale 1 and a maximum of 30, the
    // first line gives 20 and stays whole; the second gives 40 and is cut 30 below the origin.
    if (get_TextScale() * static_cast<float>(totalHeight) > maxSize.y) {
      dfClipQuadsBottom(destination, first, get_Origin().y - maxSize.y * get_PixelRatio());
    }
    position.y -= lineStep;
  }
  set_RenderedSize(Vector2(Mathf::Min(maxSize.x, static_cast<float>(maxWidth)),
                           Mathf::Min(maxSize.y, static_cast<float>(totalHeight))) *
                   get_TextScale());
}

// The position is a copy, so advances stay within the line. The colour stack is not reset, so an
// open colour tag carries on into the next line.
void BitmapRenderer::RenderLine(const dfTextLine& line, Vector3 position, dfRenderData& destination) {
  const float scale = get_TextScale() * get_PixelRatio();
  std::vector<Color32>& stack = ColorStack();
  position.x += scale * static_cast<float>(LineAlignment(line));
  for (int i = line.start; i <= line.end; ++i) {
    dfMarkupToken& token = *(*tokens_)[i];
    const dfMarkupTokenType type = token.get_TokenType();
    if (type == dfMarkupTokenType::EndTag && dfIsColorTag(token)) {
      // An unmatched end tag must not take the base colour, or back() would read an empty stack.
      if (stack.size() > 1) stack.pop_back();
    } else if (type == dfMarkupTokenType::StartTag && dfIsSpriteTag(token)) {
      RenderSprite(token, stack.back(), position, destination);
    } else if (type == dfMarkupTokenType::StartTag && dfIsColorTag(token)) {
      stack.push_back(ParseTagColor(token));
    } else if (type == dfMarkupTokenType::Text) {
      RenderText(token, stack.back(), position, destination);
    }
    // Whitespace draws nothing but still advances by its measured width.
    position.x += scale * static_cast<float>(token.get_Width());
  }
}

engine::Color32 BitmapRenderer::ParseTagColor(dfMarkupToken& token) const {
  return ApplyOpacity(dfParseTagColor(token, get_DefaultColor()));
}

// Here x moves only within this token; RenderLine places the next one by the measured width.
// Kerning shifts a glyph and those after it, so it is part of both the left edge and the advance.
void BitmapRenderer::RenderText(dfMarkupToken& token, Color32 color, Vector3 position, dfRenderData& destination) {
  dfFont* f = font();
  dfAtlas* atlas = f->get_Atlas();
  const dfAtlasItem* sprite = atlas != nullptr ? atlas->get_Item(f->get_Sprite()) : nullptr;
  engine::Texture* texture = atlas != nullptr ? atlas->get_Texture() : nullptr;
  // Without its image the font has nothing to draw.
  if (sprite == nullptr || texture == nullptr || texture->width() <= 0 || texture->height() <= 0) return;

  const float scale = get_TextScale() * get_PixelRatio();
  // The tag colour tints the default one, but the shadow and outline do not use it. Without a
  // bottom colour the glyph is one flat colour.
  const Color32 top = ApplyOpacity(Multiply(get_DefaultColor(), color));
  const Color32 bottom = get_BottomColor() ? ApplyOpacity(Multiply(*get_BottomColor(), color)) : top;
  const Color32 shadow = ApplyOpacity(get_ShadowColor());
  const Color32 outline = ApplyOpacity(get_OutlineColor());
  const engine::Rect region = sprite->region;
  const float iw = 1.0f / static_cast<float>(texture->width());
  const float ih = 1.0f / static_cast<float>(texture->height());
  const float dx = 0.125f * iw;
  const float dy = 0.125f * ih;
  float x = position.x;
  const float y = position.y;
  const std::u16string_view text = token.View();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == 0) continue;
    const dfFontGlyph* glyph = f->GetGlyph(c);
    if (glyph == nullptr) continue;
    const int previous = i > 0 ? text[i - 1] : 0;
    const int kerning = f->GetKerning(previous, c);
    const float left = x + scale * static_cast<float>(kerning + glyph->xoffset);
    // Y grows upward, so yoffset and height are subtracted: y 100, yoffset 3 and height 10 at
    // scale 1 give an upper edge of 97 and a lower one of 87.
    const float upper = y - scale * static_cast<float>(glyph->yoffset);
    const float right = left + scale * static_cast<float>(glyph->width);
    const float lower = upper - scale * static_cast<float>(glyph->height);
    const Vector3 corners[4] = {{left, upper, 0}, {right, upper, 0}, {right, lower, 0}, {left, lower, 0}};
    const float uLeft = region.x + static_cast<float>(glyph->x) * iw - dx;
    // A glyph's y counts down from the top of the image while v counts up. In a 256 high image
    // with region 0 to 1, glyph y 64 starts at v 0.75, less the small dy shift.
    const float vTop = region.yMax() - static_cast<float>(glyph->y) * ih - dy;
    const float uRight = uLeft + static_cast<float>(glyph->width) * iw - dx;
    const float vBottom = vTop - static_cast<float>(glyph->height) * ih + dy;
    const Vector2 uvs[4] = {{uLeft, vTop}, {uRight, vTop}, {uRight, vBottom}, {uLeft, vBottom}};
    // Shadow and outline quads are appended before the face, so that the face is drawn over them.
    if (get_Shadow()) {
      const Vector3 offset(get_ShadowOffset().x * scale, get_ShadowOffset().y * scale, 0.0f);
      dfAddTextQuad(destination, corners, {shadow, shadow, shadow, shadow}, uvs, offset);
    }
    if (get_Outline()) {
      for (const Vector2& o : dfOutlineOffsets) {
        const float d = static_cast<float>(get_OutlineSize()) * scale;
        dfAddTextQuad(destination, corners, {outline, outline, outline, outline}, uvs, Vector3(o.x * d, o.y * d, 0.0f));
      }
    }
    dfAddTextQuad(destination, corners, {top, top, bottom, bottom}, uvs, Vector3());
    x += scale * static_cast<float>(glyph->xadvance + kerning + get_CharacterSpacing());
  }
}

void BitmapRenderer::RenderSprite(dfMarkupToken& token, Color32 color, Vector3 position, dfRenderData& destination) {
  if (color.a < 2) return;
  const dfAtlasItem* sprite = dfTagSprite(token, font()->get_Atlas());
  if (sprite == nullptr) return;
  const float scale = get_TextScale() * get_PixelRatio();
  const float left = position.x;
  const float upper = position.y;
  // The size comes from MeasureToken, so the picture is as tall as the line and keeps its
  // proportions, up to rounding.
  const float right = left + scale * static_cast<float>(token.get_Width());
  const float lower = upper - scale * static_cast<float>(token.get_Height());
  const Vector3 corners[4] = {{left, upper, 0}, {right, upper, 0}, {right, lower, 0}, {left, lower, 0}};
  const Color32 c = ApplyOpacity(get_PreserveSymbolColors() ? color : get_DefaultColor());
  const engine::Rect r = sprite->region;
  const Vector2 uvs[4] = {{r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}, {r.x, r.y}};
  dfAddTextQuad(destination, corners, {c, c, c, c}, uvs, Vector3());
}

void BitmapRenderer::ClipRight(dfRenderData& destination, int startIndex) const {
  dfClipQuadsRight(destination, startIndex, get_Origin().x + get_MaxSize().x * get_PixelRatio());
}

// Uses the same corner order as dfClipQuadsRight and also flattens quads beyond the edge. Here t
// is the share of the height cut off: top 10, bottom 0 and an edge at 4 give 1 - 6 / 10 = 0.4, so
// the lower corners' uvs and colours move 0.4 of the way to the upper ones.
void dfClipQuadsBottom(dfRenderData& destination, int startIndex, float clipY) {
  auto& v = destination.Vertices;
  auto& uv = destination.UV;
  auto& colors = destination.Colors;
  for (int i = startIndex; i + 3 < v.Count(); i += 4) {
    const float top = v[i].y;
    const float bottom = v[i + 3].y;
    if (bottom > clipY) continue;
    // A flat quad has nothing to cut; its t would divide by zero.
    const float t = top != bottom ? 1.0f - std::fabs(top - clipY) / (top - bottom) : 0.0f;
    for (int k = 0; k < 4; ++k) v[i + k].y = Mathf::Max(v[i + k].y, clipY);
    // Whole UVs: a flipped glyph's lower corners differ from its upper ones in u as well.
    uv[i + 3] = Vector2::Lerp(uv[i + 3], uv[i], t);
    uv[i + 2] = Vector2::Lerp(uv[i + 2], uv[i + 1], t);
    // One blend of the left corners serves both lower corners, which fits quads whose left and
    // right colours match in each row, as RenderText makes them.
    const Color32 c = Color32(engine::Color::Lerp(colors[i + 3], colors[i], t));
    colors[i + 3] = c;
    colors[i + 2] = c;
  }
}

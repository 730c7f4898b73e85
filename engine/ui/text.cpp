/*
 * Breaks text into lines and draws it as one textured quad per glyph. The font measures in screen
 * pixels and layout works in canvas units, so UnitsPerPixel converts between them. Paint takes its
 * lines from Layout, which first asks the font for the glyphs, then places each line by the
 * alignment and walks a pen along it.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

Text::Text() { set_takesPointerHits(false); }

// A scale factor of 2 gives 0.5 units per pixel; no canvas, or a factor that is not positive,
// counts as 1.
float Text::UnitsPerPixel() const {
  const Canvas* canvas = rectTransform()->canvas();
  const float s = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  return s > 0.0f ? 1.0f / s : 1.0f;
}

// Font size 14 at scale 1.5 gives 21 pixels; the result is never below 1.
int Text::PixelSize() const {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) / UnitsPerPixel())));
}

// A character the font can't give has no width here, and Paint skips it without moving the pen, so
// measured and drawn widths agree.
float Text::Advance(char16_t c, int pixelSize) const {
  CharacterInfo info;
  if (!font_->GetCharacterInfo(c, info, pixelSize)) return 0.0f;
  return info.advance * UnitsPerPixel();
}

std::vector<Text::Line> Text::Layout() const {
  std::vector<Line> lines;
  if (!font_) return lines;
  const int size = PixelSize();
  font_->RequestCharactersInTexture(text_, size);
  const float limit = rectTransform()->rect().width;
  std::size_t start = 0;
  // The <= lets empty text, or text ending in a line break, still yield a last empty line: "a\n"
  // gives two lines.
  while (start <= text_.size()) {
    std::size_t end = text_.find(u'\n', start);
    if (end == std::u16string::npos) end = text_.size();
    const std::u16string paragraph = text_.substr(start, end - start);
    Line line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
      // The next word and the spaces before it.
      std::size_t wordEnd = i;
      while (wordEnd < paragraph.size() && paragraph[wordEnd] == u' ') ++wordEnd;
      while (wordEnd < paragraph.size() && paragraph[wordEnd] != u' ') ++wordEnd;
      float width = 0.0f;
      for (std::size_t k = i; k < wordEnd; ++k) width += Advance(paragraph[k], size);
      // A word that would pass the limit starts a new line, but not when the line is still empty,
      // so an over-long word pushes no blank line before it. With limit 50, a line of 30 and "
      // word" at 25 make 55: the line is closed and the space's 5 comes off, leaving 20.
      if (wrap_ && !line.characters.empty() && line.width + width > limit) {
        lines.push_back(line);
        line = {};
        // The spaces at a break go with it.
        while (i < wordEnd && paragraph[i] == u' ') width -= Advance(paragraph[i++], size);
      }
      line.characters.append(paragraph, i, wordEnd - i);
      line.width += width;
      i = wordEnd;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void Text::RequestGlyphs() const {
  if (font_) font_->RequestCharactersInTexture(text_, PixelSize());
}

void Text::Paint(CanvasPainter& painter) const {
  if (!font_ || text_.empty()) return;
  const std::vector<Line> lines = Layout();
  const int size = PixelSize();
  const float unit = UnitsPerPixel();
  const Rect r = rectTransform()->rect();
  const float lineHeight = static_cast<float>(font_->lineHeight(size)) * unit * lineSpacing_;
  const float ascent = static_cast<float>(font_->ascent(size)) * unit;
  const float total = lineHeight * static_cast<float>(lines.size());
  // MiddleRight is 5: 5 % 3 = 2 is the right column and 5 / 3 = 1 the middle row.
  const int column = static_cast<int>(alignment_) % 3;
  const int row = static_cast<int>(alignment_) / 3;
  float top = r.yMax();
  if (row == 1) top = r.yMax() - (r.height - total) / 2.0f;
  if (row == 2) top = r.yMin() + total;
  const Affine2D toScreen = rectTransform()->localToScreen();
  const Color colour = drawnColor();
  Texture2D* texture = font_->texture();
  // A glyph's top above its baseline, from the font's glyph rectangle.
  const float topShift = static_cast<float>(font_->lineHeight(size) - (size - font_->fontSize()));
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    float pen = r.xMin();
    if (column == 1) pen = r.xMin() + (r.width - line.width) / 2.0f;
    if (column == 2) pen = r.xMax() - line.width;
    const float baseline = top - static_cast<float>(n) * lineHeight - ascent;
    for (char16_t c : line.characters) {
      CharacterInfo info;
      if (!font_->GetCharacterInfo(c, info, size)) continue;
      const float glyphTop = (info.vert.y + topShift) * unit;
      const float glyphHeight = -info.vert.height * unit;
      const Rect quad{pen + info.vert.x * unit, baseline + glyphTop - glyphHeight, info.vert.width * unit, glyphHeight};
      // The font's texture is white with the coverage in alpha: the tint gives the colour.
      painter.FillRect(toScreen, quad, texture, info.uv, colour);
      pen += info.advance * unit;
    }
  }
}

}  // namespace engine::ui

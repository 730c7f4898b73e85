#pragma once
// A UI text: its text drawn with an engine font at a font size (canvas units), in the
// graphic's colour, aligned in the element's rectangle and wrapped at its width when
// wrapping is on (lines break at spaces; a word longer than the line stands alone).
// Glyphs are rasterised at the size they cover on the screen, so text stays sharp on a
// scaled canvas. Line breaks in the text always break. Text takes no pointer hits unless
// asked, as a label should not swallow a press meant for its button.
#include <string>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/ref.h"
#include "engine/render/font.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class TextAlignment {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

class Text : public Graphic {
 public:
  Text();
  Text(const Text&) = default;

  const std::u16string& text() const { return text_; }
  void set_text(std::u16string value) { text_ = std::move(value); }
  Font* font() const { return font_.get(); }
  void set_font(Font* value) { font_ = value; }
  int fontSize() const { return fontSize_; }
  void set_fontSize(int value) { fontSize_ = value < 1 ? 1 : value; }
  TextAlignment alignment() const { return alignment_; }
  void set_alignment(TextAlignment value) { alignment_ = value; }
  bool wrap() const { return wrap_; }
  void set_wrap(bool value) { wrap_ = value; }
  float lineSpacing() const { return lineSpacing_; }
  void set_lineSpacing(float value) { lineSpacing_ = value; }

  // One laid-out line: its characters and its width in canvas units.
  struct Line {
    std::u16string characters;
    float width = 0.0f;
  };
  // The lines the text breaks into in the current rectangle (no font: none).
  std::vector<Line> Layout() const;

  // Puts the glyphs the text needs at its current size into the font's texture.
  void RequestGlyphs() const;
  void Paint(CanvasPainter& painter) const override;

 private:
  // Glyph size in screen pixels, and the canvas units one pixel is.
  int PixelSize() const;
  float UnitsPerPixel() const;
  float Advance(char16_t c, int pixelSize) const;

  std::u16string text_;
  Ref<Font> font_;
  int fontSize_ = 14;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
  bool wrap_ = true;
  float lineSpacing_ = 1.0f;
};

}  // namespace engine::ui

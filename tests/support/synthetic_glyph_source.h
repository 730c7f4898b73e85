#pragma once
// A deterministic face for text tests: every character (the space included) is a solid
// 10 x 20 pixel block with advance 10, its top 16 pixels above the baseline, at every size
// (ascent 16, descent 4, so the line height is 20). Characters listed in `missing` are
// not in the face.
#include <string>

#include "engine/render/font.h"

namespace testfont {

class SyntheticGlyphSource final : public engine::GlyphSource {
 public:
  static constexpr int kWidth = 10;
  static constexpr int kHeight = 20;
  static constexpr int kAscent = 16;
  static constexpr int kDescent = 4;

  explicit SyntheticGlyphSource(std::u16string missing = {}) : missing_(std::move(missing)) {}

  bool RenderGlyph(char32_t character, int, engine::FontStyle, engine::GlyphImage& out) override {
    ++rendered;
    if (missing_.find(static_cast<char16_t>(character)) != std::u16string::npos) return false;
    out.width = kWidth;
    out.height = kHeight;
    out.left = 0;
    out.top = kAscent;
    out.advance = static_cast<float>(kWidth);
    out.coverage.assign(static_cast<std::size_t>(kWidth * kHeight), 255);
    return true;
  }
  float Ascent(int) override { return kAscent; }
  float Descent(int) override { return kDescent; }

  int rendered = 0;

 private:
  std::u16string missing_;
};

}  // namespace testfont

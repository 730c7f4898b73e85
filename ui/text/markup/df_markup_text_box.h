#pragma once
// A run of text measured and drawn with the style's dynamic font. Text boxes are pooled
// first in, first out: a layout makes one per word or blank, and the whole tree is
// released and rebuilt at every change of text.
#include <string>
#include <string_view>

#include "ui/text/markup/df_markup_box.h"

class dfMarkupTextBox final : public dfMarkupBox {
 public:
  // The two triangles over a quad's corners top-left, top-right, bottom-right, bottom-left.
  static constexpr int kQuadTriangles[6] = {0, 1, 2, 0, 2, 3};

  dfMarkupTextBox(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style);
  ~dfMarkupTextBox() override;

  // The oldest pooled box, re-initialised, or a new one. The caller owns it until Release.
  static dfMarkupTextBox* Obtain(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style);
  static int PoolCount();
  // Frees every pooled box (teardown and tests).
  static void ClearPool();

  const std::u16string& get_Text() const { return text_; }
  void set_Text(std::u16string value) { text_ = std::move(value); }
  bool get_IsWhitespace() const { return isWhitespace_; }
  // Stores the text and measures it in the style's font (no font: nothing measured).
  void SetText(std::u16string_view text);

  void Release() override;

 protected:
  dfRenderData* OnRebuildRenderData() override;

 private:
  std::u16string text_;
  bool isWhitespace_ = false;
  dfRenderData* renderData_;
};

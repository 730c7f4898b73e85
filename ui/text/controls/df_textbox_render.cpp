// dfTextbox: drawing, scrolling and the pointer-to-character mapping.
#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/transform.h"
#include "ui/core/df_atlas.h"
#include "ui/core/df_pivot_point.h"
#include "ui/text/controls/df_text_control_support.h"
#include "ui/text/controls/df_textbox.h"
#include "ui/text/fonts/df_font_base.h"
#include "ui/text/fonts/df_text_renderer.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Two triangles over a quad's corners in the order upper-left, upper-right, lower-right,
// lower-left.
constexpr int kQuadIndices[6] = {0, 1, 3, 3, 1, 2};

// Adds the widths from the first index up to but not including the second. It stops at the end of
// the list, so an upper index that is too large is harmless; the lower one must not be negative.
float SumWidths(const std::vector<float>& widths, int from, int to) {
  float sum = 0.0f;
  for (int i = from; i < to && i < static_cast<int>(widths.size()); ++i) sum += widths[static_cast<std::size_t>(i)];
  return sum;
}

}  // namespace

// Without an atlas, a font or visibility there is nothing to draw and the result is null. When
// dfBeginTwoBufferRender returns false, the existing buffer list is returned without being filled
// again.
dfList<dfRenderData*>* dfTextbox::RenderMultiple() {
  if (get_Atlas() == nullptr || get_Font() == nullptr || !get_IsVisibleSelf()) return nullptr;
  if (!dfBeginTwoBufferRender(*this, renderData_, textRenderData_, *renderDataBuffers_, get_Atlas()->get_Material())) {
    return renderDataBuffers_;
  }
  // The background goes in first, because the selection or cursor quad is appended to the same
  // buffer by renderText and has to lie over it.
  renderBackground();
  renderText();
  clearRenderDataDirty();
  updateCollider();
  return renderDataBuffers_;
}

// Measures the shown text, settles the scroll index and alignment offset, adds the selection or
// cursor, then draws the text from the scroll index on. The widths and the offset it stores are
// what the quads and GetCharIndexOfMouse work from, so they describe the latest layout.
void dfTextbox::renderText() {
  const float u = PixelsToUnits();
  const Vector2 size = get_Size();
  const Vector2 client(size.x - static_cast<float>(padding_.horizontal()),
                       size.y - static_cast<float>(padding_.vertical()));
  const Vector3 origin = dfPaddedOrigin(*this, padding_.left, padding_.top);
  const engine::Color32 color = get_IsEnabled() ? textColor_ : get_DisabledColor();
  dfFontBase* font = get_Font();

  const dfTextRenderer::Scoped renderer(font->ObtainRenderer());
  renderer->set_WordWrap(false);
  renderer->set_MaxSize(client);
  renderer->set_PixelRatio(u);
  renderer->set_TextScale(textScale_ * GetTextScaleMultiplier());
  renderer->set_Origin(origin);
  renderer->set_LabelFlag(false);
  // The renderer always aligns left; centring and right alignment are done below by moving its
  // origin.
  renderer->set_TextAlignment(0);
  renderer->set_ProcessMarkup(false);
  renderer->set_DefaultColor(color);
  renderer->set_BottomColor(color);
  renderer->set_DisabledLook(false);
  renderer->set_Opacity(CalculateOpacity());
  ApplyShadow(*renderer);

  const std::u16string shown = GetDisplayText();
  const int length = static_cast<int>(shown.size());
  cursorIndex_ = std::min(cursorIndex_, length);
  // Keeps the scroll index at or before the cursor and within the text, which the width sums and
  // the final substr depend on.
  scrollIndex_ = std::min({scrollIndex_, cursorIndex_, length});
  charWidths_ = renderer->GetCharacterWidths(shown);
  const float maxWidth = client.x * u;
  leftOffset_ = 0.0f;

  if (textAlign_ == 0) {
    float sum = SumWidths(charWidths_, scrollIndex_, cursorIndex_);
    // Drops characters from the left until the part before the cursor fits. With widths of 10, a
    // room of 35 and the cursor at 5, the sum falls from 50 to 40 to 30 and the scroll index goes
    // from 0 to 2.
    while (sum >= maxWidth && scrollIndex_ < cursorIndex_) {
      sum -= charWidths_[static_cast<std::size_t>(scrollIndex_)];
      ++scrollIndex_;
    }
  } else {
    // Centred and right-aligned text finds its scroll index afresh on each render by walking back
    // from the cursor. With widths of 10, a limit of 35, ten characters and the cursor at 8, the
    // sum reaches 40 after four steps and the index ends at 4. The outer bound of zero covers an
    // empty text.
    scrollIndex_ = std::max(0, std::min(cursorIndex_, length - 1));
    const float limit = maxWidth - 1.25f * static_cast<float>(font->get_FontSize()) * u;
    if (scrollIndex_ >= 1 && limit > 0.0f) {
      float sum = 0.0f;
      for (int i = scrollIndex_; sum < limit;) {
        scrollIndex_ = i - 1;
        if (scrollIndex_ < 1) break;
        sum += charWidths_[static_cast<std::size_t>(i)];
        i = i - 1;
      }
    }
    const float total = SumWidths(charWidths_, scrollIndex_, length);
    if (textAlign_ == 1) {
      // In a room of 100, a text of 60 moves by 20 when centred and by 40 when right-aligned. A
      // text wider than the room is not moved.
      leftOffset_ = std::max(0.0f, (maxWidth - total) * 0.5f);
    } else if (textAlign_ == 2) {
      leftOffset_ = std::max(0.0f, maxWidth - total);
    }
    Vector3 shifted = renderer->get_Origin();
    shifted.x += leftOffset_;
    renderer->set_Origin(shifted);
  }

  // A selection takes the place of the cursor; the two are not drawn together.
  if (selectionEnd_ != selectionStart_) {
    renderSelection();
  } else if (cursorShown_) {
    renderCursor();
  }
  renderer->Render(std::u16string_view(shown).substr(static_cast<std::size_t>(scrollIndex_)), *textRenderData_);
}

// Prefers the border of the background sprite, so that the highlight stays inside the frame, and
// falls back to the box's own padding.
const engine::RectOffset& dfTextbox::getSelectionPadding() {
  if (get_Atlas() != nullptr) {
    if (const dfAtlasItem* sprite = getBackgroundSprite()) return sprite->border;
  }
  return padding_;
}

void dfTextbox::addQuadIndices() {
  // The base is the vertex count before the quad is added, so this must be called ahead of adding
  // the four corners.
  const int base = renderData_->Vertices.Count();
  for (int index : kQuadIndices) renderData_->Triangles.Add(base + index);
}

void dfTextbox::renderSelection() {
  dfAtlas* atlas = get_Atlas();
  // The selection and the cursor share this sprite. Without one neither is drawn, though both
  // still work.
  if (selectionSprite_.empty() || atlas == nullptr) return;
  const dfAtlasItem* sprite = atlas->get_Item(selectionSprite_);
  if (sprite == nullptr) return;
  const float u = PixelsToUnits();
  const Vector2 size = get_Size();
  const float visibleWidth = u * (size.x - static_cast<float>(padding_.horizontal()));
  const int widthCount = static_cast<int>(charWidths_.size());

  int count = 0;
  // Counts the characters that begin within the visible width, including one cut off at the edge.
  // With widths of 10 and a visible width of 35 the count is 4.
  for (float sum = 0.0f; scrollIndex_ + count < widthCount && sum <= visibleWidth; ++count) {
    sum += charWidths_[static_cast<std::size_t>(scrollIndex_ + count)];
  }
  const int last = scrollIndex_ + count;
  if (last < selectionStart_ || selectionEnd_ < scrollIndex_) return;
  // Trims the selection to the visible characters. With a scroll index of 2, a last index of 6 and
  // a selection of 1 to 4, the quad covers 2 to 4.
  const int s = std::max(scrollIndex_, selectionStart_);
  if (last < s) return;
  const int e = std::min(selectionEnd_, last);
  if (scrollIndex_ >= e) return;

  float sum = 0.0f;
  float start = 0.0f;
  float total = 0.0f;
  bool stopped = false;
  // Takes the running width at both ends of the trimmed range. In the example above the start is 0
  // and the total 20.
  for (int j = scrollIndex_; j <= last; ++j) {
    if (j == s) start = sum;
    if (j == e) {
      stopped = true;
      break;
    }
    if (j < widthCount) sum += charWidths_[static_cast<std::size_t>(j)];
  }
  total = stopped ? sum : 0.0f;

  const engine::RectOffset& inset = getSelectionPadding();
  const float x0 = start + leftOffset_ + u * static_cast<float>(padding_.left);
  const float width = std::min(total - start, visibleWidth);
  const float top = -u * static_cast<float>(inset.top + 1);
  // Leaves one pixel more than the inset at top and bottom. With a height of 20 and insets of 2,
  // the quad runs from 3 to 17 pixels below the upper edge.
  const float bottom = top - u * size.y + u * static_cast<float>(inset.vertical() + 2);
  const Vector3 pivot = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), size) * u;
  addQuadIndices();
  renderData_->Vertices.Add(Vector3(x0, top, 0.0f) + pivot, Vector3(x0 + width, top, 0.0f) + pivot,
                            Vector3(x0 + width, bottom, 0.0f) + pivot);
  renderData_->Vertices.Add(Vector3(x0, bottom, 0.0f) + pivot);
  engine::Color32 color = selectionBackground_;
  color.a = static_cast<std::uint8_t>(static_cast<float>(color.a) * CalculateOpacity());
  renderData_->Colors.Add(color, color, color, color);
  const engine::Rect& r = sprite->region;
  // The size of one sprite pixel in the units of the region. Moving the corners in by that much
  // keeps the sprite's outermost pixels out of the highlight.
  const float du = r.width / sprite->sizeInPixels.x;
  const float dv = r.height / sprite->sizeInPixels.y;
  renderData_->UV.Add(Vector2(r.xMin() + du, r.yMax() - dv), Vector2(r.xMax() - du, r.yMax() - dv),
                      Vector2(r.xMax() - du, r.yMin() + dv));
  renderData_->UV.Add(Vector2(r.xMin() + du, r.yMin() + dv));
}

void dfTextbox::renderCursor() {
  dfAtlas* atlas = get_Atlas();
  if (selectionSprite_.empty() || atlas == nullptr) return;
  const dfAtlasItem* sprite = atlas->get_Item(selectionSprite_);
  if (sprite == nullptr) return;
  const float u = PixelsToUnits();
  const Vector2 size = get_Size();
  const float sum = SumWidths(charWidths_, scrollIndex_, cursorIndex_);
  // Rounds down to a whole pixel so that the thin cursor keeps its sharp edges: at 0.01 units a
  // pixel, 0.123 becomes 0.12.
  const float x0 = std::floor((sum + leftOffset_ + u * static_cast<float>(padding_.left)) / u) * u;
  const float top = -u * static_cast<float>(padding_.top);
  const float bottom = top - u * (size.y - static_cast<float>(padding_.vertical()));
  const float right = x0 + u * static_cast<float>(cursorWidth_);
  const Vector3 pivot = dfPivotPointExtensions::TransformToUpperLeft(get_Pivot(), size) * u;
  addQuadIndices();
  renderData_->Vertices.Add(Vector3(x0, top, 0.0f) + pivot, Vector3(right, top, 0.0f) + pivot,
                            Vector3(right, bottom, 0.0f) + pivot);
  renderData_->Vertices.Add(Vector3(x0, bottom, 0.0f) + pivot);
  const engine::Color32 color = ApplyOpacity(cursorColor_);
  renderData_->Colors.Add(color, color, color, color);
  const engine::Rect& r = sprite->region;
  renderData_->UV.Add(Vector2(r.xMin(), r.yMax()), Vector2(r.xMax(), r.yMax()), Vector2(r.xMax(), r.yMin()));
  renderData_->UV.Add(Vector2(r.xMin(), r.yMin()));
}

// Adds to the scroll index one for each character whose right edge lies left of the pointer. With
// a scroll index of 2, no offset, widths of 10 pixels and a pointer at 25, the edges at 10 and 20
// count and the result is 4. A pointer past the text gives the number of characters.
int dfTextbox::GetCharIndexOfMouse(const dfMouseEventArgs& args) {
  const float x = GetHitPositionFromArgs(args).x;
  const float u = PixelsToUnits();
  // Widths and offset are stored in units, while the hit position is compared in pixels, hence the
  // division.
  float c = leftOffset_ / u;
  int result = scrollIndex_;
  for (int i = scrollIndex_; i < static_cast<int>(charWidths_.size()); ++i) {
    c += charWidths_[static_cast<std::size_t>(i)] / u;
    if (c < x) ++result;
  }
  return result;
}

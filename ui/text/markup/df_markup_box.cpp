/*
 * Lays out a tree of boxes while children are being added. AddChild stacks block-level boxes
 * vertically and puts other boxes into the open line, itself a child that startLine appends to the
 * same container. The open line, its pen position and its wrapped flag are shared by these
 * methods; endCurrentLine aligns a line that has content and resets the three. An inline box is
 * placed from the size and margins it has when added, so those must be set first. FitToContents
 * and Render close a line that is still open.
 */
#include "ui/text/markup/df_markup_box.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/debug.h"
#include "engine/math/mathf.h"
#include "ui/core/df_exceptions.h"
#include "ui/text/markup/df_markup_text_box.h"

namespace {

// A box that is not a text box never counts as blank, whatever its size.
bool IsWhitespaceBox(const dfMarkupBox* box) {
  const auto* text = dynamic_cast<const dfMarkupTextBox*>(box);
  return text != nullptr && text->get_IsWhitespace();
}

}  // namespace

dfMarkupBox::dfMarkupBox(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style) {
  reset(element, display, style);
}

// Only the children are released here; a box being destroyed must not give itself to the pool as
// well.
dfMarkupBox::~dfMarkupBox() { releaseChildren(); }

dfMarkupBox* dfMarkupBox::Obtain(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style) {
  return obtainPooled<dfMarkupBox>(element, display, style);
}

int dfMarkupBox::PoolCount() { return dfMarkupPool<dfMarkupBox>::Get().Count(); }

void dfMarkupBox::ClearPool() { dfMarkupPool<dfMarkupBox>::Get().DeleteAll(); }

// Parent and Children are not touched: releaseBox has cleared both on a pooled box, and a new box
// starts without them.
void dfMarkupBox::reset(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style) {
  Element = element;
  Display = display;
  Style = style;
  Position = engine::Vector2();
  Size = engine::Vector2();
  Margins = dfMarkupBorders();
  Padding = dfMarkupBorders();
  EndsWithBreak = false;
  // Measured down from the box's top edge; doVerticalAlignment lines boxes up by it.
  Baseline = style.FontSize;
  currentLine_ = nullptr;
  currentLinePosition_ = 0;
  currentLineWrapped_ = false;
}

bool dfMarkupBox::IsBlockLevel(dfMarkupDisplayType d) {
  return d == dfMarkupDisplayType::Block || d == dfMarkupDisplayType::ListItem || d == dfMarkupDisplayType::Table ||
         d == dfMarkupDisplayType::TableRow;
}

// InlineBlock and TableCell hold lines of their own, yet AddChild still places them in their
// parent's line because they are not block level.
bool dfMarkupBox::IsContainingBlock(dfMarkupDisplayType d) {
  return IsBlockLevel(d) || d == dfMarkupDisplayType::InlineBlock || d == dfMarkupDisplayType::TableCell;
}

engine::Vector2 dfMarkupBox::GetOffset() const {
  engine::Vector2 offset;
  for (const dfMarkupBox* box = this; box != nullptr; box = box->Parent) offset += box->Position;
  return offset;
}

// Children are searched only when the point lies inside this box, so a part of a child that hangs
// outside is not found. Where two children share an edge, the earlier one in the list wins.
dfMarkupBox* dfMarkupBox::HitTest(engine::Vector2 point) {
  const engine::Vector2 o = GetOffset();
  const bool hit = o.x <= point.x && point.x <= o.x + static_cast<float>(get_Width()) && o.y <= point.y &&
                   point.y <= o.y + static_cast<float>(get_Height());
  if (!hit) return nullptr;
  for (dfMarkupBox* child : Children) {
    if (dfMarkupBox* found = child->HitTest(point)) return found;
  }
  return this;
}

// The search starts with the box itself, so a block container is its own containing block.
dfMarkupBox* dfMarkupBox::getContainingBlock() {
  for (dfMarkupBox* box = this; box != nullptr; box = box->Parent) {
    if (IsContainingBlock(box->Display)) return box;
  }
  return nullptr;
}

// Finds where the next child's top edge goes. A lowest child at y 10, 20 high, with a bottom
// margin of 8, puts a box with a top margin of 12 at 42, and one with a top margin of 5 at 38. The
// lowest child is picked with its bottom margin included.
int dfMarkupBox::getVerticalPosition(int topMargin) const {
  if (Children.empty()) return topMargin;
  // The running maximum is whole pixels, as the layout has always measured it.
  const dfMarkupBox* lowest = Children.front();
  int maximum = 0;
  for (const dfMarkupBox* child : Children) {
    const float bottom = child->Position.y + child->Size.y + static_cast<float>(child->Margins.bottom);
    if (bottom > static_cast<float>(maximum)) {
      maximum = static_cast<int>(bottom);
      lowest = child;
    }
  }
  // Adjacent vertical margins collapse to the larger one.
  return static_cast<int>(lowest->Position.y + lowest->Size.y +
                          static_cast<float>(std::max(lowest->Margins.bottom, topMargin)));
}

// Takes over the box. It may be released before the call returns (a blank at a line start, or no
// containing block), so a caller must not rely on the pointer afterwards.
void dfMarkupBox::AddChild(dfMarkupBox* box) {
  if (IsBlockLevel(box->Display)) {
    if (currentLine_ != nullptr) {
      // The line ends because a block follows, not because it is full, so justification must not
      // stretch it.
      currentLine_->EndsWithBreak = true;
      endCurrentLine(true);
    }
    dfMarkupBox* block = getContainingBlock();
    // A box without a size yet fills the containing block: a block 300 wide and side margins of 10
    // each give 280. Its height starts at one font size.
    if (box->Size.sqrMagnitude() <= std::numeric_limits<float>::denorm_min()) {
      const float width = block != nullptr ? block->Size.x : 0.0f;
      box->Size = engine::Vector2(width - static_cast<float>(box->Margins.right + box->Margins.left),
                                  static_cast<float>(Style.FontSize));
    }
    box->Position = engine::Vector2(static_cast<float>(box->Margins.left),
                                    static_cast<float>(getVerticalPosition(box->Margins.top)));
    // Only this path grows the container's own height; lines are counted later, by FitToContents.
    Size.y = std::max(Size.y, box->Position.y + box->Size.y);
    box->Parent = this;
    Children.push_back(box);
    return;
  }

  if (!((Style.NoWrap && currentLine_ != nullptr) ||
        (currentLine_ != nullptr && currentLine_->Size.x >= box->Size.x + static_cast<float>(currentLinePosition_)))) {
    // A line that already holds something and cannot take the box wraps here.
    const bool wraps = currentLine_ != nullptr && currentLinePosition_ != 0;
    endCurrentLine(false);
    const int y = getVerticalPosition(box->Margins.top);
    if (startLine(y, static_cast<float>(Style.get_LineHeight())) == nullptr) {
      // Nothing owns the box now: give it back like the rest of a released tree.
      box->Release();
      return;
    }
    // Set after startLine, which clears the flag.
    currentLineWrapped_ = wraps;
  }
  // White space never starts a line. Kept white space is written by the text, so it may
  // start a paragraph or a line after a break, but a wrap breaks at it: the next line
  // starts at the next word.
  if (currentLinePosition_ == 0 && (!box->Style.PreserveWhitespace || currentLineWrapped_) && IsWhitespaceBox(box)) {
    box->Release();
    return;
  }
  dfMarkupBox* line = currentLine_;
  // With the pen at 40, side margins of 5 and a width of 30, the box lands at x 45 and the pen
  // moves to 80. The pen is whole pixels, so any fraction is dropped.
  box->Position = engine::Vector2(static_cast<float>(currentLinePosition_ + box->Margins.left),
                                  static_cast<float>(box->Margins.top));
  box->Parent = line;
  line->Children.push_back(box);
  currentLinePosition_ = static_cast<int>(box->Position.x + box->Size.x + static_cast<float>(box->Margins.right));
  // The line starts at the containing block's width and the given height and only grows, for a
  // taller box or for text that runs past the edge without wrapping.
  line->Size = engine::Vector2(std::max(line->Size.x, box->Position.x + box->Size.x),
                               std::max(line->Size.y, box->Position.y + box->Size.y));
}

dfMarkupBox* dfMarkupBox::startLine(int y, float height) {
  dfMarkupBox* block = getContainingBlock();
  // On failure no line is open: AddChild then releases its box, and AddLineBreak has nothing to
  // undo.
  if (block == nullptr) {
    engine::Debug::LogError(kNoContainingBlock);
    return nullptr;
  }
  dfMarkupBox* line = Obtain(Element, dfMarkupDisplayType::Block, Style);
  line->Size = engine::Vector2(block->Size.x, height);
  line->Position = engine::Vector2(0.0f, static_cast<float>(y));
  line->Parent = this;
  // Children owns the line; currentLine_ only points at it while it is open.
  currentLine_ = line;
  currentLineWrapped_ = false;
  Children.push_back(line);
  return line;
}

void dfMarkupBox::AddLineBreak() {
  if (currentLine_ != nullptr) currentLine_->EndsWithBreak = true;
  // The line being closed stays in Children even when empty, so consecutive breaks add up. With a
  // font size of 16, a break below a line ending at 20 opens one at 20, and a second break opens
  // the next at 36.
  const int y = getVerticalPosition(0);
  endCurrentLine(false);
  // A break opens a line one font size high, not one line height.
  startLine(y, static_cast<float>(Style.FontSize));
  currentLinePosition_ = 0;
}

void dfMarkupBox::endCurrentLine(bool removeEmpty) {
  dfMarkupBox* line = currentLine_;
  if (line == nullptr) return;
  // A pen still at 0 is taken to mean that the line is empty, so there is nothing to align.
  if (currentLinePosition_ != 0) {
    line->doHorizontalAlignment();
    line->doVerticalAlignment();
  } else if (removeEmpty) {
    // The line must leave the list before its release, or the container would keep pointing at a
    // pooled box.
    Children.erase(std::find(Children.begin(), Children.end(), line));
    line->Release();
  }
  currentLine_ = nullptr;
  currentLinePosition_ = 0;
  currentLineWrapped_ = false;
}

void dfMarkupBox::doHorizontalAlignment() {
  const dfMarkupTextAlign align = Style.TextAlign;
  if (align == dfMarkupTextAlign::Left || Children.empty()) return;
  // Trailing blanks are left out so that the last visible box meets the edge. Index 0 is the
  // floor, even if that box is blank too.
  int last = static_cast<int>(Children.size()) - 1;
  while (last > 0 && IsWhitespaceBox(Children[static_cast<std::size_t>(last)])) --last;
  const float available = Size.x - static_cast<float>(Padding.left + Padding.right);
  switch (align) {
    // Packs the boxes leftwards from the right edge by their widths: in 200 pixels, widths of 50
    // and 30 go to x 120 and 170.
    case dfMarkupTextAlign::Right: {
      float x = available;
      for (int i = last; i >= 0; --i) {
        dfMarkupBox* child = Children[static_cast<std::size_t>(i)];
        child->Position.x = x - child->Size.x;
        x -= child->Size.x;
      }
      return;
    }
    case dfMarkupTextAlign::Center: {
      float total = 0.0f;
      for (int i = 0; i <= last; ++i) total += Children[static_cast<std::size_t>(i)]->Size.x;
      // Widths of 50 and 30 in 200 pixels leave 120 free, so each box moves right by 60.
      const float shift = (available - total) * 0.5f;
      for (int i = 0; i <= last; ++i) Children[static_cast<std::size_t>(i)]->Position.x += shift;
      return;
    }
    case dfMarkupTextAlign::Justify: {
      dfMarkupBox* lastBox = Children[static_cast<std::size_t>(last)];
      // A line ended by a break or a following block keeps its natural spacing, as does a line
      // with a single box.
      if (Children.size() <= 1 || EndsWithBreak || lastBox->EndsWithBreak) return;
      float right = 0.0f;
      for (int i = 0; i <= last; ++i) {
        const dfMarkupBox* child = Children[static_cast<std::size_t>(i)];
        right = std::max(right, child->Position.x + child->Size.x);
      }
      const float slack = available - right;
      // The slack is divided by the number of boxes, not gaps. Four boxes reaching 160 of 200 give
      // a step of 10, so the middle two move by 10 and 20.
      const float step = slack / static_cast<float>(Children.size());
      for (int i = 1; i <= last; ++i) Children[static_cast<std::size_t>(i)]->Position.x += step * static_cast<float>(i);
      // The step alone would leave the last box short of the edge (190 of 200 in that case), so it
      // is set flush directly.
      lastBox->Position.x = available - lastBox->Size.x;
      return;
    }
    default:
      throw NotImplementedException("Markup layout: text alignment " + std::to_string(static_cast<int>(align)) +
                                    " is not supported");
  }
}

// Baseline boxes move first, because their new positions help set the top and bottom that the
// other alignments use. Baselines of 16 and 24 on boxes at y 0 push the first box down to 8.
void dfMarkupBox::doVerticalAlignment() {
  if (Children.empty()) return;
  float baseline = std::numeric_limits<float>::lowest();
  for (const dfMarkupBox* child : Children) baseline = std::max(baseline, child->Position.y + static_cast<float>(child->Baseline));
  for (dfMarkupBox* child : Children) {
    if (child->Style.VerticalAlign == dfMarkupVerticalAlign::Baseline) {
      child->Position.y = baseline - static_cast<float>(child->Baseline);
    }
  }
  float top = std::numeric_limits<float>::max();
  float bottom = std::numeric_limits<float>::lowest();
  for (const dfMarkupBox* child : Children) {
    top = std::min(top, child->Position.y);
    bottom = std::max(bottom, child->Position.y + child->Size.y);
  }
  for (dfMarkupBox* child : Children) {
    switch (child->Style.VerticalAlign) {
      case dfMarkupVerticalAlign::Bottom:
        child->Position.y = bottom - child->Size.y;
        break;
      case dfMarkupVerticalAlign::Middle:
        // Middle centres in the line's own height, whereas Top and Bottom use the extent of the
        // boxes.
        child->Position.y = (Size.y - child->Size.y) * 0.5f;
        break;
      case dfMarkupVerticalAlign::Top:
        child->Position.y = top;
        break;
      case dfMarkupVerticalAlign::Baseline:
        break;
    }
  }
  // Moves the boxes together so that the highest sits at the line's top. The shift is whole
  // pixels, so a top at 8.5 ends at 0.5 and the relative offsets are kept.
  int highest = std::numeric_limits<int>::max();
  for (const dfMarkupBox* child : Children) highest = std::min(highest, static_cast<int>(child->Position.y));
  for (dfMarkupBox* child : Children) child->Position.y -= static_cast<float>(highest);
}

void dfMarkupBox::FitToContents(bool /*recursive*/) {
  // Without children the width is left as it was.
  if (Children.empty()) {
    Size.y = 0.0f;
    return;
  }
  endCurrentLine(false);
  engine::Vector2 extent;
  for (const dfMarkupBox* child : Children) {
    extent.x = std::max(extent.x, child->Position.x + child->Size.x);
    extent.y = std::max(extent.y, child->Position.y + child->Size.y);
  }
  // Lines start as wide as the containing block, so a container of lines does not shrink to the
  // width of its text.
  Size = extent;
}

dfRenderData* dfMarkupBox::Render() {
  endCurrentLine(false);
  return OnRebuildRenderData();
}

void dfMarkupBox::releaseChildren() {
  // The list keeps its storage for the box's next use.
  for (dfMarkupBox* child : Children) child->Release();
  Children.clear();
}

void dfMarkupBox::releaseBox() {
  releaseChildren();
  // The open line was among the children just released, so the pointer must not survive into the
  // box's next use.
  currentLine_ = nullptr;
  currentLinePosition_ = 0;
  currentLineWrapped_ = false;
  Parent = nullptr;
  Element = nullptr;
  Margins = dfMarkupBorders();
}

void dfMarkupBox::Release() {
  releaseBox();
  // The pool is chosen by the static type, here the plain box; a derived class has to give itself
  // back from its own Release.
  giveBack(this);
}

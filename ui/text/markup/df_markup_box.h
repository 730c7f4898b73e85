#pragma once
// dfMarkupBox: the layout tree of the rich text label. A container stacks block boxes with
// collapsing vertical margins and flows inline boxes into line boxes it makes itself,
// aligning each line horizontally and vertically when it closes. Leaf boxes (text, sprite,
// texture) draw into their own render data, in a y-up space whose origin is the box's
// top-left corner. Positions are pixels relative to the parent's top-left corner, y down.
//
// A box owns its children. Release gives the subtree back: every box returns to the pool
// of its class, since the whole tree is released and made again at every change of text.
#include <vector>

#include "engine/math/vector2.h"
#include "ui/core/df_markup_borders.h"
#include "ui/text/markup/df_markup_pool.h"
#include "ui/text/markup/df_markup_style.h"

class dfMarkupElement;
class dfRenderData;

// Numbered as the display values of CSS 2.1.
enum class dfMarkupDisplayType : int {
  Inline = 0,
  Block = 1,
  ListItem = 2,
  InlineBlock = 3,
  Table = 4,
  InlineTable = 5,
  TableRowGroup = 6,
  TableHeaderGroup = 7,
  TableFooterGroup = 8,
  TableRow = 9,
  TableColumnGroup = 10,
  TableColumn = 11,
  TableCell = 12,
  TableCaption = 13,
  None = 14,
};

class dfMarkupBox {
 public:
  // Logged when an inline box has no containing block to give its line a width.
  static constexpr const char* kNoContainingBlock = "Markup layout: an inline box has no containing block";

  dfMarkupBox(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style);
  dfMarkupBox(const dfMarkupBox&) = delete;
  dfMarkupBox& operator=(const dfMarkupBox&) = delete;
  virtual ~dfMarkupBox();

  // The oldest pooled plain box, re-initialised, or a new one. The caller owns it until
  // Release.
  static dfMarkupBox* Obtain(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style);
  static int PoolCount();
  static void ClearPool();

  static bool IsBlockLevel(dfMarkupDisplayType display);
  static bool IsContainingBlock(dfMarkupDisplayType display);

  dfMarkupBox* get_Parent() const { return Parent; }
  dfMarkupElement* get_Element() const { return Element; }
  const std::vector<dfMarkupBox*>& get_Children() const { return Children; }
  int get_Width() const { return static_cast<int>(Size.x); }
  void set_Width(int value) { Size.x = static_cast<float>(value); }
  int get_Height() const { return static_cast<int>(Size.y); }
  void set_Height(int value) { Size.y = static_cast<float>(value); }

  // Top-left corner in the root's coordinates.
  virtual engine::Vector2 GetOffset() const;
  // The deepest box under the point (root coordinates, edges included), or null.
  dfMarkupBox* HitTest(engine::Vector2 point);
  // Block-level boxes stack below the content; the others flow into lines.
  virtual void AddChild(dfMarkupBox* box);
  // Closes the open line and opens an empty one below it.
  void AddLineBreak();
  // Closes the open line, keeping it even when empty.
  void EndCurrentLine() { endCurrentLine(false); }
  // The size of the children's extent (margins and padding not added); no children: height 0.
  void FitToContents(bool recursive = false);
  // Closes the open line, then draws the box itself (not its children); null when a box
  // draws nothing.
  dfRenderData* Render();
  // Releases every child, forgets parent, element and margins, and gives the box back to
  // its pool.
  virtual void Release();

  dfMarkupBox* Parent = nullptr;
  dfMarkupElement* Element = nullptr;
  engine::Vector2 Position{};
  engine::Vector2 Size{};
  dfMarkupDisplayType Display = dfMarkupDisplayType::Inline;
  dfMarkupBorders Margins{};
  dfMarkupBorders Padding{};
  dfMarkupStyle Style{};
  bool EndsWithBreak = false;
  int Baseline = 0;
  std::vector<dfMarkupBox*> Children;

 protected:
  virtual dfRenderData* OnRebuildRenderData() { return nullptr; }
  void reset(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style);
  // What every class's Release does before the box goes back to its pool.
  void releaseBox();

  // The pool of box class T: its oldest box re-initialised, or a new one.
  template <class T>
  static T* obtainPooled(dfMarkupElement* element, dfMarkupDisplayType display, const dfMarkupStyle& style) {
    T* box = dfMarkupPool<T>::Get().Take();
    if (box == nullptr) return new T(element, display, style);
    box->reset(element, display, style);
    return box;
  }
  template <class T>
  static void giveBack(T* box) {
    dfMarkupPool<T>::Get().Give(box);
  }

 private:
  dfMarkupBox* getContainingBlock();
  int getVerticalPosition(int topMargin) const;
  void endCurrentLine(bool removeEmpty);
  void doHorizontalAlignment();
  void doVerticalAlignment();
  dfMarkupBox* startLine(int y, float height);
  void releaseChildren();

  dfMarkupBox* currentLine_ = nullptr;
  int currentLinePosition_ = 0;
  // The open line began where the line before it could not take the next box.
  bool currentLineWrapped_ = false;
};

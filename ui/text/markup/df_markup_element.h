#pragma once
// The element tree of the rich text label's markup: text runs (dfMarkupString) and tags
// (dfMarkupTag and the tag classes of df_markup_tags.h), made by dfMarkupParser. Each
// element lays itself out into the label's layout boxes (df_markup_box.h).
//
// Ownership: an element owns its children. Elements are given back with
// dfMarkupElement::ReleaseTree, which releases the children first: text elements and
// spans go back to their first-in first-out pools, every other element is deleted.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/text/markup/df_markup_style.h"

class dfMarkupBox;
class dfMarkupTagSpan;
class dfRichTextLabel;

class dfMarkupAttribute {
 public:
  dfMarkupAttribute(std::u16string_view name, std::u16string_view value) : Name(name), Value(value) {}
  // name="value", for logs.
  std::u16string ToString() const;

  std::u16string Name;
  std::u16string Value;
};

// A tag's attributes in source order. Cleared, it keeps its entries' storage, so a
// pooled tag takes the attributes of its next use without allocating.
class dfMarkupAttributeList {
 public:
  using const_iterator = std::vector<dfMarkupAttribute>::const_iterator;

  static constexpr std::size_t kTypicalCount = 4;

  void Add(std::u16string_view name, std::u16string_view value);
  // The last attribute added, for a caller that edits it in place.
  dfMarkupAttribute& back() { return items_[count_ - 1]; }
  void clear() { count_ = 0; }
  void swap(dfMarkupAttributeList& other) noexcept {
    items_.swap(other.items_);
    std::swap(count_, other.count_);
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const dfMarkupAttribute& operator[](std::size_t i) const { return items_[i]; }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.begin() + static_cast<std::ptrdiff_t>(count_); }

 private:
  std::vector<dfMarkupAttribute> items_;
  std::size_t count_ = 0;
};

class dfMarkupElement {
 public:
  dfMarkupElement() = default;
  dfMarkupElement(const dfMarkupElement&) = delete;
  dfMarkupElement& operator=(const dfMarkupElement&) = delete;
  // Deletes the children that are still attached (ReleaseTree detaches them first).
  virtual ~dfMarkupElement();

  // Makes this element the node's parent and appends it.
  void AddChildNode(dfMarkupElement* node);
  // A negative index adds nothing; an index past the end appends.
  void InsertChildNode(dfMarkupElement* node, int index);
  // Lays the element out into `container`; the style is a copy, so what a tag changes
  // reaches only its own subtree.
  void PerformLayout(dfMarkupBox* container, dfMarkupStyle style) { _PerformLayoutImpl(container, style); }
  // Forgets the parent and the child list (the children are not released).
  virtual void Release();
  // The debugging text of the element and its subtree.
  virtual std::u16string ToString() const = 0;
  // Releases the whole subtree below and including `element` (null: nothing).
  static void ReleaseTree(dfMarkupElement* element);

  dfMarkupElement* Parent = nullptr;
  std::vector<dfMarkupElement*> ChildNodes;

 protected:
  virtual void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) = 0;
  // Pooled elements are not deleted by ReleaseTree: their Release queues them.
  virtual bool IsPooled() const { return false; }
};

// A run of text.
class dfMarkupString final : public dfMarkupElement {
 public:
  // Written for a tab by the normalisation: the measured text never holds a tab.
  static constexpr std::u16string_view kTabReplacement = u"    ";
  // The text length an element makes room for when it is made.
  static constexpr std::size_t kTypicalWordLength = 16;

  // Entity-replaced, then normalised (line breaks to line feeds, tabs to kTabReplacement).
  explicit dfMarkupString(std::u16string_view text);

  // The oldest pooled element holding the entity-replaced (not normalised) text, or a
  // new one through the constructor.
  static dfMarkupString* Obtain(std::u16string_view text);
  static int PoolCount();
  static void ClearPool();

  // Its words, blanks and line breaks as children of a pooled span.
  dfMarkupTagSpan* SplitWords();

  const std::u16string& get_Text() const { return Text; }
  void set_Text(std::u16string_view value);
  // The constructor's text: `text` entity-replaced, then normalised, in the element's own
  // storage.
  void SetNormalisedText(std::u16string_view text);
  bool get_IsWhitespace() const { return IsWhitespace; }

  void Release() override;
  std::u16string ToString() const override { return Text; }

  std::u16string Text;
  bool IsWhitespace = false;

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
  bool IsPooled() const override { return true; }

 private:
  static void normalise(std::u16string& text);
};

// A tag; the generic form of one whose name has no tag class, and the base of the tag
// classes.
class dfMarkupTag : public dfMarkupElement {
 public:
  explicit dfMarkupTag(std::u16string name);
  // The refinement of a generic tag into a tag class: takes over the source's name, flags,
  // ID, attributes and children (the source is left without children and attributes and
  // is given back by the parser).
  explicit dfMarkupTag(dfMarkupTag& source);

  // A generic tag of that name from the pool, or a new one; it takes the next ID either
  // way. The parser makes one for every tag of a text, each time the text is laid out.
  static dfMarkupTag* Obtain(std::u16string_view name);
  static int PoolCount();
  static void ClearPool();

  virtual bool get_IsEndTag() const { return IsEndTag; }
  virtual void set_IsEndTag(bool value) { IsEndTag = value; }
  virtual bool get_IsClosedTag() const { return IsClosedTag; }
  virtual void set_IsClosedTag(bool value) { IsClosedTag = value; }
  virtual bool get_IsInline() const { return IsInline; }
  virtual void set_IsInline(bool value) { IsInline = value; }

  dfRichTextLabel* get_Owner() const { return Owner; }
  // On this tag and every tag below it.
  void set_Owner(dfRichTextLabel* label);

  // The first attribute, in attribute order, named exactly one of `names`.
  const dfMarkupAttribute* FindAttribute(std::initializer_list<std::u16string_view> names) const;
  // The common text-style attributes applied to a copy of `style`.
  dfMarkupStyle ApplyTextStyleAttributes(dfMarkupStyle style) const;

  std::u16string ToString() const override;
  // The element release, then the tag goes back to the generic pool.
  void Release() override;

  std::u16string TagName;
  bool IsEndTag = false;
  bool IsClosedTag = false;
  bool IsInline = false;
  dfMarkupAttributeList Attributes;
  dfRichTextLabel* Owner = nullptr;
  std::u16string ID;

 protected:
  // An end tag lays out nothing; any other generic tag lays its children out unchanged.
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
  // Each child in order into `container` with `style`.
  void layoutChildren(dfMarkupBox* container, const dfMarkupStyle& style);
  bool IsPooled() const override { return true; }
  // What the copy constructor takes from its source, for a pooled tag reused as a refinement.
  void takeOver(dfMarkupTag& source);
  // The element release, the attributes, the owner and the flags cleared: what every tag
  // class does before it goes back to its pool.
  void clearTag();

 private:
  void assignID(std::u16string_view name);
};

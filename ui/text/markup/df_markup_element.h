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
  void set_Text(std::u16string value);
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
  // is discarded by the parser).
  explicit dfMarkupTag(dfMarkupTag& source);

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

  std::u16string TagName;
  bool IsEndTag = false;
  bool IsClosedTag = false;
  bool IsInline = false;
  std::vector<dfMarkupAttribute> Attributes;
  dfRichTextLabel* Owner = nullptr;
  std::u16string ID;

 protected:
  // An end tag lays out nothing; any other generic tag lays its children out unchanged.
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
  // Each child in order into `container` with `style`.
  void layoutChildren(dfMarkupBox* container, const dfMarkupStyle& style);
};

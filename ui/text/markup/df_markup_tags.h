#pragma once
// The tag classes of the rich text label's markup. The parser replaces each generic tag
// whose name is registered here by an object of its class (copy constructor); each class
// changes its copy of the style, reads its attributes and asks for the layout boxes it
// needs. Names: a, b/strong, br, font, h1..h6, img, i/em, ul/ol, li, p, pre, span.
//
// Attribute names (case-sensitive; style declarations give lower-case keys):
//   font family "font" | "font-family"      font style "style" | "font-style"
//   font size "size" | "font-size"          colour "color"
//   text alignment "align" | "text-align"   vertical alignment "valign" | "vertical-align"
//   line height "line-height"               text decoration "text-decoration"
//   background "bgcolor" | "background-color"
//   font tag face "name" | "face"           margin "margin"   padding "padding"
//   link target "href"                      image "src", "width", "height"
#include <functional>
#include <string>
#include <string_view>

#include "ui/text/markup/df_markup_element.h"
#include "ui/text/markup/df_markup_pool.h"

// The pool of tag class T. A text's tree is released and parsed again at every layout, so
// its tags go round the pool instead of being made anew.
template <class T>
class dfPooledMarkupTag : public dfMarkupTag {
 public:
  // The oldest pooled tag of the class, bare (no children, no attributes), or a new one.
  static T* Obtain() {
    T* tag = dfMarkupPool<T>::Get().Take();
    return tag != nullptr ? tag : new T();
  }
  // The tag of the class that takes over a generic tag (as the copy constructor does).
  static T* Refine(dfMarkupTag& source) {
    T* tag = dfMarkupPool<T>::Get().Take();
    if (tag == nullptr) return new T(source);
    tag->takeOver(source);
    return tag;
  }
  static int PoolCount() { return dfMarkupPool<T>::Get().Count(); }
  static void ClearPool() { dfMarkupPool<T>::Get().DeleteAll(); }

  void Release() override {
    clearTag();
    dfMarkupPool<T>::Get().Give(static_cast<T*>(this));
  }

 protected:
  explicit dfPooledMarkupTag(std::u16string name) : dfMarkupTag(std::move(name)) {}
  explicit dfPooledMarkupTag(dfMarkupTag& source) : dfMarkupTag(source) {}
};

class dfMarkupTagAnchor final : public dfPooledMarkupTag<dfMarkupTagAnchor> {
 public:
  dfMarkupTagAnchor() : dfPooledMarkupTag(std::u16string(u"a")) {}
  explicit dfMarkupTagAnchor(dfMarkupTag& source) : dfPooledMarkupTag(source) {}
  // The link target, or empty.
  std::u16string get_HRef() const;

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagBold final : public dfPooledMarkupTag<dfMarkupTagBold> {
 public:
  dfMarkupTagBold() : dfPooledMarkupTag(std::u16string(u"b")) {}
  explicit dfMarkupTagBold(dfMarkupTag& source) : dfPooledMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagItalic final : public dfPooledMarkupTag<dfMarkupTagItalic> {
 public:
  dfMarkupTagItalic() : dfPooledMarkupTag(std::u16string(u"i")) {}
  explicit dfMarkupTagItalic(dfMarkupTag& source) : dfPooledMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagBr final : public dfPooledMarkupTag<dfMarkupTagBr> {
 public:
  dfMarkupTagBr() : dfPooledMarkupTag(std::u16string(u"br")) { set_IsClosedTag(true); }
  explicit dfMarkupTagBr(dfMarkupTag& source) : dfPooledMarkupTag(source) { set_IsClosedTag(true); }
  // Never holds content: it stays closed whatever its source or a release sets.
  void set_IsClosedTag(bool /*value*/) override { IsClosedTag = true; }

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagFont final : public dfPooledMarkupTag<dfMarkupTagFont> {
 public:
  dfMarkupTagFont() : dfPooledMarkupTag(std::u16string(u"font")) {}
  explicit dfMarkupTagFont(dfMarkupTag& source) : dfPooledMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagHeading final : public dfPooledMarkupTag<dfMarkupTagHeading> {
 public:
  dfMarkupTagHeading() : dfPooledMarkupTag(std::u16string(u"h1")) {}
  explicit dfMarkupTagHeading(dfMarkupTag& source) : dfPooledMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagImg final : public dfPooledMarkupTag<dfMarkupTagImg> {
 public:
  // Sources of web pictures: the markup shows none.
  static constexpr std::u16string_view kIgnoredSourcePrefix = u"http";
  static constexpr const char* kNoOwner = "Markup: an img tag has no label to lay it out: ";

  dfMarkupTagImg() : dfPooledMarkupTag(std::u16string(u"img")) { set_IsClosedTag(true); }
  explicit dfMarkupTagImg(dfMarkupTag& source) : dfPooledMarkupTag(source) { set_IsClosedTag(true); }
  // Never holds content: it stays closed whatever its source or a release sets.
  void set_IsClosedTag(bool /*value*/) override { IsClosedTag = true; }

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagList final : public dfPooledMarkupTag<dfMarkupTagList> {
 public:
  static constexpr std::u16string_view kBullet = u"\u2022";
  static constexpr std::u16string_view kNumberSuffix = u".";

  dfMarkupTagList() : dfPooledMarkupTag(std::u16string(u"ul")) {}
  explicit dfMarkupTagList(dfMarkupTag& source) : dfPooledMarkupTag(source) {}

  int get_BulletWidth() const { return bulletWidth_; }
  void set_BulletWidth(int value) { bulletWidth_ = value; }

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;

 private:
  int bulletWidth_ = 0;
};

class dfMarkupTagListItem final : public dfPooledMarkupTag<dfMarkupTagListItem> {
 public:
  dfMarkupTagListItem() : dfPooledMarkupTag(std::u16string(u"li")) {}
  explicit dfMarkupTagListItem(dfMarkupTag& source) : dfPooledMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagParagraph final : public dfPooledMarkupTag<dfMarkupTagParagraph> {
 public:
  dfMarkupTagParagraph() : dfPooledMarkupTag(std::u16string(u"p")) {}
  explicit dfMarkupTagParagraph(dfMarkupTag& source) : dfPooledMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagPre final : public dfPooledMarkupTag<dfMarkupTagPre> {
 public:
  dfMarkupTagPre() : dfPooledMarkupTag(std::u16string(u"pre")) {}
  explicit dfMarkupTagPre(dfMarkupTag& source) : dfPooledMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

// Every text run becomes a span of its words.
class dfMarkupTagSpan final : public dfPooledMarkupTag<dfMarkupTagSpan> {
 public:
  dfMarkupTagSpan() : dfPooledMarkupTag(std::u16string(u"span")) {}
  explicit dfMarkupTagSpan(dfMarkupTag& source) : dfPooledMarkupTag(source) {}

  // Obtain hands out spans without children or attributes (see dfPooledMarkupTag).

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;

 private:
  // Splits a text child wider than `width` in the label's font (forced wrap).
  void forceWrap(std::size_t index, int width);
};

// The registry of tag classes by registered (lower-case) name.
class dfMarkupTagRegistry {
 public:
  using Factory = dfMarkupTag* (*)(dfMarkupTag& source);
  // The class made for `name`, or null for a name without one.
  static Factory Find(std::u16string_view name);
};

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

class dfMarkupTagAnchor final : public dfMarkupTag {
 public:
  dfMarkupTagAnchor() : dfMarkupTag(std::u16string(u"a")) {}
  explicit dfMarkupTagAnchor(dfMarkupTag& source) : dfMarkupTag(source) {}
  // The link target, or empty.
  std::u16string get_HRef() const;

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagBold final : public dfMarkupTag {
 public:
  dfMarkupTagBold() : dfMarkupTag(std::u16string(u"b")) {}
  explicit dfMarkupTagBold(dfMarkupTag& source) : dfMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagItalic final : public dfMarkupTag {
 public:
  dfMarkupTagItalic() : dfMarkupTag(std::u16string(u"i")) {}
  explicit dfMarkupTagItalic(dfMarkupTag& source) : dfMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagBr final : public dfMarkupTag {
 public:
  dfMarkupTagBr() : dfMarkupTag(std::u16string(u"br")) { set_IsClosedTag(true); }
  explicit dfMarkupTagBr(dfMarkupTag& source) : dfMarkupTag(source) { set_IsClosedTag(true); }

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagFont final : public dfMarkupTag {
 public:
  dfMarkupTagFont() : dfMarkupTag(std::u16string(u"font")) {}
  explicit dfMarkupTagFont(dfMarkupTag& source) : dfMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagHeading final : public dfMarkupTag {
 public:
  dfMarkupTagHeading() : dfMarkupTag(std::u16string(u"h1")) {}
  explicit dfMarkupTagHeading(dfMarkupTag& source) : dfMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagImg final : public dfMarkupTag {
 public:
  // Sources of web pictures: the markup shows none.
  static constexpr std::u16string_view kIgnoredSourcePrefix = u"http";
  static constexpr const char* kNoOwner = "Markup: an img tag has no label to lay it out: ";

  dfMarkupTagImg() : dfMarkupTag(std::u16string(u"img")) { set_IsClosedTag(true); }
  explicit dfMarkupTagImg(dfMarkupTag& source) : dfMarkupTag(source) { set_IsClosedTag(true); }

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagList final : public dfMarkupTag {
 public:
  static constexpr std::u16string_view kBullet = u"\u2022";
  static constexpr std::u16string_view kNumberSuffix = u".";

  dfMarkupTagList() : dfMarkupTag(std::u16string(u"ul")) {}
  explicit dfMarkupTagList(dfMarkupTag& source) : dfMarkupTag(source) {}

  int get_BulletWidth() const { return bulletWidth_; }
  void set_BulletWidth(int value) { bulletWidth_ = value; }

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;

 private:
  int bulletWidth_ = 0;
};

class dfMarkupTagListItem final : public dfMarkupTag {
 public:
  dfMarkupTagListItem() : dfMarkupTag(std::u16string(u"li")) {}
  explicit dfMarkupTagListItem(dfMarkupTag& source) : dfMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagParagraph final : public dfMarkupTag {
 public:
  dfMarkupTagParagraph() : dfMarkupTag(std::u16string(u"p")) {}
  explicit dfMarkupTagParagraph(dfMarkupTag& source) : dfMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

class dfMarkupTagPre final : public dfMarkupTag {
 public:
  dfMarkupTagPre() : dfMarkupTag(std::u16string(u"pre")) {}
  explicit dfMarkupTagPre(dfMarkupTag& source) : dfMarkupTag(source) {}

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
};

// Every text run becomes a span of its words, so spans are pooled first in, first out.
class dfMarkupTagSpan final : public dfMarkupTag {
 public:
  dfMarkupTagSpan() : dfMarkupTag(std::u16string(u"span")) {}
  explicit dfMarkupTagSpan(dfMarkupTag& source) : dfMarkupTag(source) {}

  // The oldest pooled span, without children or attributes, or a new one.
  static dfMarkupTagSpan* Obtain();
  static int PoolCount();
  static void ClearPool();

  void Release() override;

 protected:
  void _PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) override;
  bool IsPooled() const override { return true; }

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

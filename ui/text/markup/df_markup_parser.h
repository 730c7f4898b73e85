#pragma once
// dfMarkupParser: turns the rich text label's markup into its element tree. Tags are
// found by the hand-written scanner (df_markup_scanner.h) before entities are replaced,
// so "&lt;b&gt;" shows as text. Any end tag closes the innermost open tag; tags still
// open at the end are closed there; a stray end tag at the top stays a generic tag that
// lays out nothing. Each text run becomes a span of its words.
//
// Outside text decides the tree's depth, and every walk of the tree (layout, release)
// goes down it: markup nested deeper than kMaxDepth open tags is refused as a parse
// failure.
#include <string>
#include <string_view>
#include <vector>

#include "ui/core/df_list.h"
#include "ui/text/markup/df_markup_element.h"

class dfMarkupElement;
class dfMarkupTag;
struct dfMarkupTagMatch;
class dfRichTextLabel;

class dfMarkupParser {
 public:
  static constexpr int kMaxDepth = 128;
  // The start of the text a failed parse shows in the label.
  static constexpr std::u16string_view kErrorPrefix = u"Markup error: ";

  // The top-level elements, owned by the caller (give them back with
  // dfMarkupElement::ReleaseTree and the list with Release). On a failure the label (when
  // there is one) shows the error text, the error is logged and the list is empty.
  static dfList<dfMarkupElement*>* Parse(dfRichTextLabel* owner, std::u16string_view source);

  // A piece of the source in order: a tag, or (no tag) the text run between tags.
  struct Piece {
    dfMarkupTag* tag = nullptr;
    std::u16string_view run;
  };

 private:
  dfList<dfMarkupElement*>* parse(std::u16string_view source);
  static dfMarkupTag* parseTag(const dfMarkupTagMatch& match, std::u16string_view source);
  // The tag class's object for a generic tag (which is deleted), or the tag itself.
  static dfMarkupElement* refine(dfMarkupTag* tag);

  dfRichTextLabel* owner = nullptr;
  // Kept between parses with their storage, so parsing a text again allocates nothing:
  // the pieces in source order, the open tags, a tag name and an attribute value being
  // read, the text element each run is split from.
  std::vector<Piece> queue_;
  std::vector<dfMarkupTag*> open_;
  std::u16string name_;
  std::u16string value_;
  dfMarkupString run_{u""};
};

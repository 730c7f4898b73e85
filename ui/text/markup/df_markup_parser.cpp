#include "ui/text/markup/df_markup_parser.h"

#include <stdexcept>
#include <vector>

#include "engine/debug.h"
#include "engine/text/char_class.h"
#include "engine/text/utf16.h"
#include "ui/text/controls/df_rich_text_label.h"
#include "ui/text/markup/df_markup_element.h"
#include "ui/text/markup/df_markup_entity.h"
#include "ui/text/markup/df_markup_scanner.h"
#include "ui/text/markup/df_markup_tags.h"

namespace {

dfMarkupParser& Shared() {
  static dfMarkupParser parser;
  return parser;
}

// Everything a parse made that is not in the result yet, given back when it fails. The
// queue and the stack are the shared parser's, kept with their storage between parses.
struct Pending {
  std::vector<dfMarkupParser::Piece>& queue;
  std::vector<dfMarkupTag*>& open;
  std::size_t next = 0;
  dfList<dfMarkupElement*>* result = nullptr;

  Pending(std::vector<dfMarkupParser::Piece>& q, std::vector<dfMarkupTag*>& o) : queue(q), open(o) {
    queue.clear();
    open.clear();
  }
  Pending(const Pending&) = delete;
  Pending& operator=(const Pending&) = delete;

  ~Pending() {
    for (std::size_t i = next; i < queue.size(); ++i) dfMarkupElement::ReleaseTree(queue[i].tag);
    for (dfMarkupTag* tag : open) dfMarkupElement::ReleaseTree(tag);
    if (result != nullptr) {
      for (dfMarkupElement* element : *result) dfMarkupElement::ReleaseTree(element);
      result->Release();
    }
    queue.clear();
    open.clear();
  }
};

// A value without the quotes around it: all of the kind it starts with.
std::u16string_view TrimQuotes(std::u16string_view value) {
  if (value.empty() || (value.front() != u'"' && value.front() != u'\'')) return value;
  const char16_t quote = value.front();
  const std::size_t begin = value.find_first_not_of(quote);
  if (begin == std::u16string_view::npos) return {};
  return value.substr(begin, value.find_last_not_of(quote) - begin + 1);
}

// Names are ASCII (the scanner's grammar), lowered where they stand.
void ToLowerInPlace(std::u16string& text) {
  for (char16_t& c : text) c = engine::ToLower(c);
}

}  // namespace

dfList<dfMarkupElement*>* dfMarkupParser::Parse(dfRichTextLabel* owner, std::u16string_view source) {
  dfMarkupParser& parser = Shared();
  parser.owner = owner;
  try {
    return parser.parse(source);
  } catch (const std::exception& error) {
    const std::u16string text = std::u16string(kErrorPrefix) + engine::ToUtf16(error.what());
    if (owner != nullptr) owner->set_Text(text);
    engine::Debug::LogError(text);
    return dfList<dfMarkupElement*>::Obtain();
  }
}

dfList<dfMarkupElement*>* dfMarkupParser::parse(std::u16string_view source) {
  Pending pending(queue_, open_);

  // Tags and the text between them, in source order.
  dfMarkupScanner scanner(source);
  dfMarkupTagMatch match;
  std::size_t textStart = 0;
  while (scanner.NextTag(match)) {
    if (match.start > textStart) {
      pending.queue.push_back({nullptr, source.substr(textStart, match.start - textStart)});
    }
    pending.queue.push_back({parseTag(match, source), {}});
    textStart = match.start + match.length;
  }
  if (textStart < source.size()) pending.queue.push_back({nullptr, source.substr(textStart)});

  // The tree, built with a stack of open tags instead of recursion.
  pending.result = dfList<dfMarkupElement*>::Obtain();
  const auto place = [&pending](dfMarkupElement* element) {
    if (pending.open.empty()) {
      pending.result->Add(element);
    } else {
      pending.open.back()->AddChildNode(element);
    }
  };
  const auto closeInnermost = [&pending, &place]() {
    dfMarkupTag* tag = pending.open.back();
    pending.open.pop_back();
    place(refine(tag));
  };
  while (pending.next < pending.queue.size()) {
    const Piece piece = pending.queue[pending.next];
    pending.queue[pending.next++].tag = nullptr;
    if (piece.tag == nullptr) {
      // One text element serves every run: it lives only until its words are split off.
      run_.SetNormalisedText(piece.run);
      place(run_.SplitWords());
      continue;
    }
    dfMarkupTag* tag = piece.tag;
    if (tag->get_IsEndTag()) {
      if (pending.open.empty()) {
        place(tag);
      } else {
        tag->Release();
        closeInnermost();
      }
    } else if (tag->get_IsClosedTag()) {
      place(refine(tag));
    } else {
      if (static_cast<int>(pending.open.size()) >= kMaxDepth) {
        tag->Release();
        throw std::length_error("the markup is nested deeper than " + std::to_string(kMaxDepth) + " tags");
      }
      pending.open.push_back(tag);
    }
  }
  while (!pending.open.empty()) closeInnermost();

  for (dfMarkupElement* element : *pending.result) {
    if (auto* tag = dynamic_cast<dfMarkupTag*>(element)) tag->set_Owner(owner);
  }
  dfList<dfMarkupElement*>* result = pending.result;
  pending.result = nullptr;
  return result;
}

dfMarkupTag* dfMarkupParser::parseTag(const dfMarkupTagMatch& match, std::u16string_view source) {
  dfMarkupParser& parser = Shared();
  // Lowered before the tag takes it, so the ID is made from the stored name.
  parser.name_.assign(match.name);
  ToLowerInPlace(parser.name_);
  dfMarkupTag* tag = dfMarkupTag::Obtain(parser.name_);
  if (match.isEndTag) {
    tag->set_IsEndTag(true);
    return tag;
  }
  std::u16string& value = parser.value_;
  std::size_t position = 0;
  dfMarkupScannedPair pair;
  while (dfMarkupScanner::NextAttribute(match.attributes, position, pair)) {
    dfMarkupEntity::Replace(pair.value, value);
    const std::u16string_view trimmed = TrimQuotes(value);
    if (trimmed.empty()) continue;
    if (pair.key != u"style") {
      tag->Attributes.Add(pair.key, trimmed);
      continue;
    }
    std::size_t at = 0;
    dfMarkupScannedPair declaration;
    while (dfMarkupScanner::NextStyleDeclaration(trimmed, at, declaration)) {
      tag->Attributes.Add(declaration.key, declaration.value);
      ToLowerInPlace(tag->Attributes.back().Name);
    }
  }
  const std::u16string_view whole = source.substr(match.start, match.length);
  tag->set_IsClosedTag(whole.ends_with(u"/>") || tag->TagName == u"br" || tag->TagName == u"img");
  return tag;
}

dfMarkupElement* dfMarkupParser::refine(dfMarkupTag* tag) {
  if (tag->get_IsEndTag()) return tag;
  const dfMarkupTagRegistry::Factory make = dfMarkupTagRegistry::Find(tag->TagName);
  if (make == nullptr) return tag;
  dfMarkupTag* refined;
  try {
    refined = make(*tag);
  } catch (...) {
    dfMarkupElement::ReleaseTree(tag);
    throw;
  }
  // Left without children and attributes: back to the generic pool.
  tag->Release();
  return refined;
}

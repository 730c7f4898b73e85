#include "ui/text/markup/df_markup_parser.h"

#include <stdexcept>
#include <vector>

#include "engine/debug.h"
#include "engine/text/text_util.h"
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

// Everything a parse made that is not in the result yet, given back when it fails.
struct Pending {
  std::vector<dfMarkupElement*> queue;
  std::size_t next = 0;
  std::vector<dfMarkupTag*> open;
  dfList<dfMarkupElement*>* result = nullptr;

  ~Pending() {
    for (std::size_t i = next; i < queue.size(); ++i) dfMarkupElement::ReleaseTree(queue[i]);
    for (dfMarkupTag* tag : open) dfMarkupElement::ReleaseTree(tag);
    if (result != nullptr) {
      for (dfMarkupElement* element : *result) dfMarkupElement::ReleaseTree(element);
      result->Release();
    }
  }
};

void TrimAll(std::u16string& value, char16_t quote) {
  const std::size_t begin = value.find_first_not_of(quote);
  if (begin == std::u16string::npos) {
    value.clear();
    return;
  }
  value = value.substr(begin, value.find_last_not_of(quote) - begin + 1);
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
  Pending pending;

  // Tags and the text between them, in source order.
  dfMarkupScanner scanner(source);
  dfMarkupTagMatch match;
  std::size_t textStart = 0;
  while (scanner.NextTag(match)) {
    if (match.start > textStart) {
      pending.queue.push_back(new dfMarkupString(source.substr(textStart, match.start - textStart)));
    }
    pending.queue.push_back(parseTag(match, source));
    textStart = match.start + match.length;
  }
  if (textStart < source.size()) pending.queue.push_back(new dfMarkupString(source.substr(textStart)));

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
    dfMarkupElement* element = pending.queue[pending.next];
    pending.queue[pending.next++] = nullptr;
    if (auto* text = dynamic_cast<dfMarkupString*>(element)) {
      dfMarkupTagSpan* words = text->SplitWords();
      delete text;
      place(words);
      continue;
    }
    auto* tag = static_cast<dfMarkupTag*>(element);
    if (tag->get_IsEndTag()) {
      if (pending.open.empty()) {
        place(tag);
      } else {
        delete tag;
        closeInnermost();
      }
    } else if (tag->get_IsClosedTag()) {
      place(refine(tag));
    } else {
      if (static_cast<int>(pending.open.size()) >= kMaxDepth) {
        delete tag;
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
  auto* tag = new dfMarkupTag(engine::ToLowerInvariant(match.name));
  if (match.isEndTag) {
    tag->set_IsEndTag(true);
    return tag;
  }
  std::size_t position = 0;
  dfMarkupScannedPair pair;
  while (dfMarkupScanner::NextAttribute(match.attributes, position, pair)) {
    std::u16string value = dfMarkupEntity::Replace(pair.value);
    if (!value.empty() && value.front() == u'"') {
      TrimAll(value, u'"');
    } else if (!value.empty() && value.front() == u'\'') {
      TrimAll(value, u'\'');
    }
    if (value.empty()) continue;
    if (pair.key != u"style") {
      tag->Attributes.emplace_back(pair.key, value);
      continue;
    }
    std::size_t at = 0;
    dfMarkupScannedPair declaration;
    while (dfMarkupScanner::NextStyleDeclaration(value, at, declaration)) {
      tag->Attributes.emplace_back(engine::ToLowerInvariant(declaration.key), declaration.value);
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
    delete tag;
    throw;
  }
  delete tag;
  return refined;
}

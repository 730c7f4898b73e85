/*
 * Builds, lays out and gives back the tree of markup elements. Layout runs depth first: a generic
 * tag hands its style and container to its children, and a text element turns itself into one text
 * box in that container. Text elements and generic tags come from pools through Obtain, and whole
 * trees go back through ReleaseTree, because an element's own Release only forgets its children.
 * The text builder, the owner stack and the ID counter are static and unguarded, so parsing and
 * layout must stay on one thread.
 */
#include "ui/text/markup/df_markup_element.h"

#include <charconv>

#include "engine/text/utf16.h"
#include "ui/text/fonts/df_dynamic_font.h"
#include "ui/text/markup/df_markup_box.h"
#include "ui/text/markup/df_markup_entity.h"
#include "ui/text/markup/df_markup_pool.h"
#include "ui/text/markup/df_markup_scanner.h"
#include "ui/text/markup/df_markup_tags.h"
#include "ui/text/markup/df_markup_text_box.h"

// [attribute] ----------------------------------------------------------------------------

std::u16string dfMarkupAttribute::ToString() const {
  std::u16string text = Name;
  text += u"=\"";
  text += Value;
  text += u'"';
  return text;
}

void dfMarkupAttributeList::Add(std::u16string_view name, std::u16string_view value) {
  // Entries beyond count_ are leftovers whose strings still own storage. After three attributes
  // and a clear, the next two Adds overwrite entries 0 and 1, and end() hides the third.
  if (count_ < items_.size()) {
    items_[count_].Name.assign(name);
    items_[count_].Value.assign(value);
  } else {
    // Room for what most tags carry at the first growth, so a pooled tag soon has enough.
    if (items_.capacity() == 0) items_.reserve(kTypicalCount);
    items_.emplace_back(name, value);
  }
  ++count_;
}

// [element] ------------------------------------------------------------------------------

dfMarkupElement::~dfMarkupElement() {
  // Goes through ReleaseTree rather than delete, so pooled children return to their pools.
  for (dfMarkupElement* child : ChildNodes) ReleaseTree(child);
}

// The node must not still be in another element's list: only its Parent is changed here, and two
// lists would both release it.
void dfMarkupElement::AddChildNode(dfMarkupElement* node) {
  node->Parent = this;
  ChildNodes.push_back(node);
}

void dfMarkupElement::InsertChildNode(dfMarkupElement* node, int index) {
  // The node is not taken in this case: its Parent is unchanged and the caller still owns it.
  if (index < 0) return;
  node->Parent = this;
  if (static_cast<std::size_t>(index) < ChildNodes.size()) {
    ChildNodes.insert(ChildNodes.begin() + index, node);
  } else {
    ChildNodes.push_back(node);
  }
}

void dfMarkupElement::Release() {
  Parent = nullptr;
  ChildNodes.clear();
}

void dfMarkupElement::ReleaseTree(dfMarkupElement* element) {
  if (element == nullptr) return;
  // The child list is emptied by the element's release, keeping its storage for the
  // element's next use.
  for (dfMarkupElement* child : element->ChildNodes) ReleaseTree(child);
  // Asked before Release, because a pooled element belongs to its pool afterwards and must not be
  // used again.
  const bool pooled = element->IsPooled();
  element->Release();
  if (!pooled) delete element;
}

// [text element] -------------------------------------------------------------------------

namespace {

dfMarkupPool<dfMarkupString>& StringPool() { return dfMarkupPool<dfMarkupString>::Get(); }

}  // namespace

dfMarkupString::dfMarkupString(std::u16string_view text) {
  // Room for most words at once: pooled elements take words of every length in turn.
  Text.reserve(kTypicalWordLength);
  SetNormalisedText(text);
}

void dfMarkupString::normalise(std::u16string& text) {
  // Carriage return and line feed, then a lone carriage return, become a line feed; a
  // tab becomes kTabReplacement. One pass through a shared builder.
  if (text.find_first_of(u"\r\t") == std::u16string::npos) return;
  static std::u16string& result = *new std::u16string();
  result.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r') {
      result.push_back(u'\n');
      // Skips the second half of a pair, so a carriage return with its line feed gives one line
      // feed, while two carriage returns give two.
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c == u'\t') {
      result.append(kTabReplacement);
    } else {
      result.push_back(c);
    }
  }
  // Copied rather than swapped, so the element and the shared builder each keep their own storage.
  text.assign(result);
}

dfMarkupString* dfMarkupString::Obtain(std::u16string_view text) {
  dfMarkupString* element = StringPool().Take();
  if (element == nullptr) return new dfMarkupString(text);
  dfMarkupEntity::Replace(text, element->Text);
  element->IsWhitespace = dfMarkupScanner::IsWhitespace(element->Text);
  return element;
}

void dfMarkupString::SetNormalisedText(std::u16string_view text) {
  dfMarkupEntity::Replace(text, Text);
  normalise(Text);
  // Computed last, since both steps above can change the characters it looks at.
  IsWhitespace = dfMarkupScanner::IsWhitespace(Text);
}

int dfMarkupString::PoolCount() { return StringPool().Count(); }

void dfMarkupString::ClearPool() { StringPool().DeleteAll(); }

// Stores the value as given, without replacing entities, tabs or carriage returns. Going through
// this setter keeps the whitespace flag in step with the text.
void dfMarkupString::set_Text(std::u16string_view value) {
  Text.assign(value);
  IsWhitespace = dfMarkupScanner::IsWhitespace(Text);
}

void dfMarkupString::Release() {
  dfMarkupElement::Release();
  StringPool().Give(this);
}

// Cuts the text into alternating words and blank runs, with each line feed as a child of its own.
// "Hi  you", a line feed and "all" give five children: "Hi", two spaces, "you", the line feed and
// "all". Each pass consumes at least one character, so the loop ends; empty text gives an empty
// span. The caller owns the span.
dfMarkupTagSpan* dfMarkupString::SplitWords() {
  dfMarkupTagSpan* span = dfMarkupTagSpan::Obtain();
  const std::u16string_view text = Text;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    std::size_t start = i;
    while (i < n && !dfMarkupScanner::IsWhitespaceChar(text[i])) ++i;
    if (i > start) span->AddChildNode(Obtain(text.substr(start, i - start)));
    start = i;
    while (i < n && text[i] != u'\n' && dfMarkupScanner::IsWhitespaceChar(text[i])) ++i;
    if (i > start) span->AddChildNode(Obtain(text.substr(start, i - start)));
    if (i < n && text[i] == u'\n') {
      span->AddChildNode(Obtain(u"\n"));
      ++i;
    }
  }
  return span;
}

void dfMarkupString::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  if (style.Font == nullptr) return;
  dfMarkupTextBox* box = dfMarkupTextBox::Obtain(this, dfMarkupDisplayType::Inline, style);
  // A run of blanks, line feeds included, shrinks to one space unless the style preserves white
  // space. The text is set before AddChild, which places the box at once and may release it.
  box->SetText(IsWhitespace && !style.PreserveWhitespace ? std::u16string_view(u" ") : std::u16string_view(Text));
  container->AddChild(box);
}

// [tag] ----------------------------------------------------------------------------------

namespace {

// Every tag made by name takes the next number, so IDs stay apart within a run.
int gTagCounter = 0;

dfMarkupPool<dfMarkupTag>& GenericPool() { return dfMarkupPool<dfMarkupTag>::Get(); }

}  // namespace

void dfMarkupTag::assignID(std::u16string_view name) {
  // Written in place: a pooled tag keeps the storage of its last ID.
  char digits[16];
  // Sixteen characters are enough for any int, so the conversion cannot run out of room.
  const auto written = std::to_chars(digits, digits + sizeof digits, ++gTagCounter);
  const std::size_t count = static_cast<std::size_t>(written.ptr - digits);
  ID.assign(name);
  // Pads the number to six digits: name "b" with counter 42 gives "b000042". A longer number is
  // written in full.
  if (count < 6) ID.append(6 - count, u'0');
  for (std::size_t i = 0; i < count; ++i) ID.push_back(static_cast<char16_t>(digits[i]));
}

dfMarkupTag::dfMarkupTag(std::u16string name) : TagName(std::move(name)) { assignID(TagName); }

dfMarkupTag::dfMarkupTag(dfMarkupTag& source) { takeOver(source); }

void dfMarkupTag::takeOver(dfMarkupTag& source) {
  TagName.assign(source.TagName);
  // The source receives this tag's old list in exchange, so that list must be empty beforehand, as
  // it is in a new or cleared tag.
  Attributes.swap(source.Attributes);
  // Through the setters, so a tag class that marks itself closed keeps doing so.
  set_IsEndTag(source.get_IsEndTag());
  set_IsClosedTag(source.get_IsClosedTag());
  set_IsInline(source.get_IsInline());
  // The ID is copied, not assigned anew, so refining a tag uses up no number.
  ID.assign(source.ID);
  for (dfMarkupElement* child : source.ChildNodes) AddChildNode(child);
  // The children now belong to this tag; left in the source's list, they would be released twice.
  source.ChildNodes.clear();
}

dfMarkupTag* dfMarkupTag::Obtain(std::u16string_view name) {
  dfMarkupTag* tag = GenericPool().Take();
  if (tag == nullptr) return new dfMarkupTag(std::u16string(name));
  // Only the name and ID need setting, because clearTag emptied the rest before the tag was
  // pooled.
  tag->TagName.assign(name);
  tag->assignID(name);
  return tag;
}

int dfMarkupTag::PoolCount() { return GenericPool().Count(); }

void dfMarkupTag::ClearPool() { GenericPool().DeleteAll(); }

// TagName and ID keep their old text until the next use overwrites them.
void dfMarkupTag::clearTag() {
  dfMarkupElement::Release();
  Attributes.clear();
  Owner = nullptr;
  set_IsEndTag(false);
  set_IsClosedTag(false);
  set_IsInline(false);
}

void dfMarkupTag::Release() {
  clearTag();
  // This pool is for generic tags; a tag class that used it would later be handed out by Obtain as
  // a plain tag.
  GenericPool().Give(this);
}

void dfMarkupTag::set_Owner(dfRichTextLabel* label) {
  // A loop over the subtree, not recursion: trees come from outside text. The stack keeps
  // its storage for the next parse.
  static std::vector<dfMarkupTag*>& pending = *new std::vector<dfMarkupTag*>();
  pending.clear();
  pending.push_back(this);
  while (!pending.empty()) {
    dfMarkupTag* tag = pending.back();
    pending.pop_back();
    tag->Owner = label;
    for (dfMarkupElement* child : tag->ChildNodes) {
      if (auto* childTag = dynamic_cast<dfMarkupTag*>(child)) pending.push_back(childTag);
    }
  }
}

// The order of `names` gives no priority: asked for x and y, a tag written with y before x returns
// y. The pointer refers into Attributes, so it must not be kept past an Add or the tag's release.
const dfMarkupAttribute* dfMarkupTag::FindAttribute(std::initializer_list<std::u16string_view> names) const {
  for (const dfMarkupAttribute& attribute : Attributes) {
    for (const std::u16string_view name : names) {
      if (attribute.Name == name) return &attribute;
    }
  }
  return nullptr;
}

std::u16string dfMarkupTag::ToString() const {
  std::u16string text = u"<";
  if (IsEndTag) text += u'/';
  text += TagName;
  for (const dfMarkupAttribute& attribute : Attributes) {
    text += u' ';
    text += attribute.ToString();
  }
  if (IsClosedTag) text += u'/';
  text += u'>';
  // A closed tag is complete with its slash, so no children or end tag are written.
  if (!IsClosedTag) {
    for (const dfMarkupElement* child : ChildNodes) text += child->ToString();
    // Piece by piece: one expression of concatenations draws a false g++ 12 warning.
    text += u"</";
    text += TagName;
    text += u'>';
  }
  return text;
}

void dfMarkupTag::_PerformLayoutImpl(dfMarkupBox* container, dfMarkupStyle& style) {
  if (IsEndTag) return;
  layoutChildren(container, style);
}

void dfMarkupTag::layoutChildren(dfMarkupBox* container, const dfMarkupStyle& style) {
  // The children share one container, so text from neighbouring tags can continue on the same
  // line.
  for (dfMarkupElement* child : ChildNodes) child->PerformLayout(container, style);
}

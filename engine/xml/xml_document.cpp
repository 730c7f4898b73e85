/*
 * Checks that UTF-16 text is one well-formed XML document and yields the name of its root element.
 * One cursor moves forward through the text; a parsing method starts at its construct and leaves
 * the cursor just behind it. Run sets the order: prolog, root element, then whatever may follow
 * the root. Broken input ends in Fail, which turns the cursor into a line and position and throws,
 * so no method has to pass an error back.
 */
#include "engine/xml/xml_document.h"

#include <set>
#include <vector>

#include "engine/text/utf16.h"

namespace engine {

XmlException::XmlException(const std::string& message, int line, int position)
    : std::runtime_error(message + " Line " + std::to_string(line) + ", position " + std::to_string(position) + "."),
      line_(line),
      position_(position) {}

namespace {

// Deep enough for any real document, shallow enough that hostile nesting cannot
// exhaust memory.
constexpr std::size_t kMaxDepth = 4096;

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
// Code units from 0xC0 up all count as letters, surrogates included, so a name with characters
// outside the basic plane passes one unit at a time.
bool IsNameStart(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u':' || c >= 0xC0;
}
bool IsNameChar(char16_t c) {
  return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 0xB7;
}

class Checker {
 public:
  explicit Checker(std::u16string_view text) : text_(text) {}

  std::u16string Run() {
    // The byte order mark is optional, so the result is ignored. It has to go first, because the
    // declaration is looked for right at the cursor.
    Skip(u"\xFEFF");
    // The character after "<?xml" is tested so that a target such as xml-stylesheet is not taken
    // for the declaration; Misc then reads it as an ordinary processing instruction.
    if (Starts(u"<?xml") && text_.size() > pos_ + 5 && (IsSpace(text_[pos_ + 5]) || text_[pos_ + 5] == u'?')) {
      ProcessingInstruction(true);
    }
    Misc(true);
    if (AtEnd()) Fail("Root element is missing.");
    if (Peek() != u'<') Fail("Data at the root level is invalid.");
    const std::u16string root = Element();
    Misc(false);
    if (!AtEnd()) Fail(Peek() == u'<' ? "There are multiple root elements." : "Data at the root level is invalid.");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    int line = 1;
    int position = 1;
    for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
      if (text_[i] == u'\n') {
        ++line;
        position = 1;
      } else {
        ++position;
      }
    }
    throw XmlException(message, line, position);
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  char16_t Peek() const { return AtEnd() ? u'\0' : text_[pos_]; }
  // Near the end substr returns a shorter piece, which simply compares unequal. The cursor must
  // not pass the end of the text, or substr throws.
  bool Starts(std::u16string_view prefix) const { return text_.substr(pos_, prefix.size()) == prefix; }
  bool Skip(std::u16string_view prefix) {
    if (!Starts(prefix)) return false;
    pos_ += prefix.size();
    return true;
  }
  void Expect(std::u16string_view prefix, const char* what) {
    if (!Skip(prefix)) Fail(std::string("Expected ") + what + ".");
  }
  bool SkipSpaces() {
    const std::size_t start = pos_;
    while (!AtEnd() && IsSpace(Peek())) ++pos_;
    return pos_ != start;
  }
  // Moves past the next occurrence of `end`.
  void SkipPast(std::u16string_view end, const char* what) {
    const std::size_t found = text_.find(end, pos_);
    if (found == std::u16string_view::npos) {
      // Moving to the end makes the error point at the end of the text, not at the place where the
      // construct began.
      pos_ = text_.size();
      Fail(std::string("Unexpected end of file in ") + what + ".");
    }
    pos_ = found + end.size();
  }

  std::u16string Name() {
    if (AtEnd() || !IsNameStart(Peek())) Fail("Name expected.");
    const std::size_t start = pos_;
    while (!AtEnd() && IsNameChar(Peek())) ++pos_;
    return std::u16string(text_.substr(start, pos_ - start));
  }

  // Comments, processing instructions and white space; a document type only before the
  // root.
  void Misc(bool beforeRoot) {
    while (true) {
      SkipSpaces();
      if (Starts(u"<!--")) {
        Comment();
      } else if (Starts(u"<?")) {
        ProcessingInstruction();
      } else if (beforeRoot && !seenDoctype_ && Starts(u"<!DOCTYPE")) {
        Doctype();
      } else {
        return;
      }
    }
  }

  void Comment() {
    pos_ += 4;
    // The first "--" must already be the closing "-->", so both "<!-- a -- b -->" and an ending of
    // "--->" are refused.
    const std::size_t end = text_.find(u"--", pos_);
    if (end == std::u16string_view::npos) {
      pos_ = text_.size();
      Fail("Unexpected end of file in a comment.");
    }
    pos_ = end;
    if (!Skip(u"-->")) Fail("An XML comment cannot contain '--'.");
  }

  // The declaration is a processing instruction named xml, allowed only first.
  void ProcessingInstruction(bool declarationAllowed = false) {
    pos_ += 2;
    const std::u16string target = Name();
    // Setting bit 0x20 folds ASCII case, so XML and Xml are reserved as well. The length test
    // comes first and keeps the indexing in range.
    if (!declarationAllowed && target.size() == 3 && (target[0] | 0x20) == u'x' && (target[1] | 0x20) == u'm' &&
        (target[2] | 0x20) == u'l') {
      Fail("Unexpected XML declaration.");
    }
    SkipPast(u"?>", "a processing instruction");
  }

  void Doctype() {
    // A second document type no longer matches in Misc. It then reaches Element, where the '!'
    // fails as a name.
    seenDoctype_ = true;
    pos_ += 9;
    if (!SkipSpaces()) Fail("Expected white space after DOCTYPE.");
    Name();
    int bracket = 0;
    while (!AtEnd()) {
      const char16_t c = text_[pos_++];
      // Quoted text is jumped over whole, so a '>' or a bracket inside it does not count. Brackets
      // track the internal subset: in "<!DOCTYPE a [<!ELEMENT a ANY>]>" the first '>' is inside
      // the brackets and the last one ends the declaration.
      if (c == u'"' || c == u'\'') {
        const std::size_t close = text_.find(c, pos_);
        if (close == std::u16string_view::npos) break;
        pos_ = close + 1;
      } else if (c == u'[') {
        ++bracket;
      } else if (c == u']') {
        --bracket;
      } else if (c == u'>' && bracket <= 0) {
        return;
      }
    }
    Fail("Unexpected end of file in the document type.");
  }

  void Reference() {
    ++pos_;  // '&'
    if (Skip(u"#")) {
      // Only a lower-case x marks hexadecimal; "&#X41;" fails because X is no digit.
      const bool hex = Skip(u"x");
      const std::size_t start = pos_;
      char32_t value = 0;
      while (!AtEnd() && Peek() != u';') {
        const char16_t c = Peek();
        int digit = -1;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        if (digit < 0) Fail("Invalid character reference.");
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        // Testing after each digit also prevents overflow: a value of at most 0x10FFFF times 16
        // plus 15 still fits in 32 bits. For "&#x41;" the value goes from 4 to 4 * 16 + 1 = 65.
        if (value > 0x10FFFF) Fail("Invalid character reference.");
        ++pos_;
      }
      // Refuses "&#;" and "&#x;", which have no digits, and "&#0;", since XML has no null
      // character.
      if (pos_ == start || value == 0) Fail("Invalid character reference.");
      Expect(u";", "';'");
      return;
    }
    const std::u16string name = Name();
    if (name != u"lt" && name != u"gt" && name != u"amp" && name != u"apos" && name != u"quot") {
      Fail("Reference to undeclared entity '" + ToUtf8(name) + "'.");
    }
    Expect(u";", "';'");
  }

  void AttributeValue() {
    const char16_t quote = Peek();
    if (quote != u'"' && quote != u'\'') Fail("Attribute value must be quoted.");
    ++pos_;
    while (true) {
      if (AtEnd()) Fail("Unexpected end of file in an attribute value.");
      const char16_t c = Peek();
      if (c == quote) break;
      if (c == u'<') Fail("'<' is not allowed in an attribute value.");
      if (c == u'&') {
        Reference();
      } else {
        ++pos_;
      }
    }
    ++pos_;
  }

  // Start tag with attributes; true when it closed itself.
  bool StartTag(std::u16string& name) {
    ++pos_;  // '<'
    name = Name();
    std::set<std::u16string> attributes;
    while (true) {
      const bool spaced = SkipSpaces();
      if (Skip(u"/>")) return true;
      if (Skip(u">")) return false;
      if (AtEnd()) Fail("Unexpected end of file in a start tag.");
      // Tested after both tag endings, so "<a/>" needs no space while the second attribute in "<a
      // b='1'c='2'>" is refused.
      if (!spaced) Fail("White space expected between attributes.");
      const std::u16string attribute = Name();
      if (!attributes.insert(attribute).second) Fail("'" + ToUtf8(attribute) + "' is a duplicate attribute name.");
      SkipSpaces();
      Expect(u"=", "'='");
      SkipSpaces();
      AttributeValue();
    }
  }

  // One element and everything inside it, without recursion.
  std::u16string Element() {
    // Names of the elements begun but not yet closed, innermost last. A root that closes itself
    // leaves this empty, and the loop below does not run.
    std::vector<std::u16string> open;
    std::u16string root;
    std::u16string name;
    if (!StartTag(name)) open.push_back(name);
    root = name;
    while (!open.empty()) {
      if (AtEnd()) Fail("Unexpected end of file; element '" + ToUtf8(open.back()) + "' is not closed.");
      const char16_t c = Peek();
      if (c == u'&') {
        Reference();
      } else if (c != u'<') {
        if (Starts(u"]]>")) Fail("']]>' is not allowed in text.");
        // Plain text advances one unit at a time, so a reference, a tag or a stray "]]>" is
        // noticed wherever it begins.
        ++pos_;
      } else if (Starts(u"</")) {
        pos_ += 2;
        const std::u16string closing = Name();
        if (closing != open.back()) {
          Fail("The '" + ToUtf8(open.back()) + "' start tag does not match the end tag of '" + ToUtf8(closing) + "'.");
        }
        SkipSpaces();
        Expect(u">", "'>'");
        open.pop_back();
      } else if (Starts(u"<!--")) {
        Comment();
      } else if (Starts(u"<![CDATA[")) {
        pos_ += 9;
        SkipPast(u"]]>", "a CDATA section");
      } else if (Starts(u"<?")) {
        ProcessingInstruction();
      } else {
        // Checked before the tag is read, so with 4096 elements open even a self-closing child is
        // refused.
        if (open.size() >= kMaxDepth) Fail("Elements are nested too deeply.");
        if (!StartTag(name)) open.push_back(name);
      }
    }
    return root;
  }

  std::u16string_view text_;
  std::size_t pos_ = 0;
  bool seenDoctype_ = false;
};

}  // namespace

// The assignment happens after Run returns, so a failed load keeps the previous root name.
void XmlDocument::LoadXml(std::u16string_view text) { rootName_ = Checker(text).Run(); }

}  // namespace engine

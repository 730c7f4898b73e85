#pragma once
// A well-formedness check of XML text, as the class library's document loader makes
// before it builds a tree. Nothing here keeps the tree: callers only need to know that
// the text parses, and why not when it does not.
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Thrown for text that is not well-formed XML; line and position are 1-based.
class XmlException : public std::runtime_error {
 public:
  XmlException(const std::string& message, int line, int position);
  int LineNumber() const { return line_; }
  int LinePosition() const { return position_; }

 private:
  int line_;
  int position_;
};

class XmlDocument {
 public:
  // Throws XmlException unless the text is one well-formed document: an optional
  // declaration, comments, processing instructions and a document type, then exactly one
  // root element.
  void LoadXml(std::u16string_view text);
  // Name of the root element of the last loaded document.
  const std::u16string& rootName() const { return rootName_; }

 private:
  std::u16string rootName_;
};

}  // namespace engine

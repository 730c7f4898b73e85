#pragma once
// Splits a text into lines and checks that each line is a well-formed XML fragment
// (logging it); lines holding the declaration marker are skipped and empty lines become
// line breaks of the result. A malformed line throws engine::XmlException to the creator.
#include <string>
#include <string_view>

class TextLineFilter {
 public:
  explicit TextLineFilter(std::u16string_view text);

  // The line breaks of the empty parts.
  const std::u16string& ToString() const { return builder_; }
  const std::u16string& get_Builder() const { return builder_; }
  void set_Builder(std::u16string builder) { builder_ = std::move(builder); }

 private:
  std::u16string builder_;
};

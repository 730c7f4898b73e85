/*
 * Walks the text from separator to separator in the constructor; only empty parts add to the
 * result.
 */
#include "framework/text_line_filter.h"

#include "engine/debug.h"
#include "engine/xml/xml_document.h"
#include "framework/framework_names.h"

namespace names = framework_names;

TextLineFilter::TextLineFilter(std::u16string_view text) {
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(names::kTextLineSeparator, start);
    // Without a further separator the length is npos, which takes the rest of the text.
    const std::u16string_view part = text.substr(start, end == std::u16string_view::npos ? end : end - start);
    if (part.empty()) {
      builder_ += u'\n';
    } else if (part.find(names::kTextLineSkipMarker) == std::u16string_view::npos) {
      engine::Debug::Log(part);
      // The parsed document is dropped at once; only the exception of a malformed part matters.
      engine::XmlDocument().LoadXml(part);
    }
    if (end == std::u16string_view::npos) break;
    start = end + names::kTextLineSeparator.size();
  }
}

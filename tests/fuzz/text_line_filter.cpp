// The text-line filter: splits text into lines and checks each as an XML fragment. A
// malformed line throws XmlException to the caller; nothing else may come out of it.
#include <string_view>

#include "engine/text/utf16.h"
#include "engine/xml/xml_document.h"
#include "framework/text_line_filter.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareProcess();
  const std::u16string text =
      engine::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), data == nullptr ? 0 : size));
  try {
    TextLineFilter filter(text);
    filter.ToString();
  } catch (const engine::XmlException&) {
  }
  return 0;
}

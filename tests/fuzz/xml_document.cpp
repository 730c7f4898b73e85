// The XML well-formedness checker: any text either passes or throws XmlException with a
// position inside the text; nothing else may come out of it.
#include <cstdlib>
#include <string_view>

#include "engine/text/utf16.h"
#include "engine/xml/xml_document.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareProcess();
  const std::u16string text =
      engine::ToUtf16(std::string_view(reinterpret_cast<const char*>(data), data == nullptr ? 0 : size));
  engine::XmlDocument document;
  try {
    document.LoadXml(text);
  } catch (const engine::XmlException& e) {
    if (e.LineNumber() < 1 || e.LinePosition() < 1) std::abort();
  }
  return 0;
}

// Fuzz target: the --input-script line format (app/input_script.h), read from any bytes.
// A script that parses must hold only events within the documented bounds, ordered by
// section and frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::optional<InputScript> script =
      ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!script) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  for (const std::string& anchor : script->anchors) {
    if (anchor.empty()) std::abort();  // a section always waits for some text
  }
  // Ordered by section, then by frame within a section.
  int lastSection = 0;
  int lastFrame = 1;
  for (const InputScriptEvent& event : script->events) {
    if (event.section < lastSection || event.section > static_cast<int>(script->anchors.size())) std::abort();
    if (event.section != lastSection) lastFrame = 1;
    lastSection = event.section;
    if (event.frame < lastFrame || event.frame > InputScript::kMaxFrame) std::abort();
    lastFrame = event.frame;
    if (event.index < 0 || event.index > InputScript::kMaxFinger) std::abort();
  }
  return 0;
}

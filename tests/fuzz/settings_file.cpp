// The settings file (key=value lines, then key bindings) in the persistent folder: read
// and applied by the running settings manager, then written back out.
#include <span>
#include <string>

#include "framework/settings_manager.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SettingsManager& settings = fuzz::Game::Get().settings();
  const auto path = SettingsManager::GetSettingsPath();
  fuzz::WriteInput(path, fuzz::SpanOf(data, size));
  settings.ReadSettings(path, true);
  // What was read goes out again as the game would save it, and reads back in.
  const std::string text = settings.BuildSettingsText();
  fuzz::WriteInput(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  settings.ReadSettings(path, true);
  return 0;
}

/*
 * Answers what generation the device is and how it is held from process-wide variables; a pinned
 * generation wins over the environment setting.
 */
#include "engine/platform/device.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace engine {

namespace {

std::optional<int> pinnedGeneration;
DeviceOrientation currentOrientation = DeviceOrientation::Unknown;

int GenerationSetting() {
  const char* text = std::getenv("SHELTER_DEVICE_GENERATION");
  if (text == nullptr) return 0;
  int value = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  // The whole text must be a number that fits an int: "39" gives 39, while "39a" and " 39" give 0.
  return error == std::errc() && stop == end ? value : 0;
}

}  // namespace

int Device::generation() { return pinnedGeneration ? *pinnedGeneration : GenerationSetting(); }
void Device::SetGeneration(int generation) { pinnedGeneration = generation; }
void Device::ClearGeneration() { pinnedGeneration.reset(); }

DeviceOrientation Device::orientation() { return currentOrientation; }
void Device::SetOrientation(DeviceOrientation orientation) { currentOrientation = orientation; }

}  // namespace engine

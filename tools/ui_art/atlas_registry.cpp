#include "tools/ui_art/atlas_registry.h"

#include <algorithm>

namespace ui_art {
namespace {

// A function-local list: registrars of other files run before main, in any order.
std::vector<RegisteredAtlas>& Registry() {
  static std::vector<RegisteredAtlas> registry;
  return registry;
}

}  // namespace

AtlasRegistrar::AtlasRegistrar(std::string name, AtlasDrawing draw) {
  Registry().push_back({std::move(name), std::move(draw)});
}

std::vector<RegisteredAtlas> RegisteredAtlases() {
  std::vector<RegisteredAtlas> atlases = Registry();
  std::sort(atlases.begin(), atlases.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return atlases;
}

}  // namespace ui_art

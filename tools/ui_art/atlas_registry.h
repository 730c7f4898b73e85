#pragma once
// The atlases the tool can draw, one file each: a file defines its drawing function and
// registers it with a namespace-scope `AtlasRegistrar`.
#include <functional>
#include <string>
#include <vector>

#include "tools/ui_art/atlas_builder.h"

namespace ui_art {

using AtlasDrawing = std::function<void(AtlasBuilder&)>;

struct RegisteredAtlas {
  std::string name;
  AtlasDrawing draw;
};

// Every registered atlas, in name order.
std::vector<RegisteredAtlas> RegisteredAtlases();

struct AtlasRegistrar {
  AtlasRegistrar(std::string name, AtlasDrawing draw);
};

}  // namespace ui_art

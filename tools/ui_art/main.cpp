// Draws the UI atlases into a folder (the committed ones live in assets/atlases):
//   ui_art FOLDER [ATLAS...]
// With no atlas named, every registered atlas is drawn.
#include <iostream>
#include <set>
#include <string>

#include "tools/ui_art/atlas_registry.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "Usage: ui_art FOLDER [ATLAS...]\n";
    return 2;
  }
  const std::set<std::string> wanted(argv + 2, argv + argc);
  std::set<std::string> drawn;
  for (const ui_art::RegisteredAtlas& atlas : ui_art::RegisteredAtlases()) {
    if (!wanted.empty() && !wanted.contains(atlas.name)) continue;
    ui_art::AtlasBuilder builder(atlas.name);
    atlas.draw(builder);
    std::string error;
    if (const std::error_code ec = builder.Write(argv[1], error)) {
      std::cerr << "ui_art: " << atlas.name << ": " << (error.empty() ? ec.message() : error) << "\n";
      return 1;
    }
    drawn.insert(atlas.name);
    std::cout << "ui_art: wrote " << atlas.name << "\n";
  }
  for (const std::string& name : wanted) {
    if (!drawn.contains(name)) {
      std::cerr << "ui_art: no atlas named " << name << "\n";
      return 1;
    }
  }
  return 0;
}

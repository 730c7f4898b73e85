#pragma once
// A private assets folder for a test or a fuzz target: it shows every shipped asset (each
// file a link to the original, in folders of its own, since the asset listing does not
// follow linked folders) except those under `ownFolder`, which is left empty for the
// caller to write. Points SHELTER_ASSETS_DIR at it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/application.h"

namespace test_support {

inline void MirrorAssets(const std::filesystem::path& root, const std::string& ownFolder) {
  namespace fs = std::filesystem;
  const fs::path shipped = engine::Application::assetsPath();
  fs::create_directories(root / ownFolder);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped)) {
    const fs::path relative = entry.path().lexically_relative(shipped);
    if (*relative.begin() == ownFolder) continue;
    if (entry.is_directory()) {
      fs::create_directories(root / relative);
    } else {
      fs::create_symlink(entry.path(), root / relative);
    }
  }
  ::setenv("SHELTER_ASSETS_DIR", root.c_str(), 1);
}

}  // namespace test_support

// Fuzz target: a level file (a generated house's rooms, flow and fixed variants, or a
// house of its own with zones and items), built into its record as the level scene
// does. The input stands in a private assets folder beside the shipped ones it may name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/application.h"
#include "engine/player.h"
#include "engine/resources.h"
#include "support/fuzz_support.h"
#include "world/character/level_record.h"

namespace {

// The shipped assets linked into a folder in the process's data folder, whose levels/
// holds the input.
std::filesystem::path AssetsFolder() {
  namespace fs = std::filesystem;
  const fs::path shipped = engine::Application::assetsPath();
  const fs::path root = engine::Application::persistentDataPath() / "assets";
  // Throws (and so stops the run) when the folder cannot be made.
  fs::create_directories(root / "levels");
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
    if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  }
  ::setenv("SHELTER_ASSETS_DIR", root.c_str(), 1);
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareProcess();
  static engine::Player player;
  static const std::filesystem::path root = AssetsFolder();
  // Each input is read afresh: no record and no cached file of the one before.
  LevelRecord::Reset();
  engine::Resources::UnloadAll();
  fuzz::WriteInput(root / "levels" / "input.json", fuzz::SpanOf(data, size));
  LevelRecord::Load("levels/input");
  return 0;
}

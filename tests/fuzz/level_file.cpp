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
#include "tests/support/mirrored_assets.h"
#include "world/character/level_record.h"

namespace {

// The shipped assets seen through a folder in the process's data folder, whose levels/
// holds the input. Throws (and so stops the run) when the folder cannot be made.
std::filesystem::path AssetsFolder() {
  const std::filesystem::path root = engine::Application::persistentDataPath() / "assets";
  test_support::MirrorAssets(root, "levels");
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareProcess();
  // Never destroyed: its teardown at exit would come after the asset cache's own.
  static engine::Player* player = new engine::Player();
  (void)player;
  static const std::filesystem::path root = AssetsFolder();
  // Each input is read afresh: no record and no cached file of the one before.
  LevelRecord::Reset();
  engine::Resources::UnloadAll();
  fuzz::WriteInput(root / "levels" / "input.json", fuzz::SpanOf(data, size));
  LevelRecord::Load("levels/input");
  return 0;
}

// The preferences file (playerprefs.json) in the persistent folder: read whole on first
// use. A damaged file loses entries, never the game; every value read must be one its
// entry's type holds.
#include <cmath>
#include <cstdlib>

#include "engine/application.h"
#include "engine/player_prefs.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::PrepareProcess();
  using engine::PlayerPrefs;
  fuzz::WriteInput(engine::Application::persistentDataPath() / PlayerPrefs::FileName(), fuzz::SpanOf(data, size));
  PlayerPrefs::Reload();
  // The keys the seeds use, read as every type.
  for (const char* key : {"a", "volume", "count", "name", ""}) {
    PlayerPrefs::GetInt(key);
    if (!std::isfinite(PlayerPrefs::GetFloat(key))) std::abort();
    PlayerPrefs::GetString(key);
    PlayerPrefs::HasKey(key);
  }
  PlayerPrefs::Unload();
  return 0;
}

#pragma once
// Benchmarks that save (preferences, the game) write into a fresh folder of their own,
// never into the player's.
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace bench {

// main() of such a benchmark program.
inline int RunWithPrivateDataFolder(int argc, char** argv) {
  char folder[] = "/tmp/shelter-bench-XXXXXX";
  if (::mkdtemp(folder) != nullptr) ::setenv("SHELTER_DATA_DIR", folder, 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench

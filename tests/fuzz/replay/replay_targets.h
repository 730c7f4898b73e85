// The fuzz targets linked into the replay program, by name.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz_replay {

struct Target {
  const char* name;
  int (*run)(const std::uint8_t* data, std::size_t size);
  // Null unless the target defines an initializer.
  int (*initialize)(int* argc, char*** argv);
};

// Every target, ending with a row whose name is null.
extern const Target kTargets[];

}  // namespace fuzz_replay

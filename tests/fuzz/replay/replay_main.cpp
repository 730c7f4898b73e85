// The plain driver of the test build: `fuzz_replay TARGET FILE_OR_FOLDER...` runs the named
// fuzz target once over each file (a folder stands for the files in it, in name order),
// so the seeds and every crash input found stay tested without libFuzzer. A crash, a
// sanitizer report or an abort fails the run; an input that cannot be read, or an unknown
// target, fails it too.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay_targets.h"

namespace {

namespace fs = std::filesystem;

const fuzz_replay::Target* FindTarget(const char* name) {
  for (const fuzz_replay::Target* target = fuzz_replay::kTargets; target->name != nullptr; ++target) {
    if (std::strcmp(target->name, name) == 0) return target;
  }
  return nullptr;
}

bool RunFile(const fuzz_replay::Target& target, const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "replay: cannot read %s\n", file.c_str());
    return false;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::fprintf(stderr, "replay: %s (%zu bytes)\n", file.c_str(), bytes.size());
  // A copy of exactly the input's size, so reading past its end is caught as libFuzzer would.
  std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
  const std::uint8_t* data = input.empty() ? nullptr : input.data();
  target.run(data, input.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s TARGET FILE_OR_FOLDER...\n", argv[0]);
    return 2;
  }
  const fuzz_replay::Target* target = FindTarget(argv[1]);
  if (target == nullptr) {
    std::fprintf(stderr, "replay: no fuzz target named %s\n", argv[1]);
    return 2;
  }
  // The target sees the files as its own arguments, as under libFuzzer.
  ++argv;
  --argc;
  if (target->initialize != nullptr) target->initialize(&argc, &argv);
  int inputs = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path path = argv[i];
    std::error_code error;
    std::vector<fs::path> files;
    if (fs::is_directory(path, error)) {
      for (const auto& entry : fs::directory_iterator(path, error)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
      std::sort(files.begin(), files.end());
    } else {
      files.push_back(path);
    }
    for (const fs::path& file : files) {
      if (!RunFile(*target, file)) return 1;
      ++inputs;
    }
  }
  if (inputs == 0) {
    std::fprintf(stderr, "replay: no inputs found\n");
    return 1;
  }
  std::fprintf(stderr, "replay: %d inputs ran clean\n", inputs);
  return 0;
}

// The save file as raw bytes: whatever is found at the save path is checked as the menu
// checks it and, when a continue is offered, loaded and played on for a few frames.
#include "support/fuzz_support.h"

namespace {
// A few seconds of game time: the continued day is set up and its displays refreshed.
constexpr int kFrames = 40;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Game::Get().ContinueFrom(fuzz::SpanOf(data, size), kFrames);
  return 0;
}

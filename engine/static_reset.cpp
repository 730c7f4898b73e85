#include "engine/static_reset.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Never freed: statics of other files may register while the program exits.
std::vector<StaticReset::Reset>& Resets() {
  static auto* resets = new std::vector<StaticReset::Reset>();
  return *resets;
}

}  // namespace

void StaticReset::Register(Reset reset) {
  std::vector<Reset>& resets = Resets();
  if (reset != nullptr && std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void StaticReset::RunAll() {
  // A copy: a reset may register another (it then runs at the next teardown).
  const std::vector<Reset> resets = Resets();
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

}  // namespace engine

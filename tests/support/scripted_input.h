#pragma once
// Scripted input for a test's player: installed on construction, polled each frame,
// reset again when the test ends.
#include <memory>

#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/player.h"

namespace test_support {

class ScriptedInput {
 public:
  explicit ScriptedInput(engine::Player& player) {
    engine::Input::Reset();
    auto backend = std::make_unique<engine::ScriptedInputBackend>();
    script_ = backend.get();
    engine::Input::SetBackend(std::move(backend));
    engine::Input::InstallPollHook(player);
  }
  ~ScriptedInput() { engine::Input::Reset(); }
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  // Lent for the length of the test.
  engine::ScriptedInputBackend& operator*() const { return *script_; }
  engine::ScriptedInputBackend* operator->() const { return script_; }

 private:
  engine::ScriptedInputBackend* script_;
};

}  // namespace test_support

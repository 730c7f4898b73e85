#pragma once
// A headless world for the effect components: a player at 60 frames a second with
// scripted input over a 400 x 300 screen, and the frame's warnings and errors kept
// apart for the tests to read.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/player.h"
#include "engine/screen.h"

class EffectsWorld : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 300;

  EffectsWorld() {
    engine::Screen::SetResolution(kWidth, kHeight);
    engine::Input::Reset();
    auto backend = std::make_unique<engine::ScriptedInputBackend>();
    input = backend.get();
    engine::Input::SetBackend(std::move(backend));
    engine::Input::InstallPollHook(player);
    engine::Debug::SetEchoToStderr(false);
    token_ = engine::Debug::AddListener([this](engine::LogType type, const std::string& text) {
      if (type == engine::LogType::Warning) warnings.push_back(text);
      if (type == engine::LogType::Error) errors.push_back(text);
    });
  }
  ~EffectsWorld() override {
    engine::Debug::RemoveListener(token_);
    engine::Debug::SetEchoToStderr(true);
    engine::Input::Reset();
  }

  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) player.Step();
  }
  // Whole frames of about that much game time.
  void RunFor(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }

  engine::Player player;
  engine::ScriptedInputBackend* input = nullptr;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;

 private:
  engine::Debug::ListenerToken token_ = 0;
};

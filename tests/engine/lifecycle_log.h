#pragma once
// Test helper: a behaviour that writes every callback it receives to a shared log as
// "<label>.<Callback>", so tests can compare whole call orders.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"

namespace engine_test {

using Log = std::vector<std::string>;

class LoggingBehaviour : public engine::Behaviour {
 public:
  LoggingBehaviour() = default;
  LoggingBehaviour(Log* log, std::string label) : log_(log), label_(std::move(label)) {}

  void Setup(Log* log, std::string label) {
    log_ = log;
    label_ = std::move(label);
  }

  void Awake() override { Write("Awake"); }
  void OnEnable() override { Write("OnEnable"); }
  void Start() override { Write("Start"); }
  void FixedUpdate() override {
    if (logFrames) Write("FixedUpdate");
  }
  void Update() override {
    if (logFrames) Write("Update");
  }
  void LateUpdate() override {
    if (logFrames) Write("LateUpdate");
  }
  void OnDisable() override { Write("OnDisable"); }
  void OnDestroy() override { Write("OnDestroy"); }
  void OnApplicationQuit() override { Write("OnApplicationQuit"); }

  bool logFrames = true;

 private:
  void Write(const char* callback) {
    if (log_ != nullptr) log_->push_back(label_ + "." + callback);
  }
  Log* log_ = nullptr;
  std::string label_;
};

// Joins a log for readable failure output.
inline std::string Join(const Log& log) {
  std::string text;
  for (const std::string& entry : log) {
    if (!text.empty()) text += ", ";
    text += entry;
  }
  return text;
}

}  // namespace engine_test

#pragma once
// Set while a screen fade runs; screen input handlers ignore input meanwhile.
class ScreenTransition {
 public:
  static bool get_IsRunning() { return running_; }
  static void set_IsRunning(bool value) { running_ = value; }

 private:
  inline static bool running_ = false;
};

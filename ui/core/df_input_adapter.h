#pragma once
// The input queries an input manager reads. The default answers from the engine's input;
// a behaviour on the manager's object that implements this feeds the toolkit from
// elsewhere.
#include <string_view>

#include "engine/input/input.h"
#include "engine/math/vector2.h"

class dfInputAdapter {
 public:
  virtual ~dfInputAdapter() = default;
  virtual bool GetKeyDown(int keyCode) = 0;
  virtual bool GetKeyUp(int keyCode) = 0;
  virtual float GetAxis(std::string_view axisName) = 0;
  // Screen pixels, origin bottom-left.
  virtual engine::Vector2 GetMousePosition() = 0;
  virtual bool GetMouseButton(int button) = 0;
  virtual bool GetMouseButtonDown(int button) = 0;
  virtual bool GetMouseButtonUp(int button) = 0;
};

class dfDefaultInputAdapter final : public dfInputAdapter {
 public:
  bool GetKeyDown(int keyCode) override { return engine::Input::GetKeyDown(static_cast<engine::KeyCode>(keyCode)); }
  bool GetKeyUp(int keyCode) override { return engine::Input::GetKeyUp(static_cast<engine::KeyCode>(keyCode)); }
  float GetAxis(std::string_view axisName) override { return engine::Input::GetAxis(axisName); }
  engine::Vector2 GetMousePosition() override {
    const engine::Vector3 p = engine::Input::mousePosition();
    return engine::Vector2(p.x, p.y);
  }
  bool GetMouseButton(int button) override { return engine::Input::GetMouseButton(button); }
  bool GetMouseButtonDown(int button) override { return engine::Input::GetMouseButtonDown(button); }
  bool GetMouseButtonUp(int button) override { return engine::Input::GetMouseButtonUp(button); }
};

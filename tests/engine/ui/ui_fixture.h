#pragma once
// A running player with a scripted mouse, a 1280 x 720 screen, one canvas at scale 1 and
// an event system, for tests that press, drag and draw UI elements.
#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/player.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class UiTest : public testing::Test {
 protected:
  void SetUp() override {
    Screen::SetResolution(1280, 720);
    Input::Reset();
    auto backend = std::make_unique<ScriptedInputBackend>();
    input = backend.get();
    Input::SetBackend(std::move(backend));
    Input::InstallPollHook(player);
    canvasObject = GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  void TearDown() override {
    Input::Reset();
    Screen::SetResolution(1024, 768);
  }

  // An element under `parent` (the canvas when null) with its pivot and anchors at the
  // parent's bottom-left corner, `size` big at `position`.
  GameObject* Element(const char* name, Vector2 position, Vector2 size, GameObject* parent = nullptr) {
    GameObject* object = GameObject::Create(name, (parent != nullptr ? parent : canvasObject)->transform());
    RectOf(object)->Place({0.0f, 0.0f}, position, size);
    return object;
  }
  // An element with an image, so it takes pointer hits.
  template <class T = Image>
  T* Graphic(const char* name, Vector2 position, Vector2 size, GameObject* parent = nullptr) {
    return Element(name, position, size, parent)->AddComponent<T>();
  }

  void MoveMouse(Vector2 to) {
    input->SetMousePosition(to);
    player.Step();
  }
  void Press(Vector2 at) {
    input->SetMousePosition(at);
    input->PressMouseButton(0);
    player.Step();
  }
  void Release(Vector2 at) {
    input->SetMousePosition(at);
    input->ReleaseMouseButton(0);
    player.Step();
  }
  void Click(Vector2 at) {
    Press(at);
    Release(at);
  }

  Player player;
  ScriptedInputBackend* input = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace engine::ui

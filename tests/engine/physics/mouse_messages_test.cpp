#include "engine/physics/mouse_messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/physics/box_collider.h"
#include "engine/player.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace {

class Pressed : public engine::Behaviour {
 public:
  void OnMouseDown() { ++presses; }
  int presses = 0;
};

// A toolkit-style handler of the same name, which takes event arguments.
class WithArguments : public engine::Behaviour {
 public:
  void OnMouseDown(int) { ++calls; }
  int calls = 0;
};

}  // namespace

ENGINE_REFLECT(Pressed) { r.Method("OnMouseDown", &Pressed::OnMouseDown); }
ENGINE_REFLECT(WithArguments) { r.Method("OnMouseDown", &WithArguments::OnMouseDown); }

namespace {

using engine::GameObject;

// A 200 x 100 screen with scripted input and the press dispatch installed on `player`,
// and a main camera ten units in front of the origin looking at it.
engine::ScriptedInputBackend* SetUpPointerScene(engine::Player& player) {
  engine::Screen::SetResolution(200, 100);
  auto backend = std::make_unique<engine::ScriptedInputBackend>();
  engine::ScriptedInputBackend* input = backend.get();
  engine::Input::SetBackend(std::move(backend));
  engine::Input::InstallPollHook(player);
  engine::MouseMessages::Install(player);
  GameObject* eye = GameObject::Create("camera");
  eye->set_tag(engine::Camera::kMainCameraTag);
  eye->transform()->set_position({0, 0, -10});
  eye->AddComponent<engine::Camera>();
  return input;
}

TEST(MouseMessages, APressTellsTheNearestColliderUnderThePointer) {
  engine::Player player;
  engine::ScriptedInputBackend* input = SetUpPointerScene(player);
  // Two boxes on the line of sight through the centre, and one off it.
  std::vector<std::string> problems;
  engine::Debug::SetEchoToStderr(false);
  const auto token = engine::Debug::AddListener([&problems](engine::LogType type, const std::string& text) {
    if (type != engine::LogType::Log) problems.push_back(text);
  });
  Pressed* boxes[3] = {};
  const float depths[] = {0.0f, 3.0f, 0.0f};
  const float sides[] = {0.0f, 0.0f, 30.0f};
  for (int i = 0; i < 3; ++i) {
    GameObject* box = GameObject::Create("box");
    box->transform()->set_position({sides[i], 0, depths[i]});
    box->AddComponent<engine::BoxCollider>();
    boxes[i] = box->AddComponent<Pressed>();
  }
  auto* other = boxes[0]->gameObject()->AddComponent<WithArguments>();
  input->SetMousePosition({100, 50});
  player.Step();
  EXPECT_EQ(boxes[0]->presses, 0);  // no press, no message
  input->PressMouseButton(0);
  player.Step();
  player.Step();  // held: still one press
  EXPECT_EQ(boxes[0]->presses, 1);
  EXPECT_EQ(boxes[1]->presses, 0);
  EXPECT_EQ(boxes[2]->presses, 0);
  EXPECT_EQ(other->calls, 0);
  input->ReleaseMouseButton(0);
  input->SetMousePosition({2, 2});
  player.Step();
  input->PressMouseButton(0);
  player.Step();
  EXPECT_EQ(boxes[0]->presses + boxes[1]->presses + boxes[2]->presses, 1);
  engine::Debug::RemoveListener(token);
  engine::Debug::SetEchoToStderr(true);
  EXPECT_TRUE(problems.empty());
  engine::Input::Reset();
  engine::Screen::SetResolution(1024, 768);
}

// A press reaches its collider once, in the frame it happens, however many fixed steps
// that frame runs: none (frames shorter than the fixed step) or several.
TEST(MouseMessages, EveryPressArrivesOnceWhateverTheFixedSteps) {
  struct Row {
    const char* name;
    double frameStep;
  };
  const Row rows[] = {
      {"frames shorter than the fixed step (some run none)", 1.0 / 60.0},
      {"one fixed step a frame", 0.02},
      {"frames of several fixed steps", 0.07},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::PlayerOptions options;
    options.frameStep = row.frameStep;
    engine::Player player(options);
    engine::Time::set_fixedDeltaTime(0.02f);
    engine::ScriptedInputBackend* input = SetUpPointerScene(player);
    GameObject* box = GameObject::Create("box");
    box->AddComponent<engine::BoxCollider>();
    auto* pressed = box->AddComponent<Pressed>();
    input->SetMousePosition({100, 50});
    constexpr int kPresses = 12;
    for (int i = 0; i < kPresses; ++i) {
      input->PressMouseButton(0);
      player.Step();
      input->ReleaseMouseButton(0);
      player.Step();
    }
    EXPECT_EQ(pressed->presses, kPresses);
    engine::Input::Reset();
    engine::Screen::SetResolution(1024, 768);
  }
}

}  // namespace

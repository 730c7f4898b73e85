// Keyboard, mouse and gamepad feeding the event hub's move, release, turn and action
// events, on scripted input.
#include "framework/hub_input_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/player.h"
#include "framework/game_event_hub.h"

namespace {

using engine::KeyCode;
using engine::Vector2;

// Fixture that puts a scripted backend behind the static Input and records what the hub receives.
// A test scripts a change through `input`, steps the player so that one frame polls it, then reads
// the vectors and counters.
class HubInput : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<engine::ScriptedInputBackend>();
    // The unique_ptr is moved away on the next line, so the raw pointer has to be taken first; the
    // tests script all their input through it.
    input = backend.get();
    engine::Input::SetBackend(std::move(backend));
    engine::Input::InstallPollHook(player);
    engine::GameObject::Create("input")->AddComponent<HubInputSource>();
    GameEventHub::Vector2Event2.AddListener([this](Vector2 v) { moves.push_back(v); });
    GameEventHub::Vector2Event1.AddListener([this](Vector2) { ++releases; });
    GameEventHub::Vector2Event5.AddListener([this](Vector2 v) { turns.push_back(v); });
    GameEventHub::SignalEvent.AddListener([this] { ++actions; });
  }
  // Empties the recordings only. Keys, axes and the mouse keep their scripted state, so a test
  // must release them itself.
  void Clear() {
    moves.clear();
    turns.clear();
    releases = 0;
    actions = 0;
  }
  engine::Player player;
  engine::ScriptedInputBackend* input = nullptr;
  std::vector<Vector2> moves;
  std::vector<Vector2> turns;
  int releases = 0;
  int actions = 0;
};

TEST_F(HubInput, KeysAndTheLeftStickDragTheMovePadWhole) {
  struct Row {
    const char* name;
    KeyCode key;
    Vector2 direction;
  };
  const Row rows[] = {{"W", KeyCode::W, {0, 1}},          {"Up", KeyCode::UpArrow, {0, 1}},
                      {"S", KeyCode::S, {0, -1}},         {"Down", KeyCode::DownArrow, {0, -1}},
                      {"A", KeyCode::A, {-1, 0}},         {"D", KeyCode::D, {1, 0}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Clear();
    input->PressKey(row.key);
    player.Step();
    player.Step();
    // Two steps with one press give two moves, so the event repeats while the key is down instead
    // of firing once on the press.
    ASSERT_EQ(moves.size(), 2u) << "every frame while held";
    EXPECT_EQ(moves.back(), row.direction * HubInputSource::kFullDrag);
    input->ReleaseKey(row.key);
    player.Step();
    EXPECT_EQ(releases, 1);
    // The frame that sees the key go up sends a release and no last move, so the count stays at 2.
    EXPECT_EQ(moves.size(), 2u);
  }
  Clear();
  input->SetAxis(engine::Input::kGamepadLeftY, 0.1f);
  player.Step();
  EXPECT_TRUE(moves.empty()) << "within the dead zone";
  input->SetAxis(engine::Input::kGamepadLeftY, 0.5f);
  player.Step();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves.back(), Vector2(0, 0.5f) * HubInputSource::kFullDrag);
  // The stick jumps from 0.5 to -0.5 with no frame at rest between. That single step must yield
  // both a release and a move the new way; the release count was still 0 before it.
  input->SetAxis(engine::Input::kGamepadLeftY, -0.5f);
  player.Step();
  EXPECT_EQ(releases, 1) << "a change of direction releases first";
  EXPECT_EQ(moves.back(), Vector2(0, -0.5f) * HubInputSource::kFullDrag);
}

TEST_F(HubInput, TurnKeysSticksAndMouseDragsTurnAndActionsSignal) {
  input->PressKey(KeyCode::RightArrow);
  player.Step();
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_GT(turns.back().x, 0.0f);
  EXPECT_EQ(turns.back().y, 0.0f);
  input->ReleaseKey(KeyCode::RightArrow);
  // Drops the turn made by the key, so that the count below covers the mouse alone.
  Clear();
  // The pointer gets its starting place with the button up, and the press then has a frame of its
  // own. Neither step may turn.
  input->SetMousePosition({100, 100});
  player.Step();
  input->PressMouseButton(0);
  player.Step();
  input->SetMousePosition({130, 50});
  player.Step();
  ASSERT_EQ(turns.size(), 1u) << "only a drag turns";
  // From (100, 100) to (130, 50) the pointer moves by 30 across and -50 down or up; only the 30
  // reaches the event, and y is sent as 0.
  EXPECT_EQ(turns.back(), Vector2(30, 0));
  input->ReleaseMouseButton(0);
  player.Step();

  // Left Ctrl acts as the player's notes say; it did nothing in the house.
  for (KeyCode key : {KeyCode::Space, KeyCode::E, KeyCode::Return, KeyCode::LeftControl, KeyCode::JoystickButton0}) {
    // Each tap gets its own step, so the five keys must give five separate signals.
    input->TapKey(key);
    player.Step();
  }
  EXPECT_EQ(actions, 5);
  // Nothing has been cleared since before the mouse part, so this covers the drag as well as the
  // taps.
  EXPECT_TRUE(moves.empty()) << "there is no run key and nothing else moves";
}

}  // namespace

/*
 * Checks how named actions are turned into keys and how their state is asked for by name. Bindings
 * live in the settings component as group, dot and action; loading a group fills the manager's
 * table with its actions, and later queries go through that table to the static Input. A group
 * must therefore be loaded before querying, and a scripted key change shows only after the player
 * steps.
 */
#include "framework/input_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input_backend.h"
#include "engine/player.h"
#include "framework/settings_manager.h"

namespace {

using engine::KeyCode;

class KeyInput : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<engine::ScriptedInputBackend>();
    keys_ = backend.get();
    engine::Input::SetBackend(std::move(backend));
    engine::Input::InstallPollHook(player_);
    engine::GameObject* object = engine::GameObject::Create("managers");
    settings_ = object->AddComponent<SettingsManager>();
    auto& bindings = settings_->get_KeyBindings();
    // Starts from an empty map, so the exact table contents checked below depend only on the
    // entries added here.
    bindings.clear();
    bindings.insert_or_assign(u"Move.up", KeyCode::UpArrow);
    bindings.insert_or_assign(u"Move.down", KeyCode::DownArrow);
    // With nothing after the dot, this entry still belongs to the group and its action name is the
    // empty string.
    bindings.insert_or_assign(u"Move.", KeyCode::Space);
    bindings.insert_or_assign(u"Menu.back", KeyCode::Escape);
    bindings.insert_or_assign(u"Move", KeyCode::M);  // the prefix alone names nothing
    manager_ = object->AddComponent<InputManager>();
  }
  // Input is static and would otherwise carry this test's backend into the next one.
  void TearDown() override { engine::Input::Reset(); }

  engine::Player player_;
  engine::ScriptedInputBackend* keys_ = nullptr;
  SettingsManager* settings_ = nullptr;
  InputManager* manager_ = nullptr;
};

TEST_F(KeyInput, BindingsOfOneGroupFillTheTableByTheirActionNames) {
  manager_->LoadBindings(u"Move");
  std::vector<std::u16string> actions;
  for (const auto& [action, key] : manager_->get_KeyTable()) actions.push_back(action);
  // The vector comparison also fixes the order: actions come out as they were inserted. "Move.up"
  // loses "Move." and becomes "up", while plain "Move" is left out.
  EXPECT_EQ(actions, (std::vector<std::u16string>{u"up", u"down", u""}));

  manager_->LoadBindings(u"Menu");
  // Loading replaces the table; if it added to it, the size would be 4.
  ASSERT_EQ(manager_->get_KeyTable().size(), 1u);
  EXPECT_EQ(*manager_->get_KeyTable().Find(u"back"), KeyCode::Escape);
}

TEST_F(KeyInput, KeysAnswerByActionForTheFrameTheyChangeIn) {
  manager_->LoadBindings(u"Move");
  keys_->PressKey(KeyCode::UpArrow);
  keys_->PressKey(KeyCode::DownArrow);
  player_.Step();
  EXPECT_TRUE(manager_->GetKeyDown(u"up"));
  EXPECT_EQ(manager_->GetAxisDown(u"up", u"down"), 1.0f);  // both down: the positive wins
  // Both keys are still held, but the press belonged to the previous frame, so the down queries
  // and the axis fall back to nothing.
  player_.Step();
  EXPECT_FALSE(manager_->GetKeyDown(u"up"));
  EXPECT_EQ(manager_->GetAxisDown(u"up", u"down"), 0.0f);
  keys_->ReleaseKey(KeyCode::UpArrow);
  player_.Step();
  EXPECT_TRUE(manager_->GetKeyUp(u"up"));
  // This key has been held since the start. It must go up and be seen up for a frame before a new
  // press can count, which then gives -1 on its own.
  keys_->ReleaseKey(KeyCode::DownArrow);
  player_.Step();
  keys_->PressKey(KeyCode::DownArrow);
  player_.Step();
  EXPECT_EQ(manager_->GetAxisDown(u"up", u"down"), -1.0f);
}

TEST_F(KeyInput, AnUnknownActionIsNeverDown) {
  manager_->LoadBindings(u"Move");
  keys_->PressKey(KeyCode::UpArrow);
  player_.Step();
  // A name missing from the table answers false, and an axis built from two such names gives 0,
  // even while a bound key goes down.
  EXPECT_FALSE(manager_->GetKeyDown(u"jump"));
  EXPECT_FALSE(manager_->GetKeyUp(u"jump"));
  EXPECT_EQ(manager_->GetAxisDown(u"jump", u"duck"), 0.0f);
}

TEST_F(KeyInput, TheFirstManagerStaysTheInstance) {
  EXPECT_EQ(InputManager::Instance(), manager_);
  auto* second = engine::GameObject::Create("again")->AddComponent<InputManager>();
  EXPECT_EQ(InputManager::Instance(), manager_);
  // The step gives any delayed destruction a frame to happen, so the check shows that the second
  // manager is kept, though it does not become the instance.
  player_.Step();
  EXPECT_FALSE(second->isDestroyed());
}

}  // namespace

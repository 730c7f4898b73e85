/*
 * Maps action names to keys and passes key queries on to the engine's input. LoadBindings must run
 * before the queries can find anything, and the table is a copy, so later changes to the settings
 * need another call.
 */
#include "framework/input_manager.h"

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "framework/settings_manager.h"

void InputManager::Awake() {
  if (instance_ == nullptr) instance_ = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void InputManager::OnDestroy() {
  // A second manager being destroyed must not unregister the first.
  if (instance_ == this) instance_ = nullptr;
}

void InputManager::LoadBindings(std::u16string_view prefix) {
  keyTable_.clear();
  SettingsManager* settings = SettingsManager::Instance();
  if (settings == nullptr) return;
  for (const auto& [key, code] : settings->get_KeyBindings()) {
    // The prefix and one separator character, then the action's name.
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) continue;
    // With prefix Kb, Kb_Jump becomes Jump. The size check above ensures the separator position
    // exists, and if two keys give the same name the later one wins.
    keyTable_.insert_or_assign(key.substr(prefix.size() + 1), code);
  }
}

const engine::KeyCode* InputManager::Find(std::u16string_view action) const {
  return keyTable_.Find(std::u16string(action));
}

bool InputManager::GetKeyDown(std::u16string_view action) const {
  const engine::KeyCode* key = Find(action);
  return key != nullptr && engine::Input::GetKeyDown(*key);
}

bool InputManager::GetKeyUp(std::u16string_view action) const {
  const engine::KeyCode* key = Find(action);
  return key != nullptr && engine::Input::GetKeyUp(*key);
}

float InputManager::GetAxisDown(std::u16string_view positive, std::u16string_view negative) const {
  // The positive action is asked first, so it wins when both keys go down together.
  if (GetKeyDown(positive)) return 1.0f;
  if (GetKeyDown(negative)) return -1.0f;
  return 0.0f;
}

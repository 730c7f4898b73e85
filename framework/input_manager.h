#pragma once
// Answers keyboard questions by action name instead of by key: a table from action
// names to keys, filled from one group of the settings' key bindings. Persistent; the
// first manager that wakes is the instance (a second one stays alive unregistered).
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/input/key_code.h"
#include "engine/ordered_map.h"

class InputManager : public engine::Behaviour {
 public:
  static InputManager* Instance() { return instance_; }

  void Awake() override;
  void OnDestroy() override;

  // Empties the table, then takes every binding whose key starts with the prefix: the
  // text after the prefix and one separator character names the action.
  void LoadBindings(std::u16string_view prefix);
  // False for an action the table does not hold.
  bool GetKeyDown(std::u16string_view action) const;
  bool GetKeyUp(std::u16string_view action) const;
  // 1 when the positive action's key went down this frame, else -1 for the negative
  // one's, else 0.
  float GetAxisDown(std::u16string_view positive, std::u16string_view negative) const;

  const engine::OrderedMap<std::u16string, engine::KeyCode>& get_KeyTable() const { return keyTable_; }

 private:
  inline static InputManager* instance_ = nullptr;
  const engine::KeyCode* Find(std::u16string_view action) const;

  std::string spareText_;
  engine::OrderedMap<std::u16string, engine::KeyCode> keyTable_;
};

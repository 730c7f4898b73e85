#pragma once
// A scene object the player can be prompted to use during the collection phase: the game
// manager keeps a list of them and switches one on now and then; switched on, the object
// selects an item of the level and shows until it is switched off.
//
// FIXME: first share, what the tutorial and the material sequence use (registration,
// the named selection, the show flag); the prompt panel, its sound, effect, time-out and
// random selection come with the prompt itself.
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/ref.h"

class ItemData;

class InteractiveObject : public engine::Behaviour {
 public:
  // Registers with the level's game manager.
  void Start() override;

  // On: Activate with the entry name; off: Deactivate.
  void SetActivated(bool on, const std::optional<std::u16string>& entryName);
  // Selects the level's first item with the entry's id and shows.
  virtual void Activate(const std::optional<std::u16string>& entryName);
  virtual void Deactivate();

  float get_Delay() const { return displayTime_; }
  void set_Delay(float seconds) { displayTime_ = seconds; }
  ItemData* get_SelectedEntry() const;
  bool get_WasActivated() const { return done_; }
  bool get_IsShowing() const { return showing_; }

 private:
  float displayTime_ = 0.0f;
  engine::Ref<ItemData> selectedEntry_;
  bool done_ = false;
  bool showing_ = false;
};

#pragma once
// A scene object the player can be prompted to use during the collection phase: the game
// manager keeps a list of them and switches one on now and then; switched on, the object
// picks an item of the level, shows for its display time and then hides, once.
//
// FIXME: first share, the part the game manager drives (registration, selection, the
// show and hide flags and their routines); the prompt panel that follows the object on
// screen and its looping sound come with the prompt itself.
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"

class GameManager;
class ItemData;

class InteractiveObject : public engine::Behaviour {
 public:
  void Start() override;

  // On: Activate with the entry name (none from the manager's own rounds); off: Deactivate.
  void SetActivated(bool on, const std::optional<std::u16string>& entryName);
  virtual void Activate(const std::optional<std::u16string>& entryName);
  virtual void Deactivate();
  // Starts hiding (the effect player's event ends the prompt early).
  void OnTriggered();

  float get_Delay() const { return displayTime_; }
  void set_Delay(float seconds) { displayTime_ = seconds; }
  ItemData* get_SelectedEntry() const;
  bool get_WasActivated() const { return done_; }
  bool get_IsShowing() const { return showing_; }
  GameManager* get_GameManager();

 protected:
  void SelectEntry(const std::optional<std::u16string>& entryName);

 private:
  static constexpr float kHideSeconds = 0.25f;
  // Random draws of the selection: enough to find any unclaimed live item of a level.
  static constexpr int kMaxSelectionDraws = 256;

  engine::Routine ShowRoutine();
  engine::Routine HideRoutine();

  float displayTime_ = 0.0f;
  engine::Ref<ItemData> selectedEntry_;
  bool done_ = false;
  bool showing_ = false;
  engine::Ref<GameManager> gameManager_;
};

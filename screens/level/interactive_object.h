#pragma once
// A scene object the player is prompted to use during the collection phase. The game
// manager switches it on now and then (or the scripted director does, by entry name);
// it then picks one of the level's items, shows a prompt panel that follows it on
// screen, loops its sound, and hides again when its display time runs out or its effect
// player fires. It is shown at most once: done is never cleared.
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "ui/controls/examples/df_follow_object.h"
#include "ui/tweens/df_playable_base.h"

class GameManager;
class ItemData;

class InteractiveObject : public engine::Behaviour {
 public:
  static constexpr float kHideSeconds = 0.25f;

  void SetActivated(bool on, const std::optional<std::u16string>& entryName);
  virtual void Activate(const std::optional<std::u16string>& entryName);
  virtual void Deactivate();

  float get_Delay() const { return displayTime_; }
  void set_Delay(float seconds) { displayTime_ = seconds; }
  ItemData* get_SelectedEntry() const;
  // The selected item's name for the prompt's bindings; empty while none is selected.
  std::u16string get_SelectedEntryName() const;
  bool get_WasActivated() const { return done_; }
  bool get_IsShowing() const { return showing_; }
  // The effect player's Played handler: starts hiding.
  void OnTriggered();
  GameManager* get_GameManager();

  // Picks the selected entry: by identifier, else (when none is selected yet) at random
  // among the level's active items that were not prompted yet; none when no such item.
  void SelectEntry(const std::optional<std::u16string>& entryName);
  dfFollowObject* get_Prompt() const { return prompt_.get(); }

  void Start() override;

  // Scene data.
  void set_PromptPrefab(engine::GameObject* value) { promptPrefab_ = value; }
  void set_SoundName(std::u16string value) { soundName_ = std::move(value); }

 private:
  void BuildPrompt();
  engine::Routine ShowRoutine();
  engine::Routine HideRoutine();

  engine::Ref<engine::GameObject> promptPrefab_;
  float displayTime_ = 0.0f;
  std::u16string soundName_;
  engine::Ref<engine::AudioSource> soundSource_;
  engine::Ref<ItemData> selectedEntry_;
  engine::Ref<dfFollowObject> prompt_;
  engine::Ref<dfPlayableBase> hideTween_;
  bool done_ = false;
  bool showing_ = false;
  engine::Ref<GameManager> gameManager_;
  std::vector<engine::Ref<dfPlayableBase>> tweens_;
};

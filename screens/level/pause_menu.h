#pragma once
// Pauses and resumes a level: the back button (while pausing is allowed) and the pause
// panel's controls toggle it. Pausing stops game time, raises Paused, disables the
// gameplay controller and pauses the audio; resuming does the opposite and takes the
// volumes back into the settings. It also leaves the level (a fade, then the session's
// exit), fills the panel's sliders once, and offers the settings to data bindings.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "ui/tweens/df_tween_event_binding.h"

class GameManager;
class SessionManager;

class PauseMenu : public engine::Behaviour {
 public:
  // Names the scene's data must match.
  static constexpr std::u16string_view kMusicSliderName = u"MusicVolumeSlider";
  static constexpr std::u16string_view kSoundSliderName = u"SoundVolumeSlider";
  static constexpr std::u16string_view kCameraSliderName = u"CameraSensitivitySlider";
  static constexpr std::u16string_view kPanelSoundName = u"pause_panel";
  static constexpr float kLeaveFadeSeconds = 1.0f;
  // The pause panel's show and hide tweens, started by the events of these names.
  static constexpr std::u16string_view kShowTweenName = u"PauseShow";
  static constexpr std::u16string_view kHideTweenName = u"PauseHide";
  static constexpr std::u16string_view kPausedEventName = u"Paused";
  static constexpr std::u16string_view kResumedEventName = u"Resumed";

  using PauseEvent = std::function<void()>;

  // [SECTION] events (fields by these names for the panel's tween bindings)
  engine::Event<> Paused;
  engine::Event<> Resumed;
  engine::Event<>::Token add_Paused(PauseEvent handler) { return Paused.AddListener(std::move(handler)); }
  template <class T>
  void add_Paused(T* object, void (T::*method)()) {
    Paused.AddListener(object, method);
  }
  template <class T>
  void remove_Paused(T* object, void (T::*method)()) {
    Paused.RemoveListener(object, method);
  }
  void remove_Paused(engine::Event<>::Token token) { Paused.RemoveListener(token); }
  engine::Event<>::Token add_Resumed(PauseEvent handler) { return Resumed.AddListener(std::move(handler)); }
  template <class T>
  void add_Resumed(T* object, void (T::*method)()) {
    Resumed.AddListener(object, method);
  }
  template <class T>
  void remove_Resumed(T* object, void (T::*method)()) {
    Resumed.RemoveListener(object, method);
  }
  void remove_Resumed(engine::Event<>::Token token) { Resumed.RemoveListener(token); }

  // [SECTION] pausing
  void TogglePause() { SwitchPause(); }
  // The pause button's entry; the same as TogglePause.
  void OnPauseClicked() { SwitchPause(); }
  bool get_IsPaused() const { return paused; }
  bool get_CanPause() const { return canPause; }
  void set_CanPause(bool value) { canPause = value; }

  // [SECTION] leaving
  // Leaves the survival session to the menu; once.
  void QuitSession();
  // Once: resumes when paused, then fades out and hands over to the game manager.
  void FadeOutAndLeave();
  void ResetLeaving() { leaving = false; }
  bool get_IsLeaving() const { return leaving; }

  // [SECTION] settings for the panel's data bindings (the setters store only)
  static float get_SoundVolume();
  static void set_SoundVolume(float value);
  static float get_MusicVolume();
  static void set_MusicVolume(float value);
  static float get_CameraSensitivity();
  static void set_CameraSensitivity(float value);
  // Music volume, then sound volume, to the audio manager; then the settings file is saved.
  static void ApplyAudioSettings();
  // Sets the named slider's value and notifies its bindings even when it did not change.
  static void SetSliderValue(std::u16string_view objectName, float value);

  // [SECTION] the panel's tweens
  // Each binding under the tween root listens to this menu; the show and hide tweens
  // start on Paused and Resumed.
  void BindTweenEvents();
  void RebindTweens() { BindTweenEvents(); }
  void PlayPanelSound();
  bool get_TweensBound() const { return tweensBound; }

  // [SECTION] cached managers
  SessionManager* get_Session();
  GameManager* get_GameManager();

  // Scene data: the behaviour disabled while paused and when leaving; when the scene
  // sets none, the first player controller found at start.
  engine::Ref<engine::Behaviour> gameplayController;
  engine::Ref<engine::GameObject> tweenRoot;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SwitchPause();
  void OnSessionDayEnding() { leaving = true; }
  void OnSessionDayJournalReady() { leaving = false; }
  void OnSessionReleased() { session_.reset(); }
  void OnGameManagerEvent17() { gameManager_.reset(); }

  engine::Ref<GameManager> gameManager_;
  engine::Ref<SessionManager> session_;
  bool paused = false;
  bool canPause = false;
  bool leaving = false;
  bool slidersPending = true;
  bool tweensBound = false;
  // Held weakly: a binding destroyed while the step runs (or since) is passed over.
  std::vector<engine::Ref<dfTweenEventBinding>> tweenBindings;
};

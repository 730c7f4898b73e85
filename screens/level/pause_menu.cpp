/*
 * Pausing is one switch with two flags: paused holds the state and leaving locks it. The back
 * button, the panel's buttons and both leave methods go through SwitchPause, which does nothing
 * once leaving is set, so a leave resumes first and marks itself afterwards. Start binds the
 * panel's tweens to the reflected events and subscribes to the session, whose DayEnding and
 * Signal34 set and clear leaving. The two managers are looked up on demand and cached until their
 * own events drop them.
 */
#include "screens/level/pause_menu.h"

#include "engine/input/input.h"
#include "engine/time.h"
#include "framework/audio_manager.h"
#include "framework/game_manager.h"
#include "framework/scene_fade_controller.h"
#include "framework/scene_utils.h"
#include "framework/screen_transition.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "simulation/session_manager.h"
#include "engine/reflection.h"
#include "engine/text/utf16.h"
#include "ui/controls/df_slider.h"
#include "ui/tweens/df_playable_base.h"
#include "ui/tweens/df_tween_event_binding.h"
#include "world/character/player_controller.h"

// The tween bindings name their start events by these strings, so they must stay equal to
// kPausedEventName and kResumedEventName.
ENGINE_REFLECT(PauseMenu, engine::Behaviour) {
  r.Event("Paused", &PauseMenu::Paused);
  r.Event("Resumed", &PauseMenu::Resumed);
}

// [SECTION] pausing

void PauseMenu::SwitchPause() {
  if (leaving) return;
  // paused still holds the old state here: true means this call resumes and enables the
  // controller, false means it pauses and disables it.
  if (engine::Behaviour* controller = gameplayController.get()) controller->set_enabled(paused);
  AudioManager* audio = AudioManager::Instance();
  if (paused) {
    // Listeners run before the clock and the flag change, so get_IsPaused still answers true
    // inside them. The pause panel's handler applies and saves moved sliders here, ahead of the
    // volumes being read back from the audio below.
    Resumed.Invoke();
    engine::Time::set_timeScale(1.0f);
    paused = false;
    // The state is passed, not toggled: a persistent audio manager paused by someone
    // else must not end up playing while this menu shows paused, or the other way round.
    if (audio != nullptr) audio->SetPaused(false);
    if (SettingsManager* settings = SettingsManager::Instance()) settings->ReadVolumesFromAudio();
  } else {
    Paused.Invoke();
    engine::Time::set_timeScale(0.0f);
    paused = true;
    if (audio != nullptr) audio->SetPaused(true);
  }
}

void PauseMenu::Update() {
  // canPause gates the back button alone; TogglePause and OnPauseClicked skip it, so a shown panel
  // can still be resumed after pausing is disallowed.
  if (canPause && engine::Input::GetButtonUp(engine::Input::kBackButton) && !leaving &&
      !ScreenTransition::get_IsRunning()) {
    SwitchPause();
  }
  // One attempt: the flag drops before the settings lookup, so later frames skip this block
  // whatever the lookup gave.
  if (slidersPending) {
    slidersPending = false;
    SettingsManager* settings = SettingsManager::Instance();
    if (settings == nullptr) return;
    SetSliderValue(kMusicSliderName, settings->get_MusicVolume());
    SetSliderValue(kSoundSliderName, settings->get_EffectsVolume());
    SetSliderValue(kCameraSliderName, settings->get_CameraSensitivity());
  }
}

void PauseMenu::SetSliderValue(std::u16string_view objectName, float value) {
  engine::GameObject* object = engine::GameObject::Find(engine::ToUtf8(objectName));
  dfSlider* slider = object != nullptr ? object->GetComponent<dfSlider>() : nullptr;
  if (slider == nullptr) return;
  slider->set_Value(value);
  slider->OnValueChanged();
}

// [SECTION] the panel's tweens

void PauseMenu::BindTweenEvents() {
  engine::GameObject* root = tweenRoot.get();
  if (root == nullptr) return;
  tweenBindings.clear();
  for (dfTweenEventBinding* found : root->GetComponentsInChildren<dfTweenEventBinding>(true)) {
    tweenBindings.emplace_back(found);
  }
  // Bindings are collected first and bound in a second pass, because Bind may run code that
  // destroys others further down the list; get() then gives null where a raw pointer would dangle.
  for (const engine::Ref<dfTweenEventBinding>& held : tweenBindings) {
    dfTweenEventBinding* binding = held.get();
    if (binding == nullptr) continue;
    binding->EventSource = this;
    // A missing tween, or one that is not a dfPlayableBase, yields an empty name; the binding then
    // keeps the StartEvent it came with and is still bound.
    const auto* tween = dynamic_cast<const dfPlayableBase*>(binding->Tween.get());
    const std::u16string name = tween != nullptr ? tween->get_TweenName() : std::u16string();
    // The tween's code, or an earlier binding's, may have destroyed this one.
    binding = held.get();
    if (binding == nullptr) continue;
    if (name == kShowTweenName) {
      binding->StartEvent = std::u16string(kPausedEventName);
    } else if (name == kHideTweenName) {
      binding->StartEvent = std::u16string(kResumedEventName);
    }
    binding->Bind();
  }
  tweensBound = true;
}

void PauseMenu::PlayPanelSound() {
  if (tweensBound) SceneUtils::PlaySoundByName(kPanelSoundName, false, nullptr, 0.0f);
}

// [SECTION] leaving

void PauseMenu::QuitSession() {
  if (leaving) return;
  // Resume first, then disable: resuming enables the controller, and it must stay
  // disabled while the leave fade runs.
  if (paused) SwitchPause();
  if (engine::Behaviour* controller = gameplayController.get()) controller->set_enabled(false);
  if (GameManager* manager = get_GameManager()) {
    // The manager may be gone when the one-second fade ends; the weak reference turns the late
    // call into a no-op.
    engine::Ref<GameManager> target(manager);
    StartCoroutine(SceneFadeController::FadeRoutine(false, false, false, nullptr, false,
                                                    [target] {
                                                      if (GameManager* m = target.get()) m->LeaveToMenu();
                                                    },
                                                    kLeaveFadeSeconds, 0.0f));
  }
  // The session is told at once, without waiting for the fade; the request flag goes first so that
  // it is already set while ExitSession runs.
  if (SessionManager* session = get_Session()) {
    session->set_QuitRequested(true);
    session->ExitSession();
  }
  // Set last, so the flag ends true even if the exit raised Signal34, whose handler clears it.
  leaving = true;
}

void PauseMenu::FadeOutAndLeave() {
  // One leave: a second request during the fade is ignored. Resume before marking the
  // leave, since the pause switch does nothing once leaving is set.
  if (leaving) return;
  if (paused) SwitchPause();
  leaving = true;
  if (GameManager* manager = get_GameManager()) {
    engine::Ref<GameManager> target(manager);
    StartCoroutine(SceneFadeController::FadeRoutine(false, false, false, nullptr, false,
                                                    [target] {
                                                      if (GameManager* m = target.get()) m->QuitGame();
                                                    },
                                                    kLeaveFadeSeconds, 0.0f));
  }
}

// [SECTION] settings

float PauseMenu::get_SoundVolume() { return SettingsManager::Instance()->get_EffectsVolume(); }
// These accessors and ApplyAudioSettings use the instance directly, so a SettingsManager must
// exist; the pause panel's handlers test for one before calling.
void PauseMenu::set_SoundVolume(float value) { SettingsManager::Instance()->set_EffectsVolume(value); }
float PauseMenu::get_MusicVolume() { return SettingsManager::Instance()->get_MusicVolume(); }
void PauseMenu::set_MusicVolume(float value) { SettingsManager::Instance()->set_MusicVolume(value); }
float PauseMenu::get_CameraSensitivity() { return SettingsManager::Instance()->get_CameraSensitivity(); }
void PauseMenu::set_CameraSensitivity(float value) { SettingsManager::Instance()->set_CameraSensitivity(value); }

void PauseMenu::ApplyAudioSettings() {
  SettingsManager* settings = SettingsManager::Instance();
  settings->ApplyMusicVolume();
  settings->ApplyEffectsVolume();
  settings->SaveSettings(false);
}

// [SECTION] cached managers and lifecycle

SessionManager* PauseMenu::get_Session() {
  if (SessionManager* live = session_.get()) return live;
  SessionManager* found = ServiceLocator::Get<SessionManager>();
  session_ = found;
  // Attached once per lookup, since a live cached session returns above; on release the handler
  // empties the cache and the next call looks again.
  if (found != nullptr) found->get_Released().AddListener(this, &PauseMenu::OnSessionReleased);
  return found;
}

GameManager* PauseMenu::get_GameManager() {
  GameManager* cached = gameManager_.get();
  if (cached != nullptr && cached->gameObject() != nullptr) return cached;
  GameManager* found = ServiceLocator::Get<GameManager>();
  gameManager_ = found;
  if (found != nullptr) found->add_Event17(this, &PauseMenu::OnGameManagerEvent17);
  return found;
}

void PauseMenu::Start() {
  BindTweenEvents();
  leaving = false;
  if (SessionManager* session = get_Session()) {
    session->get_Event(SessionEvent::DayEnding).AddListener(this, &PauseMenu::OnSessionDayEnding);
    session->get_Event(SessionEvent::Signal34).AddListener(this, &PauseMenu::OnSessionDayJournalReady);
  }
  if (!gameplayController) gameplayController = engine::Object::FindObjectOfType<PlayerController>();
}

void PauseMenu::OnDestroy() {
  // Reads the cache rather than get_Session, which could look up a session and subscribe this
  // dying menu to it. A session that outlives the menu must not keep listeners pointing at it.
  if (SessionManager* session = session_.get()) {
    session->get_Event(SessionEvent::DayEnding).RemoveListener(this, &PauseMenu::OnSessionDayEnding);
    session->get_Event(SessionEvent::Signal34).RemoveListener(this, &PauseMenu::OnSessionDayJournalReady);
    session->get_Released().RemoveListener(this, &PauseMenu::OnSessionReleased);
  }
}

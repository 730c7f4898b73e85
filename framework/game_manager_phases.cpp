// The level's phases once the house stands: the intro (fade in, the one-time hint), the
// collection, the end sequence, and the hand-over of the results to the shelter.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/value.h"
#include "framework/achievement_store.h"
#include "framework/analytics_helper.h"
#include "framework/audio_manager.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/prefs_util.h"
#include "framework/profile_store.h"
#include "framework/scene_fade_controller.h"
#include "framework/scene_loading_manager.h"
#include "framework/scene_utils.h"
#include "framework/settings_manager.h"
#include "framework/timestamped_name.h"
#include "screens/level/fade_image_holder.h"
#include "screens/level/hud_panel.h"
#include "screens/level/linked_object_group.h"
#include "screens/level/notification_feed.h"
#include "screens/level/one_time_hint.h"
#include "screens/level/pause_menu.h"
#include "screens/menu/panel_switch.h"
#include "simulation/session_names.h"
#include "ui/tweens/df_playable_base.h"
#include "ui/tweens/df_tween_event_binding.h"
#include "world/character/carrier.h"
#include "world/character/item_data.h"
#include "world/character/name_registry.h"
#include "world/character/player_controller.h"
#include "world/character/player_motor.h"
#include "world/character/scene_links.h"
#include "world/character/tinted_marker.h"

namespace names = framework_names;

namespace {

// Skips the raise when nobody listens.
void RaiseHeard(engine::Event<>& event) {
  if (!event.empty()) event.Invoke();
}

// Switches off the whole game object, not just the component, and accepts null so that references
// can be passed without a check.
void Hide(engine::Component* component) {
  if (component != nullptr) component->gameObject()->SetActive(false);
}

// Null when there is no settings manager, so callers must check before recording anything. The
// store belongs to the settings manager and is not to be deleted.
AchievementStore* Achievements() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? &settings->get_Achievements() : nullptr;
}

}  // namespace

// Does nothing while the scene links are missing, and the request is not remembered. The intro
// calls it with (true, false) and the collection with (false, true), which undoes the intro's
// limits; one flag drives all three action settings.
void GameManager::SetCharacterControls(bool runDisabled, bool actions) {
  SceneLinks* links = get_SceneLinks();
  if (links == nullptr) return;
  if (PlayerMotor* motor = links->get_ThirdLink()) motor->SetMovementFlags(runDisabled, true);
  if (PlayerController* controller = links->get_FirstLink()) controller->SetActionFlags(actions, actions, actions);
}

// [SECTION] required items

void GameManager::BeginRequiredList() {
  GameDefinition* definition = Definition();
  if (definition == nullptr || !definition->HasObjectsB()) return;
  // The manager keeps its own list, so items crossed off during the level leave the definition's
  // list as it was.
  wantedItems_ = definition->get_FilteredItemsB();
  ShowRequiredList();
}

// Starts a new RequiredListRoutine on each call, which adds the whole list to the feed, so one
// call per level is enough.
void GameManager::ShowRequiredList() {
  if (NotificationFeed* feed = requiredFeed_.get()) feed->SetVisible(true);
  StartCoroutine(RequiredListRoutine());
}

engine::Routine GameManager::RequiredListRoutine() {
  if (NotificationFeed* feed = requiredFeed_.get()) {
    for (const auto& item : wantedItems_) feed->Add(item.get(), true, false);
    feed->Relayout(false);
  }
  while (introRunning_) co_await engine::NextFrame{};
  // Empties the pick queue once a frame until StartPhaseSequence clears collecting_.
  while (collecting_) {
    // Every pick of the frame leaves the feed, not only the last one.
    for (const auto& picked : pickedQueue_) {
      NotificationFeed* feed = requiredFeed_.get();
      if (feed != nullptr && picked.get() != nullptr) feed->Remove(picked.get(), true, true);
    }
    // Clears after the walk, not inside it, so the loop's iterators stay valid. The queue is
    // emptied even when there is no feed, so it cannot grow through the level.
    pickedQueue_.clear();
    co_await engine::NextFrame{};
  }
}

// Applies to mode 5 alone. HasObjectsB is tested as well as the empty list, because a level with
// no required items also has an empty list and must not count as finished. The flag is only ever
// set here, so leaving the zone afterwards does not take it back.
void GameManager::CheckObjective() {
  if (ModeType() != 5) return;
  GameDefinition* definition = Definition();
  if (definition == nullptr || !definition->HasObjectsB() || !wantedItems_.empty()) return;
  SceneLinks* links = get_SceneLinks();
  PlayerController* controller = links != nullptr ? links->get_FirstLink() : nullptr;
  if (controller != nullptr && controller->get_IsInDropZone()) objectiveReached_ = true;
}

// [SECTION] intro

void GameManager::BeginIntro() {
  SceneUtils::Log("GameManager: the intro begins");
  if (HudPanel* hud = get_Hud()) {
    // The bindings are found by their tween's name and pointed at this manager; those with another
    // name or another kind of tween are passed over. True includes inactive children, so hidden
    // HUD parts are bound too.
    std::vector<dfTweenEventBinding*> bindings = hud->GetComponentsInChildren<dfTweenEventBinding>(true);
    for (dfTweenEventBinding* binding : bindings) {
      auto* tween = dynamic_cast<dfPlayableBase*>(binding->Tween.get());
      if (tween == nullptr || tween->get_TweenName() != names::kIntroTweenName) continue;
      binding->EventSource = engine::Ref<engine::Component>(this);
      binding->StartEvent = std::u16string(names::kIntroTweenEvent);
      binding->Bind();
    }
  }
  // The group's owner announces the linked panel: its show answers Event12.
  if (LinkedObjectGroup* group = linkedObjectGroup_.get()) {
    // Must be in place before the collection starts, because ShowLinkedPanel does nothing while
    // Event12 has no listener.
    if (auto* owner = dynamic_cast<TweenPanel*>(group->get_Owner())) Event12.AddListener(owner, &TweenPanel::Show);
  }
  if (auto* menu = engine::Object::FindObjectOfType<PauseMenu>()) menu->set_CanPause(true);
  if (TintedMarker* marker = get_TaggedController()) marker->SetTint(false);
  // Running and the three actions stay off during the intro; StartCollection gives them back.
  SetCharacterControls(true, false);
  if (SceneLinks* links = get_SceneLinks()) {
    if (Carrier* carrier = links->get_SecondLink()) carrier->RefreshHud();
  }
  // RequiredListRoutine waits on this flag, which stays set through the fade and the hint until
  // StartCollection clears it.
  introRunning_ = true;
  StartCoroutine(SceneFadeController::FadeRoutine(true, false, false, nullptr, false, [this] { OnIntroFaded(); },
                                                  kIntroFadeSeconds, 0.0f));
}

// Mode 1 takes the short way: no hint, no interactive objects, just Event3. Its HUD sequence
// starts later, from StartCollection.
void GameManager::OnIntroFaded() {
  if (ModeType() != 1) {
    StartCoroutine(AfterIntroRoutine());
    return;
  }
  if (!Event3.empty()) {
    engine::Debug::Log(std::string(names::kIntroEventRaisedLog));
    Event3.Invoke();
  } else {
    engine::Debug::Log(std::string(names::kIntroEventUnheardLog));
  }
}

// Awaiting the hint holds Event3 back until the hint is closed. If the hint was seen before,
// HintRoutine returns at once and the event follows directly.
engine::Routine GameManager::AfterIntroRoutine() {
  co_await HintRoutine(false);
  if (!Event3.empty()) {
    engine::Debug::Log(std::string(names::kIntroEventRaisedLog));
    Event3.Invoke();
  } else {
    engine::Debug::Log(std::string(names::kIntroEventUnheardLog));
  }
  // Started rather than awaited, so the HUD sequence does not wait for the interactive objects.
  StartCoroutine(InteractiveActivationRoutine());
  StartHudSequence();
}

// Builds prefix, mode number and display text, in that order; mode 5 gives the prefix, then "5",
// then the text. Each mode thus has its own hint, and a changed display text makes the hint due
// again.
std::u16string GameManager::HintKey(int mode) {
  return std::u16string(names::kHintKeyPrefix) + engine::ToUtf16(std::to_string(mode)) +
         std::u16string(SettingsManager::DisplayText);
}

// Shows the hint, holds the character still while it is open, then stores the key that suppresses
// it next time. With force set, the stored key is ignored.
engine::Routine GameManager::HintRoutine(bool force) {
  if (!force && engine::PlayerPrefs::HasKey(HintKey(ModeType()))) co_return;
  OneTimeHint* hint = hint_.get();
  SceneLinks* links = get_SceneLinks();
  PlayerMotor* motor = links != nullptr ? links->get_ThirdLink() : nullptr;
  // Going by its use here, get_WasShown means the hint is open now: false allows Show, and the
  // loop below waits until it turns false again or the hint is gone.
  if (hint != nullptr && !hint->get_WasShown()) {
    if (motor != nullptr) motor->SetStopped(true);
    hint->Show();
  }
  while (hint_.get() != nullptr && hint_->get_WasShown()) co_await engine::NextFrame{};
  // Frames may have passed during the wait, so the links and the motor are looked up again instead
  // of reusing the earlier pointers.
  links = get_SceneLinks();
  motor = links != nullptr ? links->get_ThirdLink() : nullptr;
  if (motor != nullptr) motor->SetStopped(false);
  // Only the key's presence is read; the value says when the hint was seen.
  engine::PlayerPrefs::SetString(HintKey(ModeType()), engine::ToUtf16(TimeStamp(LocalTime(std::time(nullptr)))));
}

void GameManager::StartHudSequence() {
  if (HudPanel* hud = get_Hud()) hud->StartSequence();
}

// [SECTION] collection

void GameManager::StartCollection() {
  // Opens the playing phase by undoing what BeginIntro limited.
  SceneUtils::Log("GameManager: the collection begins");
  if (AudioManager* audio = AudioManager::Instance()) audio->ResumeMusic();
  // Both flags change in the same call. RequiredListRoutine leaves its intro wait when
  // introRunning_ falls and would end at once if collecting_ were still false.
  collecting_ = true;
  introRunning_ = false;
  SetCharacterControls(false, true);
  ShowLinkedPanel(true);
  SceneUtils::PlaySoundByName(names::kCollectionStartSound, false, nullptr, 0.0f);
  // Mode 1 stops here, so the drop-off marker neither pulses nor slides in and Event2 is not
  // raised.
  if (ModeType() == 1) {
    StartHudSequence();
    return;
  }
  if (TintedMarker* marker = get_TaggedController()) {
    marker->StartPulse();
    marker->Slide(true, kMarkerSlideInSeconds);
  }
  RaiseHeard(Event2);
}

void GameManager::ShowLinkedPanel(bool show) {
  if (!show) {
    if (engine::Behaviour* panel = linkedPanel_.get()) panel->gameObject()->SetActive(false);
    return;
  }
  SceneLinks* links = get_SceneLinks();
  Carrier* carrier = links != nullptr ? links->get_SecondLink() : nullptr;
  // Int24 on the carrier records that the panel was announced. It is set after the raise, so a
  // call that finds no listener leaves it unset and a later call can still announce. Hiding the
  // panel does not reset it.
  if (Event12.empty() || carrier == nullptr || carrier->get_Int24()) return;
  Event12.Invoke();
  carrier->set_Int24(true);
}

// [SECTION] end sequence

void GameManager::StartPhaseSequence() {
  // Pausing is switched off before the routine starts, so the pause menu cannot interrupt the
  // ending. Clearing collecting_ also ends the loop in RequiredListRoutine.
  SceneUtils::Log("GameManager: the end sequence begins");
  if (auto* menu = engine::Object::FindObjectOfType<PauseMenu>()) menu->set_CanPause(false);
  collecting_ = false;
  StartCoroutine(EndSequenceRoutine());
}

// Freezes the character, shows the ending camera, waits for the pose, flashes white and then
// black, stores the results and loads the shelter. The steps after the pose are timed by fixed
// waits rather than by the flashes reporting back.
engine::Routine GameManager::EndSequenceRoutine() {
  SceneLinks* links = get_SceneLinks();
  PlayerController* controller = links != nullptr ? links->get_FirstLink() : nullptr;
  PlayerMotor* motor = links != nullptr ? links->get_ThirdLink() : nullptr;
  // Stopping the motor also holds the character in place, which matters because the drop zone is
  // read below and again in RecordResults after the flashes.
  if (motor != nullptr) motor->SetStopped(true);
  if (controller != nullptr) controller->SetActionFlags(false, false, false);
  if (TintedMarker* marker = get_TaggedController()) marker->SetTint(false);

  const bool success = controller != nullptr && controller->get_IsInDropZone();
  const int mode = ModeType();
  AchievementStore* achievements = Achievements();
  if (success) {
    if (controller != nullptr) controller->OpenContainer();
    // Mode 1 earns no ending achievement. Elsewhere character 2 gets both inside achievements,
    // other characters just the first.
    if (mode != 1 && achievements != nullptr) {
      achievements->UnlockAchievement(names::kEndInsideAchievement);
      ProfileStore* profile = ProfileStore::Instance();
      if (profile != nullptr && profile->get_PlayerCharacter() == 2) {
        achievements->UnlockAchievement(names::kEndInsideSecondAchievement);
      }
    }
  } else {
    if (controller != nullptr) controller->UpdateTarget();
    if (mode != 1 && achievements != nullptr) achievements->UnlockAchievement(names::kEndOutsideAchievement);
  }
  // The camera step and the holder's tag are chosen by the same result, so the movement fits the
  // camera it is applied to.
  const TweenTarget step = success ? successStep_ : failureStep_;
  engine::GameObject* holder = engine::GameObject::FindWithTag(success ? names::kEndSuccessTag : names::kEndFailureTag);
  if (holder != nullptr && holder->transform()->childCount() > 0) {
    // The ending camera is taken by position, as the holder's first child, so the order of
    // children in the scene matters.
    engine::GameObject* camera = holder->transform()->GetChild(0)->gameObject();
    camera->SetActive(true);
    step.MoveBy(camera);
  }
  if (engine::Camera* main = engine::Camera::main()) Hide(main);
  Hide(linkedObjectGroup_.get());
  Hide(get_Hud());
  Hide(scriptedPanel_.get());
  Hide(endHiddenA_.get());
  Hide(endHiddenB_.get());
  if (motor != nullptr) motor->SetMarkersVisible(false);

  // The ending pose: waited for in steps, but never longer than the wait limit.
  float waited = 0.0f;
  // Counts the nominal 0.05 s steps, not measured time, so the limit of 5 s is reached after about
  // 100 polls. The controller is fetched again after each wait; if it has gone, the loop ends
  // without an error.
  while (controller != nullptr && !controller->get_Flag61()) {
    if (waited >= kWaitLimitSeconds) {
      engine::Debug::LogError("GameManager: the character did not reach its ending pose in 5 s; going on");
      break;
    }
    co_await engine::WaitForSeconds(kEndingPollSeconds);
    waited += kEndingPollSeconds;
    links = get_SceneLinks();
    controller = links != nullptr ? links->get_FirstLink() : nullptr;
  }
  if (TintedMarker* marker = get_TaggedController()) marker->Slide(false, kMarkerSlideOutSeconds);
  // The overlay is handed over before the first flash.
  if (FadeImageHolder* overlay = flashOverlay_.get()) SceneFadeController::set_FlashOverlay(overlay);
  StartCoroutine(SceneFadeController::FlashRoutine({255, 255, 255, 0}, {255, 255, 255, 255}, kWhiteFlashSeconds));
  RaiseHeard(Event0);
  if (mode != 1) SceneUtils::PlaySoundByName(names::kEndSequenceSound, false, nullptr, 0.0f);
  // The white flash lasts 2 s and the wait 2.05 s, so the black flash starts from a screen that is
  // already fully white.
  co_await engine::WaitForSeconds(kAfterWhiteFlashSeconds);

  StartCoroutine(SceneFadeController::FlashRoutine({255, 255, 255, 255}, {0, 0, 0, 255}, kBlackFlashSeconds));
  RaiseHeard(Event1);
  // The change to black takes 3 s of this 4.5 s wait, which leaves 1.5 s of black before the load.
  // From the first flash to the results it is 6.55 s.
  co_await engine::WaitForSeconds(kAfterBlackFlashSeconds);

  // Must come before the load, because it reads the level's registry and the character's links.
  RecordResults();
  if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) {
    loader->set_SceneName(std::string(session_names::kShelterSceneName));
    loader->BeginLoad(false);
  }
}

void GameManager::RecordResults() {
  ProfileStore* profile = ProfileStore::Instance();
  if (profile == nullptr) return;
  SceneLinks* links = get_SceneLinks();
  PlayerController* controller = links != nullptr ? links->get_FirstLink() : nullptr;
  // Judged afresh from the drop zone, not handed over by the end sequence; without a controller
  // the level counts as missed.
  const bool success = controller != nullptr && controller->get_IsInDropZone();
  profile->set_PlayerInShelter(success);
  profile->set_RunContinues(profile->get_PlayerInShelter());

  AchievementStore* achievements = Achievements();
  if (profile->get_PlayerInShelter()) {
    // Runs before the registry is read below, so that what the carrier still holds can be part of
    // the haul. A character outside the zone keeps just what was delivered earlier.
    if (Carrier* carrier = links != nullptr ? links->get_SecondLink() : nullptr) carrier->DeliverAll(false);
    if (achievements != nullptr) achievements->AddToPref(names::kReturnsCounterKey, engine::Value(1));
  } else if (achievements != nullptr) {
    achievements->AddToPref(names::kMissesCounterKey, engine::Value(1));
  }

  NameRegistry* registry = get_NameRegistry();
  // Without a registry the list is empty: the count is 0 and the stored kit is replaced by an
  // empty one.
  const std::vector<ItemData*> delivered = registry != nullptr ? registry->ToArray() : std::vector<ItemData*>{};
  const int count = static_cast<int>(delivered.size());
  if (achievements != nullptr) {
    achievements->AddToPref(names::kDeliveredTotalKey, engine::Value(count));
    // Only a larger haul replaces the record. With 7 stored, a count of 9 is saved and reported,
    // while another 7 changes nothing.
    if (PrefsUtil::GetPrefValue<int>(names::kBestHaulKey) < count) {
      achievements->SetPref(names::kBestHaulKey, engine::Value(count));
      achievements->ReportScore(names::kBestHaulBoard, count);
    }
  }
  AnalyticsHelper::EventData data;
  data.insert_or_assign(std::u16string(names::kRunFinishedCountParameter), engine::Value(count));
  AnalyticsHelper::SendCustomEvent(names::kRunFinishedEvent, data);

  std::vector<std::u16string> kit;
  kit.reserve(delivered.size());
  // A null item becomes an empty id, so the kit keeps one slot per delivered entry. Four entries
  // with one null give a count of 4 and a kit of 4 slots, of which the lifetime statistics count
  // 3.
  for (ItemData* item : delivered) kit.push_back(item != nullptr ? item->get_Id() : std::u16string());
  profile->set_Kit(std::move(kit));
  // Reads the shelter flag and the kit back from the profile, so both must have been stored by
  // now.
  RecordLifetimeStatistics(*profile, achievements);

  // Adds this level's prompted entries to those the profile already holds instead of replacing
  // them.
  std::vector<std::u16string> prompted = profile->get_PromptedItems();
  for (const auto& entry : promptedEntries_) {
    if (entry.get() != nullptr) prompted.push_back(entry->get_Id());
  }
  profile->set_PromptedItems(std::move(prompted));
}

void GameManager::RecordLifetimeStatistics(const ProfileStore& profile, AchievementStore* achievements) {
  if (achievements == nullptr) return;
  // Exactly one of the two level counters goes up per call, so calling this twice for one ending
  // would count the level twice.
  achievements->AddToPref(profile.get_PlayerInShelter() ? names::kLevelsInShelterStatKey : names::kLevelsOtherStatKey,
                          engine::Value(1));
  // An empty kit slot names no item and counts for none.
  const auto& kit = profile.get_Kit();
  const int items = static_cast<int>(std::count_if(kit.begin(), kit.end(), [](const auto& id) { return !id.empty(); }));
  achievements->AddToPref(names::kKitItemsTotalStatKey, engine::Value(items));
  // Like the best haul, the record moves only on a strictly larger number, but it counts named kit
  // slots and reports no score.
  if (PrefsUtil::GetPrefValue<int>(names::kKitItemsBestStatKey) < items) {
    achievements->SetPref(names::kKitItemsBestStatKey, engine::Value(items));
  }
}

// [SECTION] fades

void GameManager::FadeOut() {
  // The fade is started, not awaited, so Event4 is raised as the screen begins to darken and not
  // when it is dark.
  StartCoroutine(
      SceneFadeController::FadeRoutine(false, false, false, nullptr, false, nullptr, kScreenFadeSeconds, 0.0f));
  RaiseHeard(Event4);
}

void GameManager::FadeIn() {
  // The HUD's fill is reset before the fade starts, so the old fill does not show as the picture
  // returns.
  if (HudPanel* hud = get_Hud()) hud->ResetFill();
  StartCoroutine(
      SceneFadeController::FadeRoutine(true, false, false, nullptr, false, nullptr, kScreenFadeSeconds, 0.0f));
  RaiseHeard(Event5);
}

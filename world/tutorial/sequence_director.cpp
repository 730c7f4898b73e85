/*
 * Runs the guided level as a chain of numbered steps built from coroutines. RunTutorial starts a
 * step through ExecuteStep, then polls busy_ until that step's work clears it. Most steps run two
 * coroutines side by side, one showing intro pages and one waiting for a goal; reaching the goal
 * leads through Succeed to closing pages, whose end clears busy_. Message coroutines take turns
 * through messageShowing_. A lost timed try starts its own step again, and the last step hands
 * over to the game manager.
 */
#include "world/tutorial/sequence_director.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/debug.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/physics/character_controller.h"
#include "engine/render/renderer.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/audio_manager.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/profile_store.h"
#include "framework/scene_utils.h"
#include "framework/settings_manager.h"
#include "screens/level/hud_panel.h"
#include "screens/level/marker_tween.h"
#include "world/character/carrier.h"
#include "world/character/item_data.h"
#include "world/character/name_registry.h"
#include "world/character/player_controller.h"
#include "world/character/player_motor.h"
#include "world/character/scene_links.h"
#include "world/character/tinted_marker.h"
#include "world/scene/random_child_activator.h"
#include "world/tutorial/tutorial_names.h"

namespace names = tutorial_names;

namespace {

// Numbers the keys from 1: the stem "tutorial_welcome_" with count 2 gives "tutorial_welcome_1"
// and "tutorial_welcome_2". A count of 0 gives an empty list.
SequenceDirector::Pages Keys(std::u16string_view stem, int count) {
  SequenceDirector::Pages keys;
  for (int i = 1; i <= count; ++i) keys.push_back(std::u16string(stem) + engine::ToUtf16(std::to_string(i)));
  return keys;
}

SequenceDirector::Pages Key(std::u16string_view key) { return {std::u16string(key)}; }

// The one type of the level that must not run while the player is guided: the random
// passer-by would cross the scripted steps.
using RemovedDuringTutorial = RandomChildActivator;

}  // namespace

// The page lists hold text keys, not texts. ShowMessages translates a key when its page comes up,
// so the settings in force at that moment decide the language.
SequenceDirector::SequenceDirector()
    : step1Pages(Keys(u"tutorial_welcome_", 2)),
      step2Intro(Key(u"tutorial_hall_intro")),
      step2After(Key(u"tutorial_hall_done")),
      step2Hint(Key(u"tutorial_hall_hint")),
      step3Intro(Key(u"tutorial_kitchen_intro")),
      step3After(Key(u"tutorial_kitchen_done")),
      step3Hint(Key(u"tutorial_kitchen_hint")),
      step4Intro(Key(u"tutorial_stairs_intro")),
      step4After(Key(u"tutorial_stairs_done")),
      step4Hint(Key(u"tutorial_stairs_hint")),
      step5Intro(Key(u"tutorial_flashlight_intro")),
      step5After(Key(u"tutorial_flashlight_done")),
      step5Hint(Key(u"tutorial_flashlight_hint")),
      step6Intro(Key(u"tutorial_soup_intro")),
      step6After(Key(u"tutorial_soup_done")),
      step6Hint(Key(u"tutorial_soup_hint")),
      step7Intro(Key(u"tutorial_water_intro")),
      step7After(Key(u"tutorial_water_done")),
      step7Hint(Key(u"tutorial_water_hint")),
      step8Pages(Key(u"tutorial_hands_full")),
      step9Intro(Key(u"tutorial_dropoff_intro")),
      step9After(Key(u"tutorial_dropoff_done")),
      step9Hint(Key(u"tutorial_dropoff_hint")),
      step10After(Key(u"tutorial_deliver_done")),
      step10Hint(Key(u"tutorial_deliver_hint")),
      step11Intro(Key(u"tutorial_radio_intro")),
      step11After(Key(u"tutorial_radio_done")),
      step11Hint(Key(u"tutorial_radio_hint")),
      step12Intro(Key(u"tutorial_reward_intro")),
      step12After(Key(u"tutorial_reward_done")),
      step12Hint(Key(u"tutorial_reward_hint")),
      step13Intro(Key(u"tutorial_five_intro")),
      step13After(Key(u"tutorial_five_done")),
      step13Hint(Key(u"tutorial_five_hint")),
      step14Pages(Keys(u"tutorial_timed_", 3)),
      retryPages(Key(u"tutorial_timed_failed")),
      nineItemsHint(Key(u"tutorial_timed_nine")),
      lastSecondsHint(Key(u"tutorial_timed_hurry")),
      step15Pages(Keys(u"tutorial_end_", 2)) {}

void SequenceDirector::set_GameManager(GameManager* manager) { gameManager_ = manager; }

// Looks the manager up again whenever the stored reference is empty or its object has gone. The
// result can still be null, so callers test it, and they ask again after a wait instead of keeping
// the old pointer.
GameManager* SequenceDirector::get_GameManager() {
  if (gameManager_.get() == nullptr) gameManager_ = engine::Object::FindObjectOfType<GameManager>();
  return gameManager_.get();
}

PlayerController* SequenceDirector::get_Player() {
  if (player_.get() == nullptr) player_ = SceneUtils::FindSequenceManager();
  return player_.get();
}

void SequenceDirector::Start() {
  // This list is taken before the player has moved anything. TimedCollection uses it later to
  // switch items back on after a lost try.
  sceneItems_.clear();
  for (ItemData* item : engine::Object::FindObjectsOfType<ItemData>()) sceneItems_.emplace_back(item);
  if (auto* removed = engine::Object::FindObjectOfType<RemovedDuringTutorial>()) {
    engine::Object::Destroy(removed->gameObject());
  }
  CheckLevelNames();
  StartCoroutine(RunTutorial());
}

// Reports and collects the names the steps rely on but the level lacks. It doesn't stop the
// tutorial: a zone or pickup step whose target is missing later passes through SkipStep.
void SequenceDirector::CheckLevelNames() {
  missingNames_.clear();
  auto missing = [this](std::u16string name) {
    // The name is logged before it is moved into the list, since its content can't be relied on
    // after the move.
    SceneUtils::LogError(u"SequenceDirector: the level has no " + name);
    missingNames_.push_back(std::move(name));
  };
  for (const std::string_view zone : {names::kZoneStep2, names::kZoneStep3, names::kZoneStep4, names::kZoneStep9}) {
    const engine::GameObject* object = engine::GameObject::Find(zone);
    if (object == nullptr || object->GetComponent<MarkerTween>() == nullptr)
      missing(u"zone " + engine::ToUtf16(zone));
  }
  for (const std::string_view name : {names::kObjectStep6, names::kObjectStep7}) {
    const engine::GameObject* object = engine::GameObject::Find(name);
    if (object == nullptr || object->GetComponent<ItemData>() == nullptr)
      missing(u"item object " + engine::ToUtf16(name));
  }
  std::vector<std::u16string_view> ids{names::kItemStep5, names::kItemStep11, names::kRewardItem};
  ids.insert(ids.end(), std::begin(names::kItemsStep10), std::end(names::kItemsStep10));
  // An id can stand in more than one of the joined lists; remembering those already looked up
  // keeps a missing one from being reported twice.
  std::vector<std::u16string_view> checked;
  for (const std::u16string_view id : ids) {
    if (std::find(checked.begin(), checked.end(), id) != checked.end()) continue;
    checked.push_back(id);
    if (FindItem(id) == nullptr) missing(u"item " + std::u16string(id));
  }
}

// Returns the first item found with this id, so when several share it the search order decides
// which one is used. Null means that no item found carries it.
ItemData* SequenceDirector::FindItem(std::u16string_view id) const {
  for (ItemData* item : engine::Object::FindObjectsOfType<ItemData>())
    if (item->get_Id() == id) return item;
  return nullptr;
}

engine::Routine SequenceDirector::RunTutorial() {
  co_await engine::WaitForSeconds(1.0f);
  // Waits for the manager's routine to end before the first step starts; without a manager the
  // steps begin straight after the first second.
  if (GameManager* manager = get_GameManager()) co_await manager->HintRoutine(true);
  // This list sets the order of play, which goes from 8 to 10 and from 11 to 14. A lost timed try
  // doesn't come back here: it runs step 14 again while this loop is still waiting on busy_.
  for (const int step : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 14, 15}) {
    ExecuteStep(step);
    while (busy_) co_await engine::WaitForSeconds(kPollSeconds);
  }
}

// Shows pages with no focus change and no sound. The callback runs when the pages have ended,
// which can be much later if another message is on display first.
void SequenceDirector::StartPages(const Pages& pages, StepCallback onEnd) {
  StartCoroutine(ShowMessages(pages, false, false, nullptr, std::move(onEnd), false));
}

// Starts a step and returns at once; the coroutines it launches do the work. The step must be 1 to
// 15, because another number would set busy_ and start nothing that clears it.
void SequenceDirector::ExecuteStep(int step) {
  currentStep_ = step;
  busy_ = true;
  // Built by appending: g++ 12 misreads a literal + text, inlined, as overlapping copies.
  std::string line("SequenceDirector: step ");
  SceneUtils::Log(line.append(std::to_string(step)));
  GameManager* manager = get_GameManager();
  auto intro = [this] { OnIntroEnded(); };
  // Steps 1 and 8 have no goal to wait for, so the end of their pages ends the step. Where a goal
  // exists, the intro ends with the other callback and the waiting coroutine settles busy_.
  auto clear = [this] { ClearBusy(); };
  // Makes an owning string, which the waiting coroutines take by value and keep in their own frame
  // for as long as they run.
  const auto key = [](std::u16string_view k) { return std::u16string(k); };
  switch (step) {
    case 1:
      StartCoroutine(ShowMessages(step1Pages, true, false, nullptr, clear, false));
      break;
    case 2:
      // The intro and the wait start together, so the player can reach the zone while the intro is
      // still up. The closing pages then queue behind it in ShowMessages.
      StartPages(step2Intro, intro);
      StartCoroutine(WaitForZone(key(names::kInstructionStep2), std::string(names::kZoneStep2), step2After, step2Hint,
                                 kReminderInterval));
      break;
    case 3:
      StartPages(step3Intro, intro);
      StartCoroutine(WaitForZone(key(names::kInstructionStep3), std::string(names::kZoneStep3), step3After, step3Hint,
                                 kReminderInterval));
      break;
    case 4:
      StartPages(step4Intro, intro);
      StartCoroutine(WaitForZone(key(names::kInstructionStep4), std::string(names::kZoneStep4), step4After, step4Hint,
                                 kReminderInterval));
      break;
    case 5:
      // The flags open up step by step: the first is on here, step 10 adds the second, and the
      // timed try turns on the third.
      if (PlayerController* player = get_Player()) player->SetActionFlags(true, false, false);
      if (manager != nullptr) manager->ShowLinkedPanel(false);
      StartPages(step5Intro, intro);
      StartCoroutine(WaitForPickup(key(names::kInstructionStep5), key(names::kItemStep5), step5After, step5Hint, {},
                                   kReminderInterval));
      break;
    case 6:
      StartPages(step6Intro, intro);
      // The empty item name makes WaitForPickup look for a scene object by name instead of an item
      // by id. Step 5 does the reverse.
      StartCoroutine(WaitForPickup(key(names::kInstructionStep6), {}, step6After, step6Hint,
                                   std::string(names::kObjectStep6), kReminderInterval));
      break;
    case 7:
      StartPages(step7Intro, intro);
      StartCoroutine(WaitForPickup(key(names::kInstructionStep7), {}, step7After, step7Hint,
                                   std::string(names::kObjectStep7), kReminderInterval));
      break;
    case 8:
      StartPages(step8Pages, clear);
      break;
    case 9:
      if (TintedMarker* marker = manager != nullptr ? manager->get_TaggedController() : nullptr) marker->StartPulse();
      StartPages(step9Intro, intro);
      StartCoroutine(WaitForZone(key(names::kInstructionStep9), std::string(names::kZoneStep9), step9After, step9Hint,
                                 kReminderInterval));
      break;
    case 10: {
      // This step shows step 9's intro; its closing pages and hints are its own.
      StartPages(step9Intro, intro);
      if (PlayerController* player = get_Player()) player->SetActionFlags(true, true, false);
      if (TintedMarker* marker = manager != nullptr ? manager->get_TaggedController() : nullptr) {
        marker->StartPulse();
        marker->Slide(true, 3.0f);
      }
      std::vector<std::u16string> items(std::begin(names::kItemsStep10), std::end(names::kItemsStep10));
      // The count of -1 plays no part here, because the list of names decides when the delivery is
      // complete.
      StartCoroutine(WaitForDelivered(key(names::kInstructionStep10), -1, std::move(items), step10After, step10Hint,
                                      kReminderInterval));
      break;
    }
    case 11:
      StartPages(step11Intro, intro);
      StartCoroutine(WaitForPickup(key(names::kInstructionStep11), key(names::kItemStep11), step11After, step11Hint,
                                   {}, kReminderInterval));
      break;
    case 12: {
      StartPages(step12Intro, intro);
      const ItemData* reward =
          manager != nullptr ? manager->ActivateInteractive(1, true, std::u16string(names::kRewardItem), 9999.0f)
                             : nullptr;
      StartCoroutine(WaitForPickup(key(names::kInstructionStep12), reward != nullptr ? reward->get_Id() : u"",
                                   step12After, step12Hint, {}, kReminderInterval));
      break;
    }
    case 13:
      if (manager != nullptr) manager->ActivateInteractive(1, false, std::nullopt, -1.0f);
      StartPages(step13Intro, intro);
      // The empty list names nothing, so the wait is for a total of 5 in the registry, whatever
      // the items are. Items delivered earlier count towards it.
      StartCoroutine(WaitForDelivered(key(names::kInstructionStep10), 5, std::vector<std::u16string>{}, step13After,
                                      step13Hint, kReminderInterval));
      break;
    case 14:
      // Set on every run of this step, so a repeated try starts from the same clock duration as
      // the first.
      if (ProfileStore* profile = ProfileStore::Instance()) {
        if (GameDefinition* definition = profile->get_GameDefinition())
          definition->set_ClockDuration(ProfileStore::kDefaultClockDuration);
      }
      ShowInstruction(names::kInstructionStep14, true);
      // The try starts from the callback, so the clock isn't started until the player has had all
      // the pages, read or skipped.
      StartPages(step14Pages, [this] { StartTimedCollection(); });
      break;
    case 15:
      StartPages(step15Pages, [this] { FinishTutorial(); });
      break;
    default:
      break;
  }
}

void SequenceDirector::StopPlayer() {
  PlayerController* player = get_Player();
  if (PlayerMotor* motor = player != nullptr ? player->get_Motor() : nullptr) motor->SetStopped(true);
}

void SequenceDirector::ReleasePlayer() {
  PlayerController* player = get_Player();
  if (PlayerMotor* motor = player != nullptr ? player->get_Motor() : nullptr) motor->SetStopped(false);
}

// Gives the player full control and opens every item found for pickup. After a lost try the motor
// is still stopped from the end of that try, and ReleasePlayer here is what frees it.
void SequenceDirector::StartTimedCollection() {
  if (PlayerController* player = get_Player()) player->SetActionFlags(true, true, true);
  ReleasePlayer();
  // Called before TimedCollection starts, because that coroutine's loop ends as soon as the HUD
  // counter stands at 0.
  if (GameManager* manager = get_GameManager()) manager->StartCollection();
  for (ItemData* item : engine::Object::FindObjectsOfType<ItemData>()) {
    item->set_IsPickable(true);
    item->SetIdleHighlight(true, true);
  }
  StartCoroutine(TimedCollection());
}

// Watches one timed try to its end. A win clears busy_ and lets RunTutorial go on; a loss puts the
// character, the items and the registry back to where they were and starts step 14 again.
engine::Routine SequenceDirector::TimedCollection() {
  GameManager* manager = get_GameManager();
  SceneLinks* links = manager != nullptr ? manager->get_SceneLinks() : nullptr;
  NameRegistry* registry = manager != nullptr ? manager->get_NameRegistry() : nullptr;
  HudPanel* hud = manager != nullptr ? manager->get_Hud() : nullptr;
  if (links == nullptr || registry == nullptr || hud == nullptr) {
    SceneUtils::LogError("SequenceDirector: the timed try needs the scene links, the registry and the HUD");
    co_return;
  }
  // The scene can change during the waits below, so the objects are held as references and tested
  // again after a wait; the raw pointers above aren't used past this point.
  const engine::Ref<SceneLinks> linksRef(links);
  const engine::Ref<NameRegistry> registryRef(registry);
  const engine::Ref<HudPanel> hudRef(hud);
  const engine::Vector3 start = links->transform()->position();
  // These are the items delivered before the try. The pointers are only compared, never followed,
  // so one whose object has since gone does no harm. With 3 delivered before and 4 during a lost
  // try, the registry is trimmed back to 3.
  const std::vector<ItemData*> snapshot = registry->ToArray();
  bool nineReached = false;
  bool belowNine = true;
  bool lastSecondsShown = false;
  while (hudRef.get() != nullptr && hudRef->get_Counter() > 0) {
    const int remaining = hudRef->get_Counter();
    // Once the goal is reached belowNine stays false and the registry isn't read again, so a later
    // drop in the count can't take the result back.
    if (belowNine && registryRef.get() != nullptr) {
      const int delivered = registryRef->get_Count();
      // The count covers the whole registry, so items delivered before the try help towards
      // kItemsToWin.
      nineReached = delivered >= kItemsToWin;
      belowNine = delivered < kItemsToWin;
      if (nineReached) {
        ShowPages(nineItemsHint);
      } else if (!lastSecondsShown && remaining < kLastSecondsHintBelow) {
        // The flag keeps the hint from being started again at each poll below the limit. A player
        // who has already reached the goal never gets here.
        lastSecondsShown = true;
        ShowPages(lastSecondsHint);
      }
    }
    co_await engine::WaitForSeconds(kPollSeconds);
  }
  // Holds the character still before the result is read, so it can't walk into or out of the
  // drop-off zone during the two seconds that follow.
  StopPlayer();
  co_await engine::WaitForSeconds(2.0f);
  PlayerController* player = get_Player();
  // Enough items aren't sufficient: the player must also stand in the drop zone when time is up.
  // With the goal reached but the player outside, the try is lost.
  if (nineReached && player != nullptr && player->get_IsInDropZone()) {
    busy_ = false;
    co_return;
  }
  PagesDoneFlag retried;
  // The callback writes to a local of this coroutine by reference. That holds because the loop
  // below doesn't let the coroutine go on until the flag is set.
  StartCoroutine(ShowMessages(retryPages, false, false, nullptr, [&retried] { retried.MarkDone(); }, false));
  while (!retried.done) co_await engine::WaitForSeconds(kPagePollSeconds);
  if ((manager = get_GameManager()) != nullptr) manager->FadeOut();
  co_await engine::WaitForSeconds(1.25f);
  if (SceneLinks* back = linksRef.get()) {
    back->transform()->set_position(start);
    if (Carrier* carrier = back->get_SecondLink()) carrier->ClearSlots();
  }
  for (const auto& item : sceneItems_) {
    ItemData* live = item.get();
    // Items delivered before the try stay as they are. The others are switched on again, including
    // those picked up or delivered during the try.
    if (live == nullptr || std::find(snapshot.begin(), snapshot.end(), live) != snapshot.end()) continue;
    live->gameObject()->SetActive(true);
  }
  // Back to what was delivered before the try: whatever it held, items delivered during
  // the try count again in the next one, and none from before is lost.
  if (NameRegistry* back = registryRef.get()) back->TrimTo(static_cast<int>(snapshot.size()));
  // The move back is a jump, not a walk: the character's triggers are compared where it
  // now stands, so it leaves the drop-off zone (and the items' reach) it was in.
  if (SceneLinks* back = linksRef.get()) {
    if (auto* body = back->GetComponent<engine::CharacterController>()) body->UpdateTriggers();
  }
  co_await engine::WaitForSeconds(1.25f);
  if ((manager = get_GameManager()) != nullptr) manager->FadeIn();
  // busy_ is still set from the first run, so RunTutorial goes on waiting and doesn't move to step
  // 15 while the try is repeated.
  ExecuteStep(14);
}

void SequenceDirector::FinishTutorial() {
  GameManager* manager = get_GameManager();
  if (manager == nullptr) {
    SceneUtils::LogError("SequenceDirector: no game manager to end the level");
    return;
  }
  // The reward is added just when the registry lacks it, so a player who has already delivered it
  // doesn't get it twice.
  if (NameRegistry* registry = manager->get_NameRegistry(); registry != nullptr && !registry->Contains(names::kRewardItem))
    registry->AddByName(names::kRewardItem);
  manager->StartPhaseSequence();
}

// [SECTION] messages and waits

std::u16string SequenceDirector::Localized(std::u16string_view key) const {
  // Without settings the key itself is returned, so a page still shows something and its display
  // time follows the key's length.
  const SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->get_Localization().GetText(key) : std::u16string(key);
}

// The key matters only when showing; hiding sends an empty text, so it works with whatever key is
// passed.
void SequenceDirector::ShowInstruction(std::u16string_view key, bool show) {
  GameManager* manager = get_GameManager();
  if (manager == nullptr) return;
  if (show) {
    manager->RaiseEvent13Or14(true, Localized(key));
  } else {
    manager->RaiseEvent13Or14(false, {});
  }
}

void SequenceDirector::ShowPages(Pages pages) {
  // A copy is kept before the list is moved into the coroutine. These pages have no end callback,
  // so they leave busy_ alone and can appear in the middle of a step.
  storedPages_ = pages;
  StartCoroutine(ShowMessages(std::move(pages), true, true, nullptr, nullptr, false));
}

// Shows the pages one after another once the display is free, then runs onEnd. A missing list
// returns at once without calling either callback, while an empty one still goes through the
// opening, the closing and both callbacks.
engine::Routine SequenceDirector::ShowMessages(std::optional<Pages> pages, bool focusOnStart, bool focusOffAtEnd,
                                               StepCallback onStart, StepCallback onEnd, bool withSound) {
  if (!pages.has_value()) co_return;
  while (messageShowing_) co_await engine::WaitForSeconds(kPollSeconds);
  // Nothing suspends between the last test above and this line, so two coroutines waiting for the
  // display can't both take it.
  messageShowing_ = true;
  if (onStart) onStart();
  if (focusOnStart) {
    if (GameManager* manager = get_GameManager()) manager->RaiseEvent6Or7(true);
    co_await engine::WaitForSeconds(1.0f);
  }
  engine::Ref<engine::AudioSource> sound;
  if (withSound) {
    const AudioManager* audio = AudioManager::Instance();
    const SoundEntry* entry = audio != nullptr ? audio->GetSound(names::kMessageSound) : nullptr;
    GameManager* manager = get_GameManager();
    SceneLinks* links = manager != nullptr ? manager->get_SceneLinks() : nullptr;
    sound = SceneUtils::PlaySound(entry, true, links, 0.0f);
  }
  const SettingsManager* settings = SettingsManager::Instance();
  const float perCharacter =
      secondsPerCharacter_ * (settings != nullptr && settings->UsesCharacterWrap() ? kCharacterWrapFactor : 1.0f);
  for (std::size_t i = 0; i < pages->size(); ++i) {
    // Skipping needs a button down at two polls in a row: the first takes this from 2 to 1, the
    // second to 0. A poll with no button down starts the count again, so one short press doesn't
    // drop a page. Each page has its own count.
    int skip = 2;
    std::u16string text = Localized((*pages)[i]);
    // The length is read before the text is moved away below. Time is tested once per poll, so it
    // rounds up: 24 characters at 0.075 s make 1.8 s, and with half-second polls the page stays
    // for about 2 s.
    const float shownUntil = engine::Time::time() + perCharacter * static_cast<float>(text.size());
    if (GameManager* manager = get_GameManager()) manager->RaiseEvent8To11(true, i == 0, std::move(text));
    // Due within a rounding of the poll's time: 0.075 s x 40 is a hair over 3 s in
    // float, which must not cost the page another half-second poll.
    while (shownUntil - engine::Time::time() > kDueTolerance) {
      co_await engine::WaitForSeconds(kPagePollSeconds);
      if (engine::Input::GetButton(names::kSkipButtonA) || engine::Input::GetButton(names::kSkipButtonB)) {
        if (--skip == 0) break;
      } else {
        skip = 2;
      }
    }
  }
  // Sent after the last page, whether it ran out or was skipped, to take the message off the
  // display before the closing wait.
  if (GameManager* manager = get_GameManager()) manager->RaiseEvent8To11(false, true, {});
  if (engine::AudioSource* source = sound.get()) SceneUtils::StopSound(source, true, 0.25f);
  co_await engine::WaitForSeconds(1.0f);
  if (focusOffAtEnd) {
    if (GameManager* manager = get_GameManager()) manager->RaiseEvent6Or7(false);
    co_await engine::WaitForSeconds(1.0f);
  }
  if (onEnd) onEnd();
  // Cleared after onEnd has run, so pages started from that callback can't begin before this pass
  // is finished.
  messageShowing_ = false;
}

// Counts the polls of a waiting step, not seconds, and stands still while a message is showing.
// With an interval of 3, calls 1 to 3 just count and the fourth starts the hints and resets the
// counter.
void SequenceDirector::CountReminder(float& counter, float interval, const Pages& hints) {
  if (messageShowing_) return;
  counter += 1.0f;
  if (counter <= interval) return;
  counter = 0.0f;
  StartCoroutine(ShowMessages(hints, false, false, nullptr, nullptr, false));
}

// The instruction goes at once, but busy_ is cleared only when the closing pages have ended, so
// the next step can't start over them.
void SequenceDirector::Succeed(std::u16string_view key, const Pages& after) {
  StartPages(after, [this] { ClearBusy(); });
  ShowInstruction(key, false);
}

// Ends a step whose target is missing or has been destroyed: no closing pages, and RunTutorial
// moves on at its next poll.
void SequenceDirector::SkipStep(std::u16string_view key) {
  ShowInstruction(key, false);
  ClearBusy();
}

engine::GameObject* SequenceDirector::CharacterObject() {
  GameManager* manager = get_GameManager();
  SceneLinks* links = manager != nullptr ? manager->get_SceneLinks() : nullptr;
  return links != nullptr ? links->gameObject() : nullptr;
}

engine::Routine SequenceDirector::WaitForZone(std::u16string key, std::string zoneName, Pages after, Pages hints,
                                              float interval) {
  ShowInstruction(key, true);
  if (zoneName.empty()) {
    ShowInstruction(key, false);
    co_return;
  }
  engine::GameObject* object = engine::GameObject::Find(zoneName);
  MarkerTween* zone = object != nullptr ? object->GetComponent<MarkerTween>() : nullptr;
  if (zone == nullptr) {
    SkipStep(key);
    co_return;
  }
  currentTarget_ = object;
  // The zone can be destroyed during a wait, so it is held as a reference and tested again after
  // each one.
  const engine::Ref<MarkerTween> zoneRef(zone);
  zone->Show(true);
  // Drawn as it pops up: the step's pages, shown meanwhile, ask the player to follow it.
  ShowTarget();
  co_await engine::WaitForSeconds(0.5f);
  if (zoneRef.get() == nullptr) {
    SkipStep(key);
    co_return;
  }
  zoneRef->Play();
  float reminder = 0.0f;
  const engine::Ref<engine::GameObject> character(CharacterObject());
  // The zone is tested first because the rest of the condition reads it. The separate null test
  // for the character keeps a zone that no one has entered from matching a missing character as
  // null against null.
  while (zoneRef.get() != nullptr && (character.get() == nullptr || zoneRef->get_LastEntered() != character.get())) {
    co_await engine::WaitForSeconds(kPollSeconds);
    CountReminder(reminder, interval, hints);
  }
  if (zoneRef.get() == nullptr) {
    SkipStep(key);
    co_return;
  }
  zoneRef->Show(false);
  Succeed(key, after);
}

// Waits until the carrier's last item is the wanted one. An item id takes precedence over an
// object name, which is used only when the id is empty.
engine::Routine SequenceDirector::WaitForPickup(std::u16string key, std::u16string itemName, Pages after, Pages hints,
                                                std::string objectName, float interval) {
  ShowInstruction(key, true);
  if (objectName.empty() && itemName.empty()) {
    ShowInstruction(key, false);
    co_return;
  }
  engine::GameObject* object = nullptr;
  if (itemName.empty()) {
    object = engine::GameObject::Find(objectName);
  } else if (ItemData* found = FindItem(itemName)) {
    object = found->gameObject();
  }
  ItemData* item = object != nullptr ? object->GetComponent<ItemData>() : nullptr;
  if (item == nullptr) {
    SkipStep(key);
    co_return;
  }
  currentTarget_ = object;
  // The item is opened for pickup here, when its step begins, and its highlight shows the player
  // which one is meant.
  item->set_IsPickable(true);
  item->SetIdleHighlight(true, true);
  const engine::Ref<ItemData> itemRef(item);
  float reminder = 0.0f;
  auto taken = [this, &itemRef] {
    PlayerController* player = get_Player();
    const Carrier* carrier = player != nullptr ? player->get_Carrier() : nullptr;
    return carrier != nullptr && carrier->get_LastItem() == itemRef.get();
  };
  // The item must be tested before taken() is called: with the item gone and nothing carried yet,
  // null would equal null and the step would count as done.
  while (itemRef.get() != nullptr && !taken()) {
    co_await engine::WaitForSeconds(kPollSeconds);
    CountReminder(reminder, interval, hints);
  }
  if (itemRef.get() == nullptr) {
    SkipStep(key);
    co_return;
  }
  Succeed(key, after);
}

// Waits for deliveries in one of two ways: until the registry contains every listed name, or, with
// no names, until its total reaches the count.
engine::Routine SequenceDirector::WaitForDelivered(std::u16string key, int count,
                                                   std::optional<std::vector<std::u16string>> names, Pages after,
                                                   Pages hints, float interval) {
  ShowInstruction(key, true);
  // An empty list names nothing to wait for: the count decides, as without a list.
  const bool byName = names.has_value() && !names->empty();
  if (!byName && count <= 0) {
    ShowInstruction(key, false);
    co_return;
  }
  float reminder = 0.0f;
  GameManager* manager = get_GameManager();
  const engine::Ref<NameRegistry> registry(manager != nullptr ? manager->get_NameRegistry() : nullptr);
  co_await engine::WaitForSeconds(kPollSeconds);
  for (;;) {
    const NameRegistry* live = registry.get();
    if (live == nullptr) {
      SceneUtils::LogError("SequenceDirector: no registry of delivered items to wait on");
      co_return;
    }
    // Extra deliveries don't matter by name, and a name listed twice is met by a single entry. By
    // count, going past the number also completes the wait.
    const bool done = byName ? std::all_of(names->begin(), names->end(),
                                           [live](const std::u16string& name) { return live->Contains(name); })
                             : live->get_Count() >= count;
    CountReminder(reminder, interval, hints);
    if (done) break;
    co_await engine::WaitForSeconds(kPollSeconds);
  }
  Succeed(key, after);
}

// Tests the distance once a second, the first time after one second, so the callback never runs at
// once. A distance equal to the limit counts as arrived; if the subject is destroyed, the wait
// ends without the callback.
engine::Routine SequenceDirector::WaitUntilNear(engine::GameObject* subject, StepCallback onArrived,
                                                engine::Vector3 point, float distance) {
  const engine::Ref<engine::GameObject> subjectRef(subject);
  for (;;) {
    co_await engine::WaitForSeconds(1.0f);
    const engine::GameObject* live = subjectRef.get();
    if (live == nullptr) co_return;
    if (engine::Vector3::Distance(live->transform()->position(), point) <= distance) {
      if (onArrived) onArrived();
      co_return;
    }
  }
}

// When nothing has this name the earlier target is kept, so a failed search doesn't clear
// currentTarget_.
void SequenceDirector::FindTarget(std::string_view name) {
  if (engine::GameObject* found = engine::GameObject::Find(name)) currentTarget_ = found;
}

// A null target or one without a renderer is left alone, so callers can pass a target that may
// have gone.
void SequenceDirector::SetRendererEnabled(bool enabled, engine::GameObject* target) {
  if (target == nullptr) return;
  if (engine::Renderer* renderer = target->GetComponent<engine::Renderer>()) renderer->set_enabled(enabled);
}

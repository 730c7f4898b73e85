// The session's timed routines: day setup (the only save point), the night, the end,
// the exit, page turns and reading, and the short helpers the page flow starts.
#include <algorithm>
#include <chrono>
#include <string>

#include "engine/debug.h"
#include "engine/player_prefs.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/scene_manager.h"
#include "engine/text/format.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "framework/achievement_store.h"
#include "framework/audio_manager.h"
#include "framework/game_definition.h"
#include "framework/localization_table.h"
#include "framework/named_entry.h"
#include "framework/profile_store.h"
#include "framework/scene_loading_manager.h"
#include "framework/framework_names.h"
#include "framework/settings_manager.h"
#include "simulation/event_asset.h"
#include "simulation/ration_buttons.h"
#include "simulation/session_manager.h"

#include "framework/rate_prompt.h"
#include "simulation/session_names.h"
#include "simulation/simulation_names.h"

namespace {

// The store belongs to the settings manager, so callers must not delete it. The result is null
// when there is no settings manager, and each use has to allow for that.
AchievementStore* Achievements() {
  SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? &settings->get_Achievements() : nullptr;
}

}  // namespace

// Prepares one morning: title, lines, event, caption and shelter objects first, then page layout
// and saving, then the opening of the book. Turning is enabled at the very end, so the player
// cannot act on half-built pages.
engine::Routine SessionManager::DaySetupRoutine() {
  ProfileStore* profile = get_Profile();
  co_await engine::WaitForSeconds(0.25f);

  const int day = profile != nullptr ? profile->get_Day() : 1;
  presenter_.get_TitleBuilder() += engine::Format(LocalizationTable::Lookup(session_names::kDayTitleKey), day).text;
  presenter_.SetTitleLabelText(presenter_.get_TitleBuilder());
  presenter_.SetTitle(true);
  Raise(SessionEvent::TitleShown);
  presenter_.SetBodyText({});
  // Read once at the start and kept in the coroutine, so the steps after the waits decide by the
  // same answer.
  const bool resumed = profile != nullptr && profile->get_ContinueSaved();
  if (gameEnded_) {
    ComposeEndLines();
  } else {
    ComposeDayLines();
    SetMemberTexts();
  }
  // A restored day keeps the event it already has; choosing again would give the player a
  // different one after loading.
  if (!resumed) events_.ChooseDailyEvent(false, day, true);
  // The member comes home if the day's event calls for it or a recall was requested. This has to
  // follow the choice of event and precede the refresh of the shelter.
  if (CharacterStats* away = events_.get_AwayMember()) {
    const EventAsset* current = events_.get_CurrentEvent();
    if ((current != nullptr && current->get_RecallsMember()) || events_.get_RecallRequested()) {
      away->ReturnFromAway(false);
    }
  }
  // Cleared whether or not anybody was away, so an old request cannot bring home someone who
  // leaves later.
  events_.set_RecallRequested(false);
  // Composed after the event has been chosen, because its entry panel and text come from the
  // current event.
  presenter_.SetCaption(ComposeCaption());
  RefreshShelterItems();
  Raise(SessionEvent::DayComposed);
  PlayCueB(true);
  presenter_.RebuildText();
  co_await engine::WaitForSeconds(1.0f);

  presenter_.LayoutPages({}, 0);
  presenter_.PickFirstDecoration(20);
  presenter_.PickSecondDecoration(20);
  presenter_.ShowPageDecorations(presenter_.get_CurrentPage(), presenter_.get_PageSide());
  // The only save point of the game: not for the day just restored, never once ended.
  if (!resumed && !gameEnded_ && profile != nullptr) profile->Save(this);
  // The page methods ignore this state, so taps have no effect until kDayReady is set.
  state_ = kBookOpening;
  presenter_.RaiseOpenedOrClosed(true);
  co_await engine::WaitForSeconds(1.0f);

  presenter_.SetBackgroundActive(true);
  presenter_.SetTitle(false);
  Raise(SessionEvent::TitleHidden);
  state_ = kDayReady;
  CheckMorningAchievements();
  MarkDayReady();
  co_await engine::WaitForSeconds(0.5f);

  SetTurnsEnabled(true);
  // Cleared last, because ComposeDayLines needs to see the flag during setup. From the next day
  // on, lines are composed and the game is saved as usual.
  if (profile != nullptr) profile->set_ContinueSaved(false);
}

// Carries the game from one day to the next. It closes the book and resets the pages, settles the
// day's event, passes as many nights as it takes until someone is present, and then starts either
// the end or the next morning.
engine::Routine SessionManager::NextDayRoutine() {
  ProfileStore* profile = get_Profile();
  presenter_.ClearBuilders();
  SetTurnsEnabled(false);
  co_await engine::WaitForSeconds(1.5f);

  state_ = kNewDay;
  presenter_.RaiseOpenedOrClosed(false);
  co_await engine::WaitForSeconds(0.25f);

  presenter_.SetBackgroundActive(false);
  co_await engine::WaitForSeconds(1.25f);

  presenter_.PickFirstDecoration(0);
  presenter_.PickSecondDecoration(0);
  presenter_.ShowEntryByName({});
  // No overlay (its two choices unselected again), event card or character panel.
  presenter_.ShowOverlay(false);
  presenter_.ShowCurrentEvent(false, false, nullptr, false, false);
  presenter_.ShowCharacterPanel(false, false, nullptr);
  presenter_.ClearChoiceBuilder();
  presenter_.ClearPages();
  // Page and side go back to 0, and the events below bring the listeners to the same position.
  // Without them the view would still show where the last day stopped.
  presenter_.set_CurrentPage(0);
  presenter_.set_PageSide(0);
  Raise(SessionEvent::FinalPageLeft);
  Raise(SessionEvent::PageSide0Shown);
  Raise(SessionEvent::PageSide1Hidden);
  Raise(SessionEvent::FirstPageReached);

  // Still the old day. The event is resolved and the day-one rules are tested with this number
  // before the loop raises it.
  int today = profile != nullptr ? profile->get_Day() : 1;
  EventAsset* current = events_.get_CurrentEvent();
  // A chosen member leaves either when there is no event or when the event is itself an
  // expedition. With any other event the choice is not acted on.
  if (current == nullptr || current->get_IsExpedition()) {
    events_.set_SkipToday(false);
    presenter_.set_HintKey({});
    if (CharacterStats* chosen = events_.get_ChosenMember()) {
      if (current == nullptr) {
        // Without an event the length of the trip may vary between a minimum and a maximum. An
        // event with its own length passes it as both, so 3 days means 3 to 3.
        chosen->SendAway(events_.get_ExpeditionMinDays(), events_.get_ExpeditionMaxDays(), false, false, false);
      } else {
        chosen->SendAway(current->get_ExpeditionDays(), current->get_ExpeditionDays(), current->get_ExpeditionFlagA(),
                         current->get_ExpeditionFlagB(), false);
      }
    }
  }
  if (current != nullptr) {
    events_.ResolveCurrentEvent(today, false);
    if (AchievementStore* store = Achievements()) store->AddToPref(session_names::kEventsResolved, engine::Value(1));
  }
  CheckDayEventAchievements();
  RaiseDayEnding();
  PlayCueA(true);

  // Consequences of the opening that apply once, at the end of day one.
  if (today == 1) {
    const auto& members = registry_.GetList(false);
    if (CharacterStats* first = registry_.FindByName(sim_names::kCharacterName1, false);
        first != nullptr && !first->get_IsDead()) {
      first->CountCheck();
    }
    if (registry_.get_DayOneRule()) {
      if (CountPresentMembers() == 1) {
        if (CharacterStats* living = registry_.FirstLivingInSlots()) living->SetLowDByStat(true, true, true);
      } else {
        // The fewer members there are, the larger the possible loss of stat D. With a step of 5,
        // three members give a limit of 5 and two give 10, while a full four gives 0. The draw is
        // made separately for each member.
        const int missing = 4 - static_cast<int>(members.size());
        for (CharacterStats* member : members) {
          member->AddStatD(-engine::Random::Range(0, registry_.get_DayOneLossStep() * missing));
        }
      }
    }
  }

  int nights = 0;
  bool returned = false;
  // One pass is one night. The loop ends as soon as someone is present, or when nobody remains at
  // all; while the survivors are still away it goes on to the next night.
  while (true) {
    events_.TickCountdown();
    ++today;
    // Stored before the delayed actions and daily updates, so anything that asks the profile
    // during them gets the new day.
    if (profile != nullptr) profile->set_Day(today);
    events_.RunDelayedActions();
    // Bookings the stocks no longer cover are not eaten: withdrawn so the day's end
    // records only what was.
    RationButtons::WithdrawUneaten(supplies_);
    supplies_.EndDay();
    registry_.RunDailyUpdates(today, returned);
    events_.ResetDay();
    ++nights;
    CharacterStats* away = events_.get_AwayMember();
    // With no slot active, the away member is brought back. This stands before the presence count,
    // so the count can take the return into account in the same night.
    if (away != nullptr && !registry_.AnySlotActive() && !registry_.IsInSlots(away)) away->ReturnFromAway(true);
    if (CountPresentMembers() > 0) break;
    if (!AnyoneRemains(true) || returned) break;
    // Hands control back to the engine now and then, so a long run of nights does not hold up a
    // single frame. With a value of 4 it would pause after nights 4 and 8.
    if (nights % kNightsPerFrame == 0) co_await engine::NextFrame{};
  }
  // Every night may bring a night event, not only nights everybody spent away: the night
  // pool would otherwise never be drawn while someone is at home.
  if (AnyoneRemains(true) && !events_.get_FinaleA() && !events_.get_FinaleB()) {
    // The finale flag is read after the roll, because the roll itself may set it. An ending is
    // therefore marked only if this night's event brought it about.
    if (events_.RollNightEvent(nights, today) && events_.get_FinaleB()) MarkFinalEnding();
  }
  if (!events_.get_FinaleB() && returned) {
    if (CharacterStats* away = events_.get_AwayMember()) away->ReturnFromAway(false);
  }

  // Checked after all nights and the night event have taken effect. Returning here keeps a new
  // morning from being set up beside the end sequence.
  if (IsGameOver()) {
    gameEnded_ = true;
    StartEndSequence();
    co_return;
  }
  const int mode = GetModeType();
  if (GameDefinition::IsModeTwoFourSixOrSeven(mode)) {
    if (AchievementStore* store = Achievements()) {
      // Tested from the top down, so one pass unlocks the highest step reached and nothing below
      // it. Day 40 up to day 110 gives kDay40, day 111 gives kDay111, and day 4 gives none.
      if (today > 110) {
        store->UnlockAchievement(session_names::kDay111);
      } else if (today > 39) {
        store->UnlockAchievement(session_names::kDay40);
      } else if (today > 19) {
        store->UnlockAchievement(session_names::kDay20);
      } else if (today > 9) {
        store->UnlockAchievement(session_names::kDay10);
      } else if (today >= 5) {
        store->UnlockAchievement(session_names::kDay5);
      }
    }
  }
  StartDaySetup();
}

// Shows the closing page and books the result. The day's leftovers are cleared first, then the
// closing lines are written, then victory is decided from the mode and entered in the statistics,
// and finally the book opens for reading.
engine::Routine SessionManager::EndRoutine() {
  ProfileStore* profile = get_Profile();
  const int mode = GetModeType();
  const GameDefinition* definition = profile != nullptr ? profile->get_GameDefinition() : nullptr;
  // A finished game has no day left to ration or answer: the closing page stands alone,
  // without the supply bars or the day's two answers.
  // No day is composed after the last night, so the slots of those who died in it would
  // still offer them rations beside the closing page. Refreshed before the bars go: a
  // slot's refresh shows them.
  for (RationButtons* slot : engine::Object::FindObjectsOfType<RationButtons>()) slot->OnRefresh();
  presenter_.ShowStatusBars(false, 0.0f, 0.0f);
  for (std::u16string_view choice : {JournalView::kChoiceControlName1, JournalView::kChoiceControlName2}) {
    // Neither answer is marked as chosen any more.
    JournalView::SetNamedControlOpacity(choice, false, true, 1.0f, JournalView::kUnselectedOpacity);
  }
  co_await engine::WaitForSeconds(0.25f);

  // Mode 3 ends without a title. The later call that hides the title still runs for it and changes
  // nothing the player sees.
  if (mode != 3) {
    presenter_.get_TitleBuilder() += LocalizationTable::Lookup(session_names::kEndTitleKey);
    presenter_.SetTitleLabelText(presenter_.get_TitleBuilder());
    presenter_.SetTitle(true);
    Raise(SessionEvent::TitleShown);
  }
  // The closing page is the end's alone: the caption, the snapshot and the status of the
  // day before (or of the day the game ended in) speak of a day that is over.
  presenter_.SetCaption({});
  presenter_.ShowEntryByName({});
  presenter_.SetEventTexts({}, {}, {}, {}, {});
  for (std::u16string_view name : {sim_names::kCharacterName4, sim_names::kCharacterName3, sim_names::kCharacterName2,
                                   sim_names::kCharacterName1}) {
    // The first flag limits this to deaths not yet reported; the second appends them instead of
    // putting them in front, so they stand in the order of this list.
    ComposeMemberLines(name, true, true, 0);
  }
  ComposeEndLines();
  // Victory depends on the mode: 2 and 4 need finale A, 3 and 5 need the required kit, and 6
  // counts as won whenever it ends. The remaining modes stay at false.
  bool won = false;
  switch (mode) {
    case 2:
    case 4: won = events_.get_FinaleA(); break;
    case 3: won = profile != nullptr && profile->HasRequiredKit(); break;
    case 5:
      won = profile != nullptr && profile->HasRequiredKit();
      if (won) {
        events_.set_FinaleA(true);
        // The recorded value differs by mode: the collection time in mode 5, the number of days in
        // mode 6.
        RecordRunValue(profile->get_CollectionTime());
      }
      break;
    case 6:
      won = true;
      events_.set_FinaleA(true);
      RecordRunValue(static_cast<float>(profile != nullptr ? profile->get_Day() : 1));
      break;
    default: break;
  }
  const bool counted = GameDefinition::IsModeTwoFourSixOrSeven(mode);
  const int day = profile != nullptr ? profile->get_Day() : 1;
  if (AchievementStore* store = Achievements()) {
    if (!won) {
      // Losses and wins are counted for modes 2, 4, 6 and 7 alone. Other modes can still earn the
      // achievements below.
      if (counted) store->AddToPref(session_names::kLosses, engine::Value(1));
      if (counted && registry_.AllActiveMatch(true)) store->UnlockAchievement(session_names::kAllDead);
    } else {
      if (definition != nullptr && definition->HasAchievementId()) {
        store->UnlockAchievement(definition->get_AchievementId());
      }
      if (definition != nullptr && !definition->get_RecordName().empty()) {
        store->RecordUnique(definition->get_RecordName(), true);
      }
      if (counted) store->AddToPref(session_names::kWins, engine::Value(1));
      if (mode == 2 || mode == 3 || mode == 4) {
        AchievementStore::CheckProgressAchievements(profile != nullptr ? profile->get_Difficulty() : 0, mode);
      }
      if (mode == 5) store->UnlockAchievement(session_names::kModeFiveDone);
      // Only a won game makes the rating prompt due and raises its counter.
      RatePrompt::PromptDue = true;
      store->AddToPref(RatePrompt::kGamesSinceKey, engine::Value(1));
      engine::Debug::Log("the shelter game was won");
    }
    // Won and lost games both count here, in full: ending on day 12 adds 12. The best value below
    // is replaced only by a larger one, so a second run of 12 days leaves it alone.
    store->AddToPref(session_names::kLifetimeDays, engine::Value(day));
    if (engine::PlayerPrefs::GetInt(session_names::kBestDays, 0) < day) {
      store->SetPref(session_names::kBestDays, engine::Value(day));
    }
  }
  ApplyRecordVariants(won);
  RefreshShelterItems();
  UpdateContinueControl();
  co_await engine::WaitForSeconds(1.25f);

  state_ = kBookOpening;
  // The pages are laid out before the book opens, as a day's are, so the book opens on
  // its closing page instead of blank pages.
  presenter_.RebuildText();
  presenter_.LayoutPages({}, 0);
  Raise(SessionEvent::BookOpened);
  presenter_.SetTitle(false);
  Raise(SessionEvent::TitleHidden);
  co_await engine::WaitForSeconds(1.0f);

  presenter_.SetBackgroundActive(true);
  state_ = kDayReady;
  co_await engine::WaitForSeconds(2.0f);

  // Reading is released only after the book has opened and the waits are over, in the same order
  // as on a normal day.
  MarkDayReady();
  SetTurnsEnabled(true);
  RefreshDragHandlers();
  // Stands apart from the win branch because mode 1 has no victory; reaching this point is enough.
  if (mode == 1) {
    if (AchievementStore* store = Achievements()) store->UnlockAchievement(session_names::kModeOneDone);
  }
}

// Applies to mode 5 with an unlock id. Each matching record of kind 1 names characters, which are
// looked up in both registry lists. A win gives them the record's id as variant, and a loss passes
// an empty one instead.
void SessionManager::ApplyRecordVariants(bool won) {
  const ProfileStore* profile = get_Profile();
  const GameDefinition* definition = profile != nullptr ? profile->get_GameDefinition() : nullptr;
  AchievementStore* store = Achievements();
  if (GetModeType() != 5 || definition == nullptr || !definition->HasUnlockId() || store == nullptr) return;
  for (const NamedEntry* record : store->CollectUnlocked(definition->get_UnlockId())) {
    if (record == nullptr || record->get_Kind() != 1) continue;
    for (bool second : {false, true}) {
      for (CharacterStats* character : registry_.GetList(second)) {
        if (character != nullptr && record->Contains(character->get_Name())) {
          character->SetVariant(won ? std::u16string_view(record->get_Id()) : std::u16string_view());
        }
      }
    }
  }
}

// Can hide the control but does not bring it back.
void SessionManager::UpdateContinueControl() {
  if (events_.get_CountdownActive()) presenter_.ShowContinueControl(false);
}

// Files a result under the definition's name, its record name and the date. Without a definition
// or a store nothing is recorded.
void SessionManager::RecordRunValue(float value) {
  const ProfileStore* profile = get_Profile();
  const GameDefinition* definition = profile != nullptr ? profile->get_GameDefinition() : nullptr;
  AchievementStore* store = Achievements();
  if (definition == nullptr || store == nullptr) return;
  // The system clock counts in UTC, so this is the UTC date. At half past midnight in a zone two
  // hours ahead, the run is filed under the previous day.
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  store->SetRecordValues(engine::ToUtf16(definition->name()), std::chrono::year_month_day(today),
                         definition->get_RecordName(), value);
}

// Fades the music, closes the book and then loads the next scene. The waits add up to 2.5 seconds,
// during which turning is disabled.
engine::Routine SessionManager::ExitRoutine(bool showBook) {
  SetTurnsEnabled(false);
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->FadeOut(audio->get_MusicSource(), 3.0f);
    audio->StopAll();
  }
  co_await engine::WaitForSeconds(1.5f);
  if (showBook) Raise(SessionEvent::BookClosed);
  co_await engine::WaitForSeconds(0.25f);
  presenter_.SetBackgroundActive(false);
  co_await engine::WaitForSeconds(0.75f);
  std::string target;
  // Evaluated after the waits, so a request to quit that arrives during them still leads to the
  // menu. The run summary is recorded only if its scene is the one to be loaded.
  if (!quitRequested_ && GetModeType() != 1) {
    RecordRunSummary();
    target = std::string(session_names::kRunSummarySceneName);
  } else {
    target = std::string(framework_names::kMenuSceneName);
  }
  if (SceneLoadingManager* loader = SceneLoadingManager::Instance()) {
    loader->set_SceneName(target);
    loader->BeginLoad(false);
  }
}

// Shows the page the caller has already made current. The two sides alternate: a turn made while
// side 0 is showing lands on side 1, and the next lands on side 0 again, in either direction.
engine::Routine SessionManager::PageTurnRoutine(int from, int to) {
  presenter_.set_KeepPage(false);
  const bool same = from == to;
  // Equal page numbers mean a return from the status page. The side then stays as it was, nothing
  // is hidden and no turn is played.
  const int side = same ? presenter_.get_PageSide() : 1 - presenter_.get_PageSide();
  if (side == 1) {
    if (!same) Raise(SessionEvent::PageSide0Hidden);
    Raise(SessionEvent::PageSide1Shown);
  } else {
    if (!same) Raise(SessionEvent::PageSide1Hidden);
    Raise(SessionEvent::PageSide0Shown);
  }
  presenter_.set_PageSide(side);
  // The side that shows the new page scrolls to it; its decorations follow the page.
  presenter_.ShowPageLabel(side, to > from, presenter_.get_CurrentPage() == 0);
  if (!same) presenter_.PlayPageTurn(to > from);
  presenter_.ShowPageDecorations(presenter_.get_CurrentPage(), side);
  co_await engine::WaitForSeconds(0.5f);
  // Lets the page methods accept the next turn, half a second after this one began.
  presenter_.set_KeepPage(true);
}

// The state changes at once, while turning stays disabled for a second. The tap that opened the
// pages cannot therefore run on into a page turn.
engine::Routine SessionManager::ReadingRoutine() {
  SetTurnsEnabled(false);
  state_ = kReading;
  PauseJournal();
  ShowPages();
  StartReading();
  co_await engine::WaitForSeconds(1.0f);
  SetTurnsEnabled(true);
}

// Shared by both directions, so a quick tap back right after a tap forward is held off too.
engine::Routine SessionManager::TurnGateRoutine() {
  turnGateOpen_ = false;
  co_await engine::WaitForSeconds(kTurnGateSeconds);
  turnGateOpen_ = true;
}


engine::Routine SessionManager::WakeRoutine() {
  engine::GameObject* tagged = engine::GameObject::FindWithTag(session_names::kJournalCameraTag);
  // Without the tagged camera nothing happens, and the background stays as it is.
  if (tagged == nullptr) co_return;
  engine::Ref<engine::Camera> camera = tagged->GetComponent<engine::Camera>();
  presenter_.SetBackgroundActive(false);
  co_await engine::WaitForSeconds(1.0f);
  // The camera may have been destroyed during the wait, so it is asked for again through the
  // reference.
  if (engine::Camera* c = camera.get()) {
    // Switches between two settings: Nothing becomes Depth, and anything else, Depth included,
    // becomes Nothing. Two runs starting from Depth therefore end at Depth again.
    c->set_clearFlags(c->clearFlags() == engine::CameraClearFlags::Nothing ? engine::CameraClearFlags::Depth
                                                                           : engine::CameraClearFlags::Nothing);
  }
}

void SessionManager::StartDaySetup() { StartCoroutine(DaySetupRoutine()); }

void SessionManager::StartNextDay() { StartCoroutine(NextDayRoutine()); }

// Common way into the end, for a game lost overnight as well as for EndGameNow. NextDayRoutine and
// EndGameNow set gameEnded_ beforehand, and PageForward depends on it to leave after the last
// page.
void SessionManager::StartEndSequence() {
  // A second start would compose the end twice and race the first one's waits.
  if (endSequenceStarted_) return;
  endSequenceStarted_ = true;
  // Decided over: the save goes now, so a kill before the end sequence finishes cannot
  // bring the lost day back.
  if (ProfileStore* profile = get_Profile()) profile->DeleteSaveFile();
  StartCoroutine(EndRoutine());
}

void SessionManager::EndGameNow() {
  gameEnded_ = true;
  StartEndSequence();
}

// Makes the rating prompt due without a win. The counter is read before it is overwritten with 3,
// so the log can still name the former value.
void SessionManager::SetRatingTestValues() {
  RatePrompt::PromptDue = true;
  const int games = engine::PlayerPrefs::GetInt(RatePrompt::kGamesSinceKey, 0);
  engine::PlayerPrefs::SetInt(RatePrompt::kGamesSinceKey, 3);
  engine::Debug::Log("Rate prompt test values set (finished games were " + std::to_string(games) + ")");
}

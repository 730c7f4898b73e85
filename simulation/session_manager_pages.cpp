// The journal's page flow and the small player actions wired to its buttons.
#include <algorithm>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/time.h"
#include "framework/audio_manager.h"
#include "framework/profile_store.h"
#include "framework/scene_utils.h"
#include "screens/journal/touch_examine_handler.h"
#include "screens/level/pause_menu.h"
#include "simulation/ration_buttons.h"
#include "simulation/session_manager.h"
#include "simulation/session_names.h"

// Moves one step along day ready, reading, status page, event page if an expedition is offered,
// and final page, from where the next day starts. Cases that end in break share the page sound and
// the PageTurned event; those that return skip both. States outside the switch ignore the tap.
void SessionManager::PageForward() {
  if (!turnGateOpen_) return;
  // The gate is started before the remaining tests, so a tap that they refuse still holds off the
  // next one.
  StartCoroutine(TurnGateRoutine());
  if (!turnsEnabled_ || presenter_.get_IsRunning()) return;
  switch (state_) {
    case kDayReady: {
      if (gameEnded_) {
        const int mode = GetModeType();
        const ProfileStore* profile = get_Profile();
        // After the end, the closing pages can be read if the player made it to the shelter and
        // the mode is neither 3 nor 5. Otherwise the session is left straight away.
        if (mode != 3 && mode != 5 && profile != nullptr && profile->get_PlayerInShelter()) {
          StartCoroutine(ReadingRoutine());
        } else {
          StartReading();
          Leave(true);
        }
      } else {
        StartCoroutine(ReadingRoutine());
      }
      // Returning avoids a second page sound, since ReadingRoutine already plays one through
      // ShowPages.
      return;
    }
    case kReading: {
      // PageTurnRoutine keeps this flag false while a turn is under way, which stops a second turn
      // from starting in the middle of it.
      if (!presenter_.get_KeepPage()) return;
      const int page = presenter_.get_CurrentPage();
      const int count = presenter_.get_PageCount();
      if (page == 0) Raise(SessionEvent::FirstPageLeft);
      // Pages count from 0. With three pages, page 2 gives 3 >= 3 and leads on to the status page,
      // while page 1 turns normally. The current page stays unchanged on leaving, so PageBack can
      // return to it.
      if (page + 1 >= count) {
        Raise(presenter_.get_PageSide() == 1 ? SessionEvent::PageSide1Hidden : SessionEvent::PageSide0Hidden);
        if (gameEnded_) {
          BeginNextDay();
          Leave(true);
        } else {
          state_ = kStatusPage;
          ShowStatusPage();
        }
      } else {
        // Set before the routine starts, because the routine asks the presenter for the current
        // page when it shows labels and decorations.
        presenter_.set_CurrentPage(page + 1);
        StartCoroutine(PageTurnRoutine(page, page + 1));
      }
      break;
    }
    case kStatusPage:
      if (events_.IsExpeditionChoiceOffered()) {
        state_ = kEventPage;
        Raise(SessionEvent::EventPageShown);
      } else {
        state_ = kFinalPage;
        Raise(SessionEvent::FinalPageShown);
        RequestChoiceIfPending();
      }
      Raise(SessionEvent::StatusPageLeft);
      break;
    case kEventPage:
      state_ = kFinalPage;
      Raise(SessionEvent::FinalPageShown);
      Raise(SessionEvent::EventPageLeft);
      RequestChoiceIfPending();
      break;
    case kFinalPage:
      // While a choice is still open the day does not advance, though the tap still makes the page
      // sound.
      if (CanEndDay()) {
        BeginNextDay();
        StartNextDay();
      }
      break;
    default:
      return;
  }
  Raise(SessionEvent::PageTurned);
  PlayPageSound();
}

// Walks the same path as PageForward in reverse, ending at the first page. It does not go back to
// the day-ready state or into an earlier day.
void SessionManager::PageBack() {
  if (!turnGateOpen_) return;
  StartCoroutine(TurnGateRoutine());
  if (!turnsEnabled_ || presenter_.get_IsRunning()) return;
  switch (state_) {
    case kReading: {
      if (!presenter_.get_KeepPage()) return;
      const int page = presenter_.get_CurrentPage();
      if (page <= 0) return;
      presenter_.set_CurrentPage(page - 1);
      if (page - 1 == 0) Raise(SessionEvent::FirstPageReached);
      StartCoroutine(PageTurnRoutine(page, page - 1));
      break;
    }
    case kStatusPage: {
      Raise(SessionEvent::StatusPageLeft);
      state_ = kReading;
      const int page = presenter_.get_CurrentPage();
      if (page == 0) Raise(SessionEvent::FirstPageReached);
      // Passing the same page twice shows the reading side again without flipping to the other
      // one.
      StartCoroutine(PageTurnRoutine(page, page));
      break;
    }
    case kEventPage:
      Raise(SessionEvent::EventPageLeft);
      state_ = kStatusPage;
      ShowStatusPage();
      break;
    case kFinalPage:
      // The same question as in PageForward decides whether the event page lies in between, so
      // both directions visit the same pages.
      if (events_.IsExpeditionChoiceOffered()) {
        state_ = kEventPage;
        Raise(SessionEvent::EventPageShown);
      } else {
        state_ = kStatusPage;
        ShowStatusPage();
      }
      Raise(SessionEvent::FinalPageLeft);
      // Counterpart of RequestChoiceIfPending: the prompt is raised on reaching the final page and
      // withdrawn on leaving it, both under the same test.
      if (!CanEndDay()) Raise(SessionEvent::ChoicePromptHidden);
      break;
    default:
      return;
  }
  Raise(SessionEvent::PageTurned);
  PlayPageSound();
}

// Goes straight to reading, without consulting the turn gate or the current state.
void SessionManager::GoToPages() { StartCoroutine(ReadingRoutine()); }

// Hides the pages and marks the next-day view as shown; the day number itself advances in
// NextDayRoutine. ShowPages undoes this.
void SessionManager::BeginNextDay() {
  Raise(SessionEvent::PagesHidden);
  presenter_.set_NextDayShown(true);
}

void SessionManager::ShowPages() {
  Raise(SessionEvent::PagesShown);
  PlayPageSound();
  presenter_.set_NextDayShown(false);
}

void SessionManager::StartReading() {
  Raise(SessionEvent::ReadingStarted);
  presenter_.SetSideControlVisible(false, true, sideControlLocked_);
}

// Offers the side control unless it is locked, whereas StartReading hides it regardless of the
// lock.
void SessionManager::MarkDayReady() {
  Raise(SessionEvent::DayReady);
  presenter_.SetSideControlVisible(!sideControlLocked_, true, sideControlLocked_);
}

void SessionManager::ShowStatusPage() {
  // With no listener for the event, the supply bars are not shown either.
  if (get_Event(SessionEvent::StatusPageShown).empty()) return;
  presenter_.ShowStatusBars(true, supplies_.GetStockAAfterRations(), supplies_.GetStockBAfterRations());
  Raise(SessionEvent::StatusPageShown);
}

void SessionManager::RequestChoiceIfPending() {
  if (!CanEndDay()) Raise(SessionEvent::ChoicePromptShown);
}

void SessionManager::Leave(bool showBook) {
  // On the last page of an ended game PageForward has already called BeginNextDay. The test
  // prevents PagesHidden from being raised twice.
  if (!presenter_.get_NextDayShown()) BeginNextDay();
  // Neither page method handles this state, so no page can be turned during the exit.
  state_ = kLeaving;
  StartCoroutine(ExitRoutine(showBook));
}

// Both controls are set on each call, which removes the mark from an earlier answer. Option 1
// highlights the first and dims the second; a number other than 1 or 2 dims both.
void SessionManager::ChooseOption(int option) {
  events_.SetAnswer(option);
  JournalView::SetNamedControlOpacity(JournalView::kChoiceControlName1, option == 1, false, 1.0f,
                                      JournalView::kUnselectedOpacity);
  JournalView::SetNamedControlOpacity(JournalView::kChoiceControlName2, option == 2, false, 1.0f,
                                      JournalView::kUnselectedOpacity);
  PlayClickSound();
}

// Fills up before it takes away. If three of four members hold the ration, the first press toggles
// just the fourth; once all hold it, the next press toggles every slot and withdraws it.
void SessionManager::ToggleRationForAll(bool forA) {
  const std::vector<RationButtons*> buttons = engine::Object::FindObjectsOfType<RationButtons>();
  auto holds = [forA](const RationButtons* b) { return forA ? b->HasRationA() : b->HasRationB(); };
  auto toggle = [forA](RationButtons* b) { return forA ? b->ToggleRationA() : b->ToggleRationB(); };
  // Settled before the loop, since toggling changes the very state it looks at. Slots of inactive
  // members are not counted, or a single one of them could keep the button from withdrawing.
  const bool someoneWithout = std::any_of(buttons.begin(), buttons.end(), [&](const RationButtons* b) {
    return !holds(b) && CharacterRegistry::IsActive(b->get_Character());
  });
  for (RationButtons* button : buttons) {
    if (!someoneWithout || !holds(button)) toggle(button);
  }
  PlayClickSound();
}

void SessionManager::Open() {
  if (presenter_.get_IsOpen()) return;
  Raise(SessionEvent::Opened);
  presenter_.set_IsOpen(true);
  engine::AudioSource* source = SceneUtils::PlaySoundByName(session_names::kOpenStateSound, true, nullptr, 0.0f);
  // Kept so that Close can fade out this particular source.
  openStateSound_ = source;
  if (source != nullptr) {
    if (AudioManager* audio = AudioManager::Instance()) audio->FadeIn(source, 10.0f);
  }
}

void SessionManager::Close() {
  if (!presenter_.get_IsOpen()) return;
  Raise(SessionEvent::Closed);
  presenter_.set_IsOpen(false);
  if (engine::AudioSource* source = openStateSound_.get()) {
    if (AudioManager* audio = AudioManager::Instance()) audio->FadeOut(source, 8.0f);
  }
  // Dropped even if nothing could be faded, so a later Close does not reach for the old source.
  openStateSound_.reset();
}

void SessionManager::ToggleOpen() {
  const float now = engine::Time::time();
  // A repeated press is ignored until the guard time has fully passed. With a guard of 1 second, a
  // toggle at 10.0 blocks presses up to and including 11.0.
  if (!(nextToggleTime_ < now)) return;
  if (presenter_.get_IsOpen()) {
    Close();
  } else {
    Open();
  }
  nextToggleTime_ = now + kToggleGuardSeconds;
}

void SessionManager::PauseJournal() {
  // The side control and the listeners are touched only if the presenter reports that the call
  // succeeded.
  if (presenter_.SetPaused(true)) {
    presenter_.SetSideControlVisible(false, true, sideControlLocked_);
    NotifyPaused([] {});
  }
}

void SessionManager::ResumeJournal() {
  if (presenter_.SetPaused(false)) {
    presenter_.SetSideControlVisible(true, true, sideControlLocked_);
    NotifyResumed([] {});
  }
}

void SessionManager::TogglePause() {
  if (presenter_.get_IsRunning()) {
    PauseJournal();
  } else {
    ResumeJournal();
  }
}

void SessionManager::NotifyPaused(std::function<void()> callback) {
  // Without a listener the callback is dropped, not run at once. Do not put work into it that has
  // to happen in any case.
  if (get_Event(SessionEvent::JournalPaused).empty()) return;
  StartCoroutine(presenter_.MakeResumeClosure(std::move(callback)));
  Raise(SessionEvent::JournalPaused);
}

void SessionManager::NotifyResumed(std::function<void()> callback) {
  if (get_Event(SessionEvent::JournalResumed).empty()) return;
  // Started before the event is raised, the same order NotifyPaused uses.
  StartCoroutine(presenter_.MakeResumeClosure(std::move(callback)));
  Raise(SessionEvent::JournalResumed);
}

// The routines switch turning off before their waits and on again afterwards. Both page methods
// check the flag, so taps made in between have no effect.
void SessionManager::SetTurnsEnabled(bool enabled) {
  turnsEnabled_ = enabled;
  // The back button pauses only while the player may act on the pages.
  if (auto* pause = engine::Object::FindObjectOfType<PauseMenu>()) pause->set_CanPause(enabled);
}

void SessionManager::PlayPageSound() {
  if (AudioManager* audio = AudioManager::Instance()) SceneUtils::PlaySound(audio->GetSound(session_names::kPageSound), false, nullptr, 0.0f);
}

void SessionManager::PlayClickSound() { SceneUtils::PlaySoundByName(session_names::kClickSound, false, nullptr, 0.0f); }

// [SECTION] tappable objects

void SessionManager::SetActiveDragHandler(TouchExamineHandler* handler) {
  // Null or a destroyed handler leaves the previous one in place, so this method cannot be used to
  // clear it.
  if (handler != nullptr && !handler->isDestroyed()) activeDragHandler_ = handler;
}

TouchExamineHandler* SessionManager::get_ActiveDragHandler() const { return activeDragHandler_.get(); }

// Searches the scene on the first call and reuses that list from then on. The flag is set even
// when nothing was found, so handlers created later are not picked up.
void SessionManager::RefreshDragHandlers() {
  if (!dragHandlersFound_) {
    dragHandlersFound_ = true;
    for (TouchExamineHandler* handler : engine::Object::FindObjectsOfType<TouchExamineHandler>(true)) {
      dragHandlers_.emplace_back(handler);
    }
  }
  for (const auto& handler : dragHandlers_) {
    // A remembered handler may be gone by now, hence the check before each use.
    if (TouchExamineHandler* h = handler.get()) h->RefreshVisibility();
  }
}

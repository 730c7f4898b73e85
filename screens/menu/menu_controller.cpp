/*
 * Runs the menu: it keeps one current page among numbered pages, moves between them and carries
 * out the ways of leaving. Start fills the pages and takes page 1 as current; after that ShowPage
 * closes one page and opens another, and escape follows the current page's link. Leaving goes
 * through LeaveMenu, where leaveAction_ both blocks a second request and selects what happens
 * after the fade. A settings change only sets a flag, which Update turns into a reload of the
 * active scene.
 */
#include "screens/menu/menu_controller.h"

#include <exception>
#include <string>

#include "engine/debug.h"
#include "engine/application.h"
#include "engine/input/input.h"
#include "engine/object.h"
#include "engine/platform/social_platform.h"
#include "engine/scene_manager.h"
#include "engine/text/utf16.h"
#include "engine/time.h"
#include "engine/value.h"
#include "framework/audio_manager.h"
#include "framework/framework_names.h"
#include "framework/game_center_helper.h"
#include "framework/log_buffer.h"
#include "framework/profile_store.h"
#include "framework/scene_fade_controller.h"
#include "framework/scene_loading_manager.h"
#include "framework/scene_utils.h"
#include "framework/settings_manager.h"
#include "screens/level/input_gate.h"
#include "screens/menu/catalogue_view.h"
#include "screens/menu/challenge_list_panel.h"
#include "screens/menu/menu_names.h"
#include "screens/menu/menu_views.h"
#include "screens/menu/scenario_details_view.h"
#include "screens/menu/ui_text_extensions.h"
#include "simulation/session_names.h"

namespace {
constexpr float kFadeSeconds = 1.0f;
}

// Pages are numbered from 1 while the array starts at 0, so page 1 is stored in pages_[0]. Numbers
// outside 1 to kPageCount are ignored.
void MenuController::SetPage(int index, PanelSwitch* page) {
  if (index >= 1 && index <= kPageCount) pages_[index - 1] = page;
}

PanelSwitch* MenuController::GetPage(int index) const {
  return index >= 1 && index <= kPageCount ? pages_[index - 1].get() : nullptr;
}

// Null when the page is absent or of another type, so callers have to check.
DescriptionView* MenuController::get_Page4() const { return dynamic_cast<DescriptionView*>(GetPage(4)); }

ChallengeListPanel* MenuController::get_Page7() const { return dynamic_cast<ChallengeListPanel*>(GetPage(7)); }

void MenuController::Start() {
  SettingsManager* settings = SettingsManager::Instance();
  if (settings != nullptr) {
    // The token is kept because OnDestroy and ReloadMenu need it to remove this listener;
    // changedSubscribed_ tells them whether there is still one to remove.
    changedToken_ = settings->Changed.AddListener(this, [this] { OnSettingsChanged(); });
    changedSubscribed_ = true;
    settings->get_Localization().ApplyLanguage(settings->GetLanguageCode());
  }
  if (ProfileStore* profile = ProfileStore::Instance()) profile->ClearRunData();
  ShowRandomDecorations();
  FillScenarioList();
  FillAchievementTiles();
  FillTextPage();
  StartCoroutine(IdleAnimationLoop());
  StartCoroutine(AmbientSoundLoop());
  StartCoroutine(FillStatistics());
  ApplyLanguageLayout();
  if (!inputGate_) inputGate_ = engine::Object::FindObjectOfType<InputGate>();
  // Page 1 is only recorded as current, not opened. A later ShowPage(1) from here therefore just
  // plays the sound.
  currentPage_ = GetPage(1);
  if (auto* details = dynamic_cast<ScenarioDetailsView*>(GetPage(5))) details->Bind(this);
  if (auto* main = dynamic_cast<MainPageView*>(GetPage(1))) main->Bind(this);
  StartFade(true, nullptr, 0.0f);
  if (ProfileStore* profile = ProfileStore::Instance()) profile->get_RunStatistics().Reset();
}

void MenuController::OnDestroy() {
  // ReloadMenu may already have removed the listener, in which case nothing is left to do.
  if (!changedSubscribed_) return;
  if (SettingsManager* settings = SettingsManager::Instance()) settings->Changed.RemoveListener(changedToken_);
  changedSubscribed_ = false;
}

void MenuController::Update() {
  soundsEnabled_ = true;
  // Each flag is cleared before its work starts, so a request raised during that work is kept for
  // the next frame.
  if (slidersNeedSync_) {
    slidersNeedSync_ = false;
    SyncSliders();
  }
  // Several settings changes between two frames lead to a single reload, since they all set the
  // same flag.
  if (reloadRequested_) {
    reloadRequested_ = false;
    StartCoroutine(ReloadMenu());
  }
  HandleEscape(engine::Input::GetKeyDown(engine::KeyCode::Escape));
}

void MenuController::HandleEscape(bool pressed) {
  // Escape counts only while the input gate exists and is enabled.
  if (!pressed || !inputGate_ || !inputGate_->enabled()) return;
  PanelSwitch* current = currentPage_.get();
  if (current == nullptr) return;
  // The linked page is where the current page leads back to, and it also selects the extra work
  // needed on the way there.
  const int linked = current->get_LinkedPage();
  switch (linked) {
    case 4:
      // The panel of page 4 is skipped before that page is opened again.
      if (PanelSwitch* page = GetPage(4); page != nullptr && page->get_Panel() != nullptr) page->get_Panel()->Skip();
      ShowLinkedPage();
      break;
    case 2:
      // Going back to page 2 saves the settings first.
      if (SettingsManager* settings = SettingsManager::Instance()) settings->SaveAsync();
      ShowLinkedPage();
      break;
    // Link 0 names no page, as GetPage(0) is null, so escape here leaves the game instead.
    case 0:
      // One leave at a time: quitting during a continue or a new game would switch the
      // pending load to a quit.
      if (leaveAction_ != kNone) return;
      if (PanelSwitch* main = GetPage(1)) main->Close();
      leaveAction_ = kQuit;
      StartCoroutine(LeaveMenu());
      break;
    default:
      ShowLinkedPage();
      break;
  }
}

// An unknown page changes nothing and stays silent. Asking for the current page plays the sound
// without closing or reopening it.
void MenuController::ShowPage(int index) {
  PanelSwitch* page = GetPage(index);
  if (page == nullptr) return;
  if (page != currentPage_.get()) {
    if (PanelSwitch* current = currentPage_.get()) current->Close();
    page->Open();
    currentPage_ = page;
  }
  PlayPageSound();
}

void MenuController::ShowLinkedPage() {
  if (PanelSwitch* current = currentPage_.get()) ShowPage(current->get_LinkedPage());
}

void MenuController::ContinueGame() {
  if (leaveAction_ != kNone) return;
  leaveAction_ = kContinue;
  // Has to be set before LeaveMenu reaches its load step, which takes the scene name from here.
  targetScene_ = std::string(session_names::kShelterSceneName);
  StartCoroutine(LeaveMenu());
}

void MenuController::Quit() {
  if (leaveAction_ != kNone) return;
  leaveAction_ = kQuit;
  StartCoroutine(LeaveMenu());
}

// The listeners are told first, while the menu is still visible. The fade starts after 1 second
// and lasts 1 second, and the wait of 2 seconds runs beside it, so the action comes about 3
// seconds after the request and 1 second after the fade should end. leaveAction_ is read again
// only then, so it must not change in between.
engine::Routine MenuController::LeaveMenu() {
  if (!MenuLeaving.empty()) MenuLeaving.Invoke();
  if (leaveAction_ == kContinue && !ContinueStarting.empty()) ContinueStarting.Invoke();
  if (leaveAction_ == kNewGame && !NewGameStarting.empty()) NewGameStarting.Invoke();
  co_await engine::WaitForSeconds(1.0f);
  StartFade(false, nullptr, 0.0f);
  co_await engine::WaitForSeconds(2.0f);
  SceneLoadingManager* loader = SceneLoadingManager::Instance();
  switch (leaveAction_) {
    case kContinue:
      // The continue request of the progress store.
      if (ProfileStore* profile = ProfileStore::Instance()) profile->set_ContinueSaved(true);
      [[fallthrough]];
    case kNewGame:
      if (loader != nullptr) {
        loader->set_SceneName(targetScene_);
        loader->BeginLoad(false);
      }
      break;
    case kQuit:
      engine::Application::Quit();
      if (SettingsManager* settings = SettingsManager::Instance()) {
        settings->get_Achievements().AddToPref(framework_names::kPlayTimeKey, engine::Value(engine::Time::time()));
      }
      break;
    default:
      break;
  }
}

void MenuController::OnSettingsChanged() { reloadRequested_ = true; }

engine::Routine MenuController::ReloadMenu() {
  // Unsubscribing first keeps further changes during the wait and the fade from requesting a
  // second reload.
  if (changedSubscribed_) {
    if (SettingsManager* settings = SettingsManager::Instance()) settings->Changed.RemoveListener(changedToken_);
    changedSubscribed_ = false;
  }
  co_await engine::WaitForSeconds(0.5f);
  if (!reloadCallback_) {
    // Captures nothing, so it does not depend on this controller. The audio is stopped before the
    // scene is loaded again by its own name.
    reloadCallback_ = [] {
      if (AudioManager* audio = AudioManager::Instance()) audio->StopAllAndClear();
      engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name());
    };
  }
  StartFade(false, reloadCallback_, 0.0f);
}

// True fades the scene in, as at the start of the menu; false fades it out before leaving or
// reloading. The callback may be null.
void MenuController::StartFade(bool fadeIn, std::function<void()> onDone, float delay) {
  StartCoroutine(SceneFadeController::FadeRoutine(fadeIn, false, false, nullptr, false, std::move(onDone),
                                                  kFadeSeconds, delay));
}

void MenuController::PlayPageSound() {
  if (soundsEnabled_) SceneUtils::PlaySoundByName(menu_names::kPageSound, false, nullptr, 0.0f);
}

void MenuController::PlayConfirmSound() {
  if (soundsEnabled_) SceneUtils::PlaySoundByName(menu_names::kConfirmSound, false, nullptr, 0.0f);
}

bool MenuController::HasSavedGame() const {
  ProfileStore* profile = ProfileStore::Instance();
  return profile != nullptr && profile->CheckSaveFile();
}

// Wraps the handler because the store's event passes a path that the handler does not take.
// Returns 0 when there is no profile store, and remove_Saved ignores that value, so callers can
// hand it back unchecked.
std::uint64_t MenuController::add_Saved(std::function<void()> handler) {
  ProfileStore* profile = ProfileStore::Instance();
  if (profile == nullptr) return 0;
  return profile->get_Saved().AddListener([handler = std::move(handler)](const std::filesystem::path&) { handler(); });
}

void MenuController::remove_Saved(std::uint64_t token) {
  if (ProfileStore* profile = ProfileStore::Instance(); profile != nullptr && token != 0) {
    profile->get_Saved().RemoveListener(token);
  }
}

// LeaveMenu raises the same event for a continue, so a caller that uses both notifies the
// listeners twice.
void MenuController::RaiseContinueStarting() {
  if (!ContinueStarting.empty()) ContinueStarting.Invoke();
}

void MenuController::RaiseSignalled() {
  if (!Signalled.empty()) Signalled.Invoke();
}

// Pages that are absent or of another type are passed over. The audio stays muted on return.
void MenuController::MuteAndRefreshPages() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMuted(true);
  if (auto* settingsPage = dynamic_cast<SettingsPageView*>(GetPage(2))) {
    UITextExtensions::SetText(settingsPage->get_VersionText(), SettingsManager::DisplayText);
  }
  if (auto* records = dynamic_cast<CatalogueView*>(GetPage(3))) records->ShowRandomPicture();
}

namespace {
// The engine log gets the message even when there is no log buffer.
void ReportViewFailure(const std::exception& error) {
  const std::u16string message = engine::ToUtf16(error.what());
  if (LogBuffer* buffer = LogBuffer::get_Instance()) buffer->ReportException(message, u"");
  engine::Debug::Log(std::string(error.what()));
}
}  // namespace

// Failures of the platform view are caught and reported, so the confirm sound plays even then, and
// also when the player is not signed in.
void MenuController::ShowAchievements() {
  try {
    if (GameCenterHelper::IsAuthenticated()) {
      if (engine::ISocialPlatform* platform = engine::Social::Active()) platform->ShowAchievementsUI();
    }
  } catch (const std::exception& error) {
    ReportViewFailure(error);
  }
  PlayConfirmSound();
}

// Does nothing when the player is not signed in; unlike ShowAchievements, it plays no sound.
void MenuController::ShowLeaderboard() {
  try {
    if (GameCenterHelper::IsAuthenticated()) {
      if (engine::ISocialPlatform* platform = engine::Social::Active()) platform->ShowLeaderboardUI();
    }
  } catch (const std::exception& error) {
    ReportViewFailure(error);
  }
}

/*
 * Decides from stored counters and one static flag whether to open the popup, and records the
 * player's answer. Start runs the check only while PromptDue is set; CheckAndShow then opens the
 * popup, whose coroutine switches the menu page after a delay. Two of the buttons clear the
 * enabled preference that the next check reads, and all four return to the linked page.
 */
#include "framework/rate_prompt.h"

#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "screens/menu/menu_controller.h"

void RatePrompt::Start() {
  if (PromptDue) CheckAndShow();
}

void RatePrompt::CheckAndShow() {
  const int enabled = engine::PlayerPrefs::GetInt(kPromptEnabledKey, 1);
  const int shown = engine::PlayerPrefs::GetInt(kTimesShownKey, 0);
  const int games = engine::PlayerPrefs::GetInt(kGamesSinceKey, 0);
  // Leaving here keeps PromptDue set and the counters as they are, so with 2 games a later Start
  // checks again; with 3 the prompt goes ahead.
  if (enabled != 1 || games < 3) return;
  // Uses the count from before the increment below: 0 makes this the first prompt, 1 or more a
  // repeat.
  if (RatePopup* popup = popup_.get()) popup->Open(shown == 0);
  PromptDue = false;
  engine::PlayerPrefs::SetInt(kGamesSinceKey, 0);
  engine::PlayerPrefs::SetInt(kTimesShownKey, shown + 1);
}

void RatePrompt::ResetPrefs() {
  engine::PlayerPrefs::DeleteKey(kPromptEnabledKey);
  engine::PlayerPrefs::DeleteKey(kTimesShownKey);
  engine::PlayerPrefs::DeleteKey(kGamesSinceKey);
}

void RatePrompt::PrintPrefs() {
  engine::Debug::Log("Rate prompt shown: " + std::to_string(engine::PlayerPrefs::GetInt(kTimesShownKey, 0)));
  engine::Debug::Log("Games since the prompt: " + std::to_string(engine::PlayerPrefs::GetInt(kGamesSinceKey, 0)));
  engine::Debug::Log("Rate prompt enabled: " + std::to_string(engine::PlayerPrefs::GetInt(kPromptEnabledKey, 1)));
}

void RatePopup::Open(bool firstPrompt) {
  if (engine::GameObject* object = repeatOnly_.get()) object->SetActive(!firstPrompt);
  StartCoroutine(ShowRoutine());
}

engine::Routine RatePopup::ShowRoutine() {
  co_await engine::WaitForSeconds(1.5f);
  if (MenuController* controller = controller_.get()) controller->ShowPage(9);
}

void RatePopup::OnRate() {
  engine::Application::OpenURL(RatePrompt::kStoreAddress);
  engine::PlayerPrefs::SetInt(RatePrompt::kPromptEnabledKey, 0);
  if (MenuController* controller = controller_.get()) controller->ShowLinkedPage();
}

void RatePopup::OnNever() {
  engine::PlayerPrefs::SetInt(RatePrompt::kPromptEnabledKey, 0);
  if (MenuController* controller = controller_.get()) controller->ShowLinkedPage();
}

// Leaves the enabled preference alone, so the prompt can come back once the game count reaches 3
// again.
void RatePopup::OnLater() {
  if (MenuController* controller = controller_.get()) controller->ShowLinkedPage();
}

void RatePopup::OnClose() {
  if (MenuController* controller = controller_.get()) controller->ShowLinkedPage();
}

void RatePopup::set_Controller(MenuController* controller) { controller_ = controller; }

/*
 * Turns a tap into a text shown at the tapped point. OnTap takes the pointer position and
 * activates at once, or leaves both to the TapWindow coroutine in double-tap mode. Activate offers
 * the tap to this handler and then to the linked ones; TryActivate asks CanActivate, builds the
 * two texts and hands them to the session. OnTap and TapWindow share tapReady_: it is false while
 * a window waits, and a tap that sets it back to true makes a double tap.
 */
#include "screens/journal/touch_examine_handler.h"

#include "engine/input/input.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "framework/word_wrapper.h"
#include "simulation/session_manager.h"
#include "ui/core/df_control.h"

namespace {

std::u16string Localized(std::u16string_view key) {
  const SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->get_Localization().GetText(key) : std::u16string(key);
}

}  // namespace

dfControl* TouchExamineHandler::get_OwnControl() const { return ownControl_.get(); }

SessionManager* TouchExamineHandler::get_SessionManager() { return ServiceLocator::GetCached(sessionManager_); }

engine::Vector2 TouchExamineHandler::GetPointerPosition() {
  const int touches = engine::Input::touchCount();
  if (touches == 0) {
    const engine::Vector3 mouse = engine::Input::mousePosition();
    return {mouse.x, mouse.y};
  }
  // Touch indices start at 0, so with three touches this reads index 2.
  return engine::Input::GetTouch(touches - 1).position;
}

void TouchExamineHandler::Awake() { ownControl_ = GetComponent<dfControl>(); }

void TouchExamineHandler::Update() {
  if (!followControl || controls.empty()) return;
  if (dfControl* first = controls.front().get()) transform()->set_position(first->transform()->position());
}

void TouchExamineHandler::OnTap() {
  if (engine::Input::touchCount() > 1) return;
  if (!doubleTapMode) {
    const engine::Vector2 pointer = GetPointerPosition();
    Activate(true, pointer.x, pointer.y);
    return;
  }
  // A second tap inside the open window: the window sees it and makes it a double tap.
  if (!tapReady_) {
    tapReady_ = true;
    return;
  }
  // A window whose second tap has come may not have resumed yet; stopping it keeps two windows
  // from running together.
  if (tapTimer_.isRunning()) StopCoroutine(tapTimer_);
  tapReady_ = false;
  tapTimer_ = StartCoroutine(TapWindow());
}

void TouchExamineHandler::Activate(bool single, float x, float y) {
  if (engine::Input::touchCount() > 1) return;
  if (TryActivate(single, x, y)) return;
  for (const auto& handler : linked) {
    // Linked handlers get TryActivate and not Activate, so their own links are not followed and
    // handlers linked to each other cannot loop.
    if (TouchExamineHandler* other = handler.get(); other != nullptr && other->TryActivate(single, x, y)) return;
  }
}

bool TouchExamineHandler::CanActivate(dfControl*& found) const {
  found = nullptr;
  if (alwaysActive) return true;
  if (!enabledForTouch) return false;
  if (controls.empty()) return true;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    dfControl* control = controls[i].get();
    if (control == nullptr || !control->get_IsVisible()) continue;
    found = control;
    if (!useSubControls) return true;
    if (i >= subControls.size()) continue;
    for (const auto& sub : subControls[i]) {
      dfControl* candidate = sub.get();
      if (candidate == nullptr || !candidate->get_IsVisible()) continue;
      // The first visible sub-control decides. Without a tooltip of its own it leaves found at the
      // parent control, whose tooltip is then used.
      if (!candidate->get_Tooltip().empty()) found = candidate;
      return true;
    }
  }
  // found may still hold a visible control whose sub-controls were all hidden.
  found = nullptr;
  return false;
}

bool TouchExamineHandler::TryActivate(bool single, float x, float y) {
  dfControl* found = nullptr;
  if (!CanActivate(found)) return false;
  // Cleared only once the tap is accepted, so a refused tap leaves the previous texts readable.
  nameText_.clear();
  effectText_.clear();
  if (found != nullptr && !found->get_Tooltip().empty()) nameText_ += Localized(found->get_Tooltip());
  if (!textKey.empty()) nameText_ += Localized(textKey);
  for (EventEffect& effect : effects) {
    if (effect.CanRun(single)) {
      effect.Execute(nameText_, effectText_);
    } else if (!effect.get_LastText().empty()) {
      // A rate-limited effect keeps showing what it said last.
      effectText_ += effect.get_LastText();
    }
  }
  if (const SettingsManager* settings = SettingsManager::Instance(); settings != nullptr && settings->UsesCharacterWrap()) {
    WordWrapper::get_Instance().StripSeparators(nameText_);
    WordWrapper::get_Instance().StripSeparators(effectText_);
  }
  if (SessionManager* session = get_SessionManager()) session->ShowItemChange(true, nameText_, effectText_, x, y);
  return true;
}

void TouchExamineHandler::RegisterWithSession() {
  if (SessionManager* session = get_SessionManager()) session->SetActiveDragHandler(this);
}

void TouchExamineHandler::RefreshVisibility() {
  bool visible = controls.empty();
  for (const auto& control : controls) {
    if (dfControl* c = control.get(); c != nullptr && c->get_IsVisible()) visible = true;
  }
  gameObject()->SetActive(visible);
}

engine::Routine TouchExamineHandler::TapWindow() {
  // Read before the wait, so the text appears where the first tap fell even if the pointer moves
  // meanwhile.
  const engine::Vector2 pointer = GetPointerPosition();
  const float start = engine::Time::realtimeSinceStartup();
  auto elapsedMs = [start] { return (engine::Time::realtimeSinceStartup() - start) * 1000.0f; };
  while (elapsedMs() < doubleTapMilliseconds && !tapReady_) co_await engine::NextFrame{};
  // tapReady_ is tested before the time is considered. At 400 ms, a second tap after 250 ms gives
  // a double tap; with none, the single tap runs once the window is over.
  if (tapReady_) {
    Activate(false, pointer.x, pointer.y);
    co_return;
  }
  Activate(true, pointer.x, pointer.y);
  tapReady_ = true;
}

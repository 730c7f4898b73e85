/*
 * Switches a control and a behaviour together in answer to session events. Start subscribes to the
 * title and book events, and both handlers go through SetLater with different delays. Without a
 * session at Start, neither event is connected.
 */
#include "screens/level/session_control_gate.h"

#include "framework/service_locator.h"
#include "simulation/session_manager.h"

SessionManager* SessionControlGate::get_Session() {
  if (session_) return session_.get();
  session_ = ServiceLocator::Get<SessionManager>();
  // Added with each fresh lookup, so a released session is dropped and the next call searches
  // again.
  if (session_) session_->get_Event(SessionEvent::Released).AddListener(this, &SessionControlGate::ClearSession);
  return session_.get();
}

void SessionControlGate::Start() {
  SessionManager* session = get_Session();
  if (session == nullptr) return;
  session->get_Event(SessionEvent::TitleHidden).AddListener(this, &SessionControlGate::EnableLater);
  session->get_Event(SessionEvent::BookOpened).AddListener(this, &SessionControlGate::DisableNow);
}

void SessionControlGate::DisableNow() { StartCoroutine(SetLater(false, 0.0f)); }

void SessionControlGate::EnableLater() { StartCoroutine(SetLater(true, kEnableDelay)); }

void SessionControlGate::DisableBehaviour() { behaviour_->set_enabled(false); }

void SessionControlGate::EnableBehaviour() { behaviour_->set_enabled(true); }

engine::Routine SessionControlGate::SetLater(bool value, float delay) {
  co_await engine::WaitForSeconds(delay);
  // Either target may be absent; the other is still switched.
  if (control_) control_->set_interactable(value);
  if (behaviour_) behaviour_->set_enabled(value);
}

/*
 * Ties a scene component to a named character for as long as the session lives. Start finds the
 * record and the control, then either retires an unbound component or subscribes it to the
 * session's day events. From then on Update polls the character into the state flag, and the day's
 * end clears it. The poll changes the flag alone; the looks change only when their methods are
 * called.
 */
#include "simulation/character_bound_behaviour.h"

#include "engine/time.h"
#include "framework/scene_utils.h"
#include "framework/service_locator.h"
#include "simulation/character_registry.h"
#include "framework/profile_store.h"
#include "simulation/session_manager.h"
#include "simulation/session_names.h"
#include "ui/controls/binding/df_data_object_proxy.h"
#include "ui/core/df_control.h"

namespace {
// Shared by all components, so one lookup serves them until the session is gone.
engine::Ref<SessionManager> gSession;
}  // namespace

SessionManager* CharacterBoundBehaviour::get_Session() {
  if (SessionManager* session = gSession.get()) return session;
  gSession = ServiceLocator::Get<SessionManager>();
  return gSession.get();
}

dfControl* CharacterBoundBehaviour::get_Control() const { return control_.get(); }

void CharacterBoundBehaviour::Start() {
  SessionManager* session = get_Session();
  character_ = session != nullptr ? session->get_Registry().FindByName(boundName_, false) : nullptr;
  control_ = GetComponent<dfControl>();
  dfControl* placeholder = control_ ? control_->Find(kPlaceholderName) : nullptr;
  // An unbound component shows the placeholder, takes the active look and refreshes once before
  // destroying itself. It returns ahead of the subscriptions, so no day event reaches it.
  if (removeWhenUnbound_ && character_ == nullptr) {
    if (placeholder != nullptr) placeholder->set_IsVisible(true);
    SetActiveLook(false);
    OnRefresh();
    engine::Object::Destroy(this);
    return;
  }
  if (session != nullptr) {
    boundSession_ = session;
    // Both handlers are virtual, so a derived class's override is what runs.
    session->get_DayEnding().AddListener(this, &CharacterBoundBehaviour::Invalidate);
    session->get_DayComposed().AddListener(this, &CharacterBoundBehaviour::OnRefresh);
  }
  // Controls bound to the placeholder's data read this component's members by name.
  if (placeholder != nullptr) {
    if (auto* proxy = placeholder->GetComponent<dfDataObjectProxy>()) proxy->set_Data(this);
  }
}

void CharacterBoundBehaviour::Update() {
  const float now = engine::Time::time();
  if (now < nextPollTime_) return;
  // Counted from the current time, not the missed due time: a poll at 10.1 sets the next to 10.35,
  // and a long frame causes no burst of catch-up polls.
  nextPollTime_ = now + kPollSeconds;
  SessionManager* session = boundSession_.get();
  // While polling is off or refreshing is suspended, the flag keeps its last value.
  if (pollEnabled_ && session != nullptr && !session->get_RefreshSuspended()) state_ = IsCharacterOut();
}

void CharacterBoundBehaviour::Invalidate() {
  state_ = false;
  SetInactiveLook(false);
}

void CharacterBoundBehaviour::SetActiveLook(bool playSound) {
  if (fadeControl_) ApplyOpacity(kActiveOpacity);
  if (playSound) PlayLookSound();
}

void CharacterBoundBehaviour::SetInactiveLook(bool playSound) {
  if (fadeControl_) ApplyOpacity(kInactiveOpacity);
  if (playSound) PlayLookSound();
}

void CharacterBoundBehaviour::ApplyOpacity(float opacity) {
  controlOpacity_ = opacity;
  if (dfControl* control = control_.get()) control->set_Opacity(opacity);
}

bool CharacterBoundBehaviour::IsCharacterOut() const {
  // A record outlives nothing: once the session is gone the binding is void.
  if (character_ == nullptr || !boundSession_) return true;
  return character_->get_IsInactive() || character_->get_IsDead() || character_->get_IsAway();
}

void CharacterBoundBehaviour::PlayLookSound() {
  SceneUtils::PlaySoundByName(session_names::kClickSound, false, nullptr, 0.0f);
}

#include "simulation/character_bound_behaviour.h"

#include "engine/time.h"
#include "framework/scene_utils.h"
#include "framework/service_locator.h"
#include "simulation/character_registry.h"
#include "framework/profile_store.h"
#include "simulation/session_manager.h"
#include "simulation/session_names.h"

namespace {
engine::Ref<SessionManager> gSession;
}  // namespace

SessionManager* CharacterBoundBehaviour::get_Session() {
  if (SessionManager* session = gSession.get()) return session;
  gSession = ServiceLocator::Get<SessionManager>();
  return gSession.get();
}

void CharacterBoundBehaviour::Start() {
  SessionManager* session = get_Session();
  character_ = session != nullptr ? session->get_Registry().FindByName(boundName_, false) : nullptr;
  if (removeWhenUnbound_ && character_ == nullptr) {
    SetActiveLook(false);
    OnRefresh();
    engine::Object::Destroy(this);
    return;
  }
  if (session != nullptr) {
    boundSession_ = session;
    session->get_DayEnding().AddListener(this, &CharacterBoundBehaviour::Invalidate);
    session->get_DayComposed().AddListener(this, &CharacterBoundBehaviour::OnRefresh);
  }
}

void CharacterBoundBehaviour::Update() {
  const float now = engine::Time::time();
  if (now < nextPollTime_) return;
  nextPollTime_ = now + kPollSeconds;
  SessionManager* session = boundSession_.get();
  if (pollEnabled_ && session != nullptr && !session->get_RefreshSuspended()) state_ = IsCharacterOut();
}

void CharacterBoundBehaviour::Invalidate() {
  state_ = false;
  SetInactiveLook(false);
}

void CharacterBoundBehaviour::SetActiveLook(bool playSound) {
  if (fadeControl_) controlOpacity_ = kActiveOpacity;
  if (playSound) PlayLookSound();
}

void CharacterBoundBehaviour::SetInactiveLook(bool playSound) {
  if (fadeControl_) controlOpacity_ = kInactiveOpacity;
  if (playSound) PlayLookSound();
}

bool CharacterBoundBehaviour::IsCharacterOut() const {
  // A record outlives nothing: once the session is gone the binding is void.
  if (character_ == nullptr || !boundSession_) return true;
  return character_->get_IsInactive() || character_->get_IsDead() || character_->get_IsAway();
}

void CharacterBoundBehaviour::PlayLookSound() {
  SceneUtils::PlaySoundByName(session_names::kClickSound, false, nullptr, 0.0f);
}

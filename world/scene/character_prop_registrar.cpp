/*
 * Files a prop's record with the session's registry under the name of the prop's parent object.
 * Start does the whole job once, then destroys the component but not its object. The registrars
 * share one session reference and one day source: ResetShared restores both, while the session's
 * own event drops just the session, so the next get_Session looks it up again.
 */
#include "world/scene/character_prop_registrar.h"

#include <ctime>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/static_reset.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "framework/scene_utils.h"
#include "framework/service_locator.h"
#include "simulation/character_registry.h"
#include "simulation/session_manager.h"

namespace {

struct SharedState {
  engine::Ref<SessionManager> session;
  CharacterPropRegistrar::DayOfWeekSource dayOfWeek = &CharacterPropRegistrar::LocalDayOfWeek;
};

SharedState& Shared() {
  static SharedState state;
  return state;
}

void ResetShared() { Shared() = SharedState{}; }

}  // namespace

CharacterPropRegistrar::CharacterPropRegistrar() : record_(std::make_shared<CharacterPropRecord>()) {}

int CharacterPropRegistrar::LocalDayOfWeek() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_wday;
}

void CharacterPropRegistrar::set_DayOfWeekSource(DayOfWeekSource source) {
  engine::StaticReset::Register(&ResetShared);
  Shared().dayOfWeek = source != nullptr ? source : &CharacterPropRegistrar::LocalDayOfWeek;
}

SessionManager* CharacterPropRegistrar::get_Session() {
  SharedState& shared = Shared();
  // The subscription below runs only after a fresh lookup, so calls served from the cache don't
  // add the handler again.
  if (SessionManager* cached = shared.session.get()) return cached;
  engine::StaticReset::Register(&ResetShared);
  SessionManager* session = ServiceLocator::Get<SessionManager>();
  shared.session = session;
  if (session != nullptr) {
    // A new session has a new release event: subscribe to each session found.
    session->add_Event36(&CharacterPropRegistrar::OnSessionReset);
  }
  return session;
}

void CharacterPropRegistrar::OnSessionReset() { Shared().session = nullptr; }

void CharacterPropRegistrar::Start() {
  engine::GameObject* own = gameObject();
  // The name is compared first, so the day source is asked just for this prop.
  if (own->name() == kThursdayPropName && Shared().dayOfWeek() == kThursday) record_->set_Weight(kThursdayWeight);
  record_->set_Target(own);
  const std::u16string name = engine::ToUtf16(own->name());
  record_->set_Name(name);
  SessionManager* session = get_Session();
  engine::Transform* parent = transform()->parent();
  // On either failure the component stays, with target and name already written to the record but
  // nothing filed.
  if (session == nullptr || parent == nullptr) {
    SceneUtils::LogError(session == nullptr ? "CharacterPropRegistrar: no session" : "CharacterPropRegistrar: no parent");
    return;
  }
  session->get_Registry().AddPropToCharacter(engine::ToUtf16(parent->gameObject()->name()), record_);
  engine::Object::Destroy(this);
}

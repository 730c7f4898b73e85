/*
 * Turns drag input into movement in two stages: the event handlers only change a wanted steering
 * vector and a wanted heading, and Update then moves the character and eases the real values
 * towards them. Start has to run first, because it fills the speed pairs, the heading and the move
 * scale that those steps read. Being stopped, or the manager's panel flag, suspends Move and
 * clears the steering. Contacts take a separate path: a loose body gets an impulse, then throttled
 * effects, damage and achievement progress.
 */
#include "world/character/player_motor.h"

#include "engine/math/mathf.h"
#include "engine/object.h"
#include "engine/physics/rigidbody.h"
#include "engine/random.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/breakable_spawner.h"
#include "framework/game_event_hub.h"
#include "framework/game_manager.h"
#include "framework/scene_utils.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "world/character/world_names.h"

namespace {

// Bumps take the copies in turn, so the third bump replays the first copy.
constexpr int kBumpEffects = 2;

}  // namespace

float PlayerMotor::Sensitivity() {
  const SettingsManager* settings = SettingsManager::Instance();
  return settings != nullptr ? settings->get_CameraSensitivity() : SettingsManager::kDefaultCameraSensitivity;
}

void PlayerMotor::set_DustParticles(engine::ParticleSystem* a, engine::ParticleSystem* b) {
  dustParticlesA_ = a;
  dustParticlesB_ = b;
}

// Both yaws start from the scene's rotation, so the character does not swing round on the first
// frame. The move scale is read once here, whereas OnTurnInput reads the sensitivity setting at
// every drag.
void PlayerMotor::Start() {
  dustObjectA_ = dustParticlesA_.get() != nullptr ? dustParticlesA_->gameObject() : nullptr;
  dustObjectB_ = dustParticlesB_.get() != nullptr ? dustParticlesB_->gameObject() : nullptr;
  if (engine::ParticleSystem* prefab = bumpEffectPrefab_.get()) {
    for (int i = 0; i < kBumpEffects; ++i) {
      engine::GameObject* copy = engine::Object::Instantiate(*prefab->gameObject());
      bumpEffectPool_.emplace_back(copy->GetComponent<engine::ParticleSystem>());
    }
  }
  GameEventHub::Vector2Event5.AddListener(this, &PlayerMotor::OnTurnInput);
  GameEventHub::Vector2Event2.AddListener(this, &PlayerMotor::OnMoveInput);
  GameEventHub::Vector2Event1.AddListener(this, &PlayerMotor::OnInputReleased);
  speedPair_ = engine::Vector2(0.0f, 0.0f);
  walkSpeeds_ = engine::Vector2(strafeSpeed_, walkSpeed_);
  runSpeeds_ = engine::Vector2(strafeSpeed_, runSpeed_);
  targetYaw_ = currentYaw_ = transform()->eulerAngles().y;
  moveSensitivity_ = Sensitivity() * 0.125f;
}

// Looks the manager up on first use and keeps it until its release event clears the reference; the
// next call then looks it up and subscribes again.
GameManager* PlayerMotor::Manager() {
  if (gameManager_.get() == nullptr) {
    gameManager_ = ServiceLocator::Get<GameManager>();
    if (GameManager* manager = gameManager_.get()) manager->add_Event17([this] { OnManagerReleased(); }, this);
  }
  return gameManager_.get();
}

void PlayerMotor::SetMovementFlags(bool runDisabled, bool pushEnabled) {
  runDisabled_ = runDisabled;
  pushEnabled_ = pushEnabled;
}

void PlayerMotor::SetStopped(bool value) {
  stopped_ = value;
  // Move does not run while stopped, so its own resting branch could not clear the walk flag and
  // dust.
  if (value) EndWalk(false, false);
}

void PlayerMotor::SetMarkersVisible(bool visible) {
  if (engine::GameObject* marker = marker_.get()) marker->SetActive(visible);
}

// The walk flag is cleared only when both arguments are false. Passing (false, true) stops just
// the dust, and keepParticles = true leaves everything as it is.
void PlayerMotor::EndWalk(bool keepParticles, bool keepAnimation) {
  if (!keepParticles && !keepAnimation)
    if (engine::Animator* animator = animator_.get()) animator->SetBool(world_names::kWalkFlag, false);
  if (!keepParticles) {
    StopDust(dustParticlesA_.get());
    StopDust(dustParticlesB_.get());
  }
}

void PlayerMotor::SetParticles(bool on) {
  for (engine::ParticleSystem* system : {dustParticlesA_.get(), dustParticlesB_.get()}) {
    if (on) {
      StartDust(system);
    } else {
      StopDust(system);
    }
  }
}

void PlayerMotor::StartDust(engine::ParticleSystem* system) {
  if (system == nullptr) return;
  system->set_loop(true);
  system->set_emissionEnabled(true);
  system->gameObject()->SetActive(true);
  system->Play();
}

void PlayerMotor::StopDust(engine::ParticleSystem* system) {
  if (system == nullptr) return;
  system->set_loop(false);
  system->set_emissionEnabled(false);
  system->Stop();
}

// With a sensitivity of 1, a drag of 10 adds 5 degrees. The sum is not wrapped at 360, which the
// angle smoothing in Move copes with.
void PlayerMotor::OnTurnInput(engine::Vector2 delta) { targetYaw_ += delta.x * (Sensitivity() * 0.5f); }

void PlayerMotor::OnMoveInput(engine::Vector2 delta) {
  // Clamping the length, not each axis, keeps diagonals from being faster: a sum of (3, 4) has
  // length 5 and becomes (2.4, 3.2).
  moveInput_ = engine::Vector2::ClampMagnitude(moveInput_ + delta * moveSensitivity_, maxInput_);
}

void PlayerMotor::OnInputReleased(engine::Vector2 /*delta*/) { moveInput_ = engine::Vector2(0.0f, 0.0f); }

void PlayerMotor::Update() {
  GameManager* manager = Manager();
  if (!stopped_ && (manager == nullptr || !manager->IsLinkedPanelFlagSet())) {
    Move();
  } else {
    moveInput_ = smoothedInput_ = engine::Vector2(0.0f, 0.0f);
  }
  // Dividing by the maximum brings the steering to a length of at most 1. This runs after Move, so
  // Move works with the value smoothed in the previous frame.
  smoothedInput_ = engine::Vector2::SmoothDamp(smoothedInput_, moveInput_ / maxInput_, inputVelocity_, inputSmoothTime_,
                                               engine::Mathf::Infinity, engine::Time::deltaTime());
}

void PlayerMotor::Move() {
  engine::Animator* animator = animator_.get();
  engine::CharacterController* controller = controller_.get();
  // A pick-up or delivery animation blocks walking, but not the turning at the end of this method.
  const bool busy = animator != nullptr &&
                    (animator->GetBool(world_names::kPickUpFlag) || animator->GetBool(world_names::kDeliveryFlag));
  const float input = smoothedInput_.magnitude();
  if (input > kMoveThreshold && !busy) {
    // Only steering with a forward part ramps up; pure sideways or backward steering drops to
    // walking speed at once.
    if (!runDisabled_ && smoothedInput_.y > 0.0f) {
      speedPair_ = engine::Vector2::SmoothDamp(speedPair_, runSpeeds_, speedVelocity_, runRampTime_,
                                               engine::Mathf::Infinity, engine::Time::deltaTime());
    } else {
      speedPair_ = walkSpeeds_;
    }
    const float s = speedPair_.magnitude();
    // The limit is the mean of the two lengths: (4, 5) gives about 6.4 and (4, 10) about 10.8, so
    // it is about 8.6, reached at a forward speed near 7.6.
    if (s > (walkSpeeds_.magnitude() + runSpeeds_.magnitude()) * 0.5f) {
      engine::GameObject* a = dustObjectA_.get();
      engine::GameObject* b = dustObjectB_.get();
      const bool running = (a != nullptr && a->activeSelf()) || (b != nullptr && b->activeSelf());
      if (!running) SetParticles(true);
    } else {
      SetParticles(false);
    }
    if (animator != nullptr) animator->SetBool(world_names::kWalkFlag, true);
    // Steering scales each axis by its own speed: (0.6, 0.8) at walking speeds (4, 5) gives 2.4
    // sideways and 4 forward.
    const engine::Vector3 velocity = transform()->forward() * (smoothedInput_.y * speedPair_.y) +
                                     transform()->right() * (smoothedInput_.x * speedPair_.x);
    if (controller != nullptr) controller->SimpleMove(velocity);
  } else if (input <= kMoveThreshold) {
    // Reached only at rest. If steering is held during a pick-up or delivery, neither branch runs
    // and the flag and speed stay unchanged. Resetting the speed here makes the next run ramp up
    // from walking pace.
    EndWalk(false, false);
    speedPair_ = walkSpeeds_;
  }
  if (controller != nullptr) controller->SimpleMove(engine::Vector3::down);
  // Smoothing as an angle takes the short way round: from 350 to 10 degrees it turns 20, not 340.
  currentYaw_ = engine::Mathf::SmoothDampAngle(currentYaw_, targetYaw_, turnVelocity_, turnSmoothTime_,
                                               engine::Mathf::Infinity, engine::Time::deltaTime());
  const engine::Vector3 euler = transform()->eulerAngles();
  transform()->set_eulerAngles(engine::Vector3(euler.x, currentYaw_, euler.z));
}

void PlayerMotor::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  if (!pushEnabled_) return;
  engine::Rigidbody* body = hit.rigidbody();
  if (body == nullptr || body->isKinematic()) return;
  // The impulse comes before the checks below, so the cooldown and the chance limit only the side
  // effects, not the push.
  body->AddForce(hit.moveDirection * pushForce_, engine::ForceMode::Impulse);
  if (bumpEffectPrefab_.get() == nullptr || engine::Time::time() < nextBumpTime_) return;
  // A chance of 30 lets draws 0 to 29 through. A failed draw does not start the cooldown, so the
  // next contact may draw again.
  if (engine::Random::Range(0, 100) >= bumpChance_) return;
  nextBumpTime_ = engine::Time::time() + bumpInterval_;
  if (!bumpEffectPool_.empty()) {
    engine::Ref<engine::ParticleSystem> effect = bumpEffectPool_.front();
    bumpEffectPool_.pop_front();
    if (engine::ParticleSystem* system = effect.get()) {
      const engine::Vector3 offset(engine::Random::Range(bumpOffsetMin_.x, bumpOffsetMax_.x),
                                   engine::Random::Range(bumpOffsetMin_.y, bumpOffsetMax_.y), 0.0f);
      // Set in world space, so it does not matter that a reused effect already hangs from the
      // camera.
      system->transform()->set_position(transform()->position() + offset);
      if (engine::Camera* camera = engine::Camera::main()) system->transform()->SetParent(camera->transform());
      system->Play(true);
    }
    SceneUtils::PlaySoundByName(world_names::kBumpSound, false, nullptr, 0.0f);
    bumpEffectPool_.push_back(effect);
  }
  if (auto* stock = body->gameObject()->GetComponent<BreakableSpawner>()) stock->Damage(kPushDamage);
  if (SettingsManager* settings = SettingsManager::Instance()) {
    settings->get_Achievements().AddProgress(world_names::kPushAchievement, world_names::kPushCounterKey, 1,
                                             world_names::kPushTarget, false, false);
  }
}

ENGINE_REFLECT(PlayerMotor, engine::Behaviour) { r.Method("SetParticles", &PlayerMotor::SetParticles); }

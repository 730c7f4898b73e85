#pragma once
// Moves and turns the scavenging character from the steering input of the event hub:
// the move pad's drags add up to a steering vector (at most 4 long), smoothed over
// 0.1 s; the turn pad's drags turn the wanted heading, smoothed over 0.2 s. It walks at
// (4, 5) units a second (sideways, forward); once running is allowed, forward input
// ramps the forward speed towards 10 over a 5 s smoothing. It drives the walk flag and
// two dust systems, and pushes the loose bodies it bumps into.
#include <deque>

#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/character_controller.h"
#include "engine/ref.h"
#include "engine/render/particle_system.h"

class GameManager;

class PlayerMotor : public engine::Behaviour {
 public:
  static constexpr float kMaxInput = 4.0f;
  static constexpr float kMoveThreshold = 0.1f;
  static constexpr int kPushDamage = 10;

  void SetMovementFlags(bool runDisabled, bool pushEnabled);
  void SetStopped(bool value);
  void SetMarkersVisible(bool visible);
  void EndWalk(bool keepParticles, bool keepAnimation);
  void SetParticles(bool on);

  void OnTurnInput(engine::Vector2 delta);
  void OnMoveInput(engine::Vector2 delta);
  void OnInputReleased(engine::Vector2 delta);
  void OnManagerReleased() { gameManager_ = nullptr; }

  void Start() override;
  void Update() override;
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

  // Scene data.
  void set_Marker(engine::GameObject* marker) { marker_ = marker; }
  void set_Animator(engine::Animator* animator) { animator_ = animator; }
  void set_Controller(engine::CharacterController* controller) { controller_ = controller; }
  void set_DustParticles(engine::ParticleSystem* a, engine::ParticleSystem* b);
  void set_BumpEffectPrefab(engine::ParticleSystem* prefab) { bumpEffectPrefab_ = prefab; }
  void set_BumpChance(int percent) { bumpChance_ = percent; }

  bool get_RunDisabled() const { return runDisabled_; }
  bool get_PushEnabled() const { return pushEnabled_; }
  bool get_Stopped() const { return stopped_; }
  engine::Vector2 get_MoveInput() const { return moveInput_; }
  void set_MoveInput(engine::Vector2 v) { moveInput_ = v; }
  engine::Vector2 get_SmoothedInput() const { return smoothedInput_; }
  void set_SmoothedInput(engine::Vector2 v) { smoothedInput_ = v; }
  engine::Vector2 get_SpeedPair() const { return speedPair_; }
  void set_SpeedPair(engine::Vector2 v) { speedPair_ = v; }
  engine::Vector2 get_WalkSpeeds() const { return walkSpeeds_; }
  void set_WalkSpeeds(engine::Vector2 v) { walkSpeeds_ = v; }
  engine::Vector2 get_RunSpeeds() const { return runSpeeds_; }
  void set_RunSpeeds(engine::Vector2 v) { runSpeeds_ = v; }
  float get_TargetYaw() const { return targetYaw_; }
  void set_TargetYaw(float v) { targetYaw_ = v; }
  float get_CurrentYaw() const { return currentYaw_; }
  void set_CurrentYaw(float v) { currentYaw_ = v; }
  float get_NextBumpTime() const { return nextBumpTime_; }
  // The pooled bump effects, oldest first.
  const std::deque<engine::Ref<engine::ParticleSystem>>& get_BumpEffects() const { return bumpEffectPool_; }

 private:
  void Move();
  void StartDust(engine::ParticleSystem* system);
  void StopDust(engine::ParticleSystem* system);
  GameManager* Manager();
  static float Sensitivity();

  engine::Ref<engine::GameObject> marker_;
  bool pushEnabled_ = false;
  bool runDisabled_ = true;
  float runSpeed_ = 10.0f;
  float walkSpeed_ = 5.0f;
  float strafeSpeed_ = 4.0f;
  float pushForce_ = 2.0f;
  float runRampTime_ = 5.0f;
  int bumpChance_ = 100;
  float bumpInterval_ = 0.5f;
  engine::Ref<engine::ParticleSystem> bumpEffectPrefab_;
  engine::Ref<engine::ParticleSystem> dustParticlesA_;
  engine::Ref<engine::ParticleSystem> dustParticlesB_;
  engine::Vector3 bumpOffsetMin_{-0.5f, 1.8f, 0.0f};
  engine::Vector3 bumpOffsetMax_{0.5f, 2.2f, 0.0f};
  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::CharacterController> controller_;
  float inputSmoothTime_ = 0.1f;
  float turnSmoothTime_ = 0.2f;
  float nextBumpTime_ = 0.0f;
  bool stopped_ = false;
  engine::Vector2 inputVelocity_{0.0f, 0.0f};
  engine::Vector2 speedVelocity_{0.0f, 0.0f};
  float turnVelocity_ = 0.0f;
  float moveSensitivity_ = 0.0f;
  float maxInput_ = kMaxInput;
  engine::Ref<GameManager> gameManager_;
  float targetYaw_ = 0.0f;
  float currentYaw_ = 0.0f;
  engine::Vector2 moveInput_{0.0f, 0.0f};
  engine::Vector2 smoothedInput_{0.0f, 0.0f};
  engine::Vector2 speedPair_{0.0f, 0.0f};
  engine::Vector2 walkSpeeds_{0.0f, 0.0f};
  engine::Vector2 runSpeeds_{0.0f, 0.0f};
  std::deque<engine::Ref<engine::ParticleSystem>> bumpEffectPool_;
  engine::Ref<engine::GameObject> dustObjectA_;
  engine::Ref<engine::GameObject> dustObjectB_;
};

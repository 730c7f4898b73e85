#pragma once
// The scavenging character of the collection phase: keeps the items within reach,
// chooses and highlights the one it may take (in front, within 45 degrees, nearest in
// the ground plane, in plain sight), picks it up into the carrier, delivers everything
// carried while it stands in the drop-off zone facing the drop-off, gives feedback when
// an item does not fit, and performs the two end-of-phase placements (inside the
// shelter, or left outside).
#include <deque>
#include <vector>

#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math/color.h"
#include "engine/physics/physics.h"
#include "engine/ref.h"
#include "engine/render/particle_system.h"
#include "engine/render/projector.h"
#include "engine/routine.h"
#include "world/character/item_data.h"

class Carrier;
class GameManager;
class PlayerMotor;

class PlayerController : public engine::Behaviour {
 public:
  static constexpr engine::Color kDefaultIdleColour{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color kDefaultTargetColour{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr int kGrabEffects = 6;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  // The game manager's side.
  void SetActionFlags(bool pickUp, bool delivery, bool refusalFeedback);
  void CheckInteraction();
  bool get_IsInDropZone() const { return isInDropZone_; }
  bool get_Flag61() const { return endAnimationDone_; }
  // The end placements: inside the shelter, and left outside.
  void OpenContainer();
  void UpdateTarget();

  GameManager* get_GameManager();
  PlayerMotor* get_Motor();
  Carrier* get_Carrier();
  bool CanCarry(const ItemData* item);
  bool IsCarrierFull();
  void ResetRefusalTimer();
  engine::Color GetIdleColour() const { return idleItemColour_; }
  engine::Color GetTargetFitsColour() const { return targetFitsColour_; }
  engine::Color GetTargetTooBigColour() const { return targetTooBigColour_; }

  // Handlers.
  void OnActionSignal();
  void StartDropZoneLoop();
  void OnManagerReleased() { gameManager_ = nullptr; }
  void TryInteract();

  // Animation events.
  void OnGrab();
  void HideHeldItem();
  void OnPickUpFinished();
  void OnDeliveryFinished();
  void OnEnteredShelter() { endAnimationDone_ = true; }
  void OnLeftOutside() { endAnimationDone_ = true; }

  // The facing angle (degrees, ground plane) to a point and the ground-plane distance.
  float GetFacingAngle(const engine::Transform& target) const;
  static float PlanarDistance(const engine::Vector3& a, const engine::Vector3& b);
  ItemData* FindBestTarget();

  // Scene data and read-back.
  void set_GrabEffectPrefab(engine::ParticleSystem* prefab) { grabEffectPrefab_ = prefab; }
  void set_EffectHeightObject(engine::GameObject* object) { effectHeightObject_ = object; }
  void set_LineOfSightMask(int mask) { lineOfSightMask_ = mask; }
  void set_ShadowProjector(engine::Projector* projector) { shadowProjector_ = projector; }
  void set_TargetColours(const engine::Color& fits, const engine::Color& tooBig);
  void set_IdleColour(const engine::Color& colour) { idleItemColour_ = colour; }
  bool get_PickUpEnabled() const { return pickUpEnabled_; }
  bool get_IsReady() const { return isReady_; }
  ItemData* get_HeldItem() const { return heldItem_.get(); }
  ItemData* get_CurrentTarget() const { return currentTarget_.get(); }
  std::vector<ItemData*> get_ItemsInRange() const;
  const std::deque<engine::Ref<engine::ParticleSystem>>& get_GrabEffects() const { return grabEffectPool_; }

 private:
  struct InRange {
    engine::Ref<engine::GameObject> object;
    engine::Ref<ItemData> item;
  };
  engine::Routine TrackTargets();
  engine::Routine DropZoneLoop();
  engine::Routine FadeProjector();
  void PickUp();
  void EndWalking();
  void RemoveInRange(const engine::GameObject* object);
  engine::GameObject* MarkerObject();
  engine::Animator* Anim() const { return animator_.get(); }

  float maxTargetAngle_ = 45.0f;
  engine::Ref<engine::ParticleSystem> grabEffectPrefab_;
  engine::Ref<engine::GameObject> effectHeightObject_;
  // In order of entry, so ties keep the earlier entry.
  std::vector<InRange> itemsInRange_;
  bool isReady_ = true;
  bool isInDropZone_ = false;
  bool pickUpEnabled_ = false;
  bool deliveryEnabled_ = false;
  bool refusalFeedbackEnabled_ = false;
  bool endAnimationDone_ = false;
  engine::Ref<ItemData> heldItem_;
  engine::Ref<ItemData> currentTarget_;
  float readyTime_ = 0.0f;
  float nextRefusalTime_ = 0.0f;
  float actionCooldown_ = 1.0f;
  float refusalInterval_ = 1.0f;
  int lineOfSightMask_ = engine::Physics::kDefaultRaycastLayers;
  float trackingInterval_ = 0.05f;
  engine::Color idleItemColour_ = kDefaultIdleColour;
  engine::Color targetFitsColour_ = kDefaultTargetColour;
  engine::Color targetTooBigColour_ = kDefaultTargetColour;
  float maxItemDistance_ = 5.0f;
  engine::Ref<engine::Projector> shadowProjector_;
  float projectorFadeDelay_ = 0.3f;
  float projectorFadeDuration_ = 0.2f;
  engine::Ref<Carrier> carrier_;
  engine::Ref<engine::Animator> animator_;
  engine::Ref<GameManager> gameManager_;
  engine::Ref<PlayerMotor> motor_;
  engine::Ref<ItemData> rememberedTarget_;
  std::deque<engine::Ref<engine::ParticleSystem>> grabEffectPool_;
};

/*
 * Turns trigger contacts, a repeated target search and the action signal into pick-ups and
 * deliveries. Triggers fill the in-range list, the tracking coroutine prunes it and remembers a
 * target, and PickUp checks that target again before the carrier takes it. The cooldown, the held
 * item and the animator flags hold off a second action until animation events report the end of
 * the running one. Two end placements move the character to a tagged spot and start the matching
 * animation there.
 */
#include "world/character/player_controller.h"

#include <algorithm>

#include "engine/debug.h"
#include "engine/math/mathf.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflection.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/game_event_hub.h"
#include "framework/game_manager.h"
#include "framework/profile_store.h"
#include "framework/scene_utils.h"
#include "framework/service_locator.h"
#include "framework/audio_manager.h"
#include "world/character/carrier.h"
#include "world/character/item_data.h"
#include "world/character/player_motor.h"
#include "world/character/tinted_marker.h"
#include "world/character/world_names.h"

namespace {

float Now() { return engine::Time::time(); }

// Drops the height, so angles and distances are taken on the ground: (3, 2, 4) becomes (3, 0, 4).
engine::Vector3 Flat(const engine::Vector3& v) { return engine::Vector3(v.x, 0.0f, v.z); }

}  // namespace

void PlayerController::set_TargetColours(const engine::Color& fits, const engine::Color& tooBig) {
  targetFitsColour_ = fits;
  targetTooBigColour_ = tooBig;
}

void PlayerController::Start() {
  animator_ = gameObject()->GetComponent<engine::Animator>();
  // The copies are made once and reused in turn by OnGrab. Without a prefab the pool stays empty
  // and a grab shows no effect.
  if (engine::ParticleSystem* prefab = grabEffectPrefab_.get()) {
    for (int i = 0; i < kGrabEffects; ++i) {
      engine::GameObject* copy = engine::Object::Instantiate(*prefab->gameObject());
      grabEffectPool_.emplace_back(copy->GetComponent<engine::ParticleSystem>());
    }
  }
  GameEventHub::SignalEvent.AddListener(this, &PlayerController::OnActionSignal);
  // The lookup in get_GameManager adds only the Event17 listener, so the one that starts the
  // drop-zone loop is added here.
  if (GameManager* manager = get_GameManager()) manager->add_Event15([this] { StartDropZoneLoop(); }, this);
  StartCoroutine(TrackTargets());
}

// The cached reference reads null before the first lookup and after the manager is destroyed. The
// lookup then repeats, and the manager it finds gets its own Event17 listener. Callers must allow
// for null.
GameManager* PlayerController::get_GameManager() {
  if (gameManager_.get() == nullptr) {
    gameManager_ = ServiceLocator::Get<GameManager>();
    if (GameManager* manager = gameManager_.get()) manager->add_Event17([this] { OnManagerReleased(); }, this);
  }
  return gameManager_.get();
}

PlayerMotor* PlayerController::get_Motor() {
  if (motor_.get() == nullptr) motor_ = gameObject()->GetComponent<PlayerMotor>();
  return motor_.get();
}

// Searches again as long as the cached reference is null, so a carrier made after the character is
// still found.
Carrier* PlayerController::get_Carrier() {
  if (carrier_.get() == nullptr) carrier_ = SceneUtils::FindCarrier();
  return carrier_.get();
}

bool PlayerController::CanCarry(const ItemData* item) {
  Carrier* carrier = get_Carrier();
  return carrier != nullptr && carrier->CanTake(item);
}

// Reaching the capacity counts as full: 4 of 4 is full, 3 of 4 is not. Without a carrier the
// answer is false, so false alone does not prove that there is room.
bool PlayerController::IsCarrierFull() {
  Carrier* carrier = get_Carrier();
  return carrier != nullptr && carrier->get_SlotTotal() >= carrier->get_Capacity();
}

// Holds back refusal feedback for a full interval from now, even if none has been given yet.
void PlayerController::ResetRefusalTimer() { nextRefusalTime_ = Now() + refusalInterval_; }

// The first flag gates both picking up and the marking of new targets, the second the delivery
// branch of CheckInteraction, and the third the sounds PickUp plays for an item that does not fit.
void PlayerController::SetActionFlags(bool pickUp, bool delivery, bool refusalFeedback) {
  pickUpEnabled_ = pickUp;
  deliveryEnabled_ = delivery;
  refusalFeedbackEnabled_ = refusalFeedback;
}

// An entry whose item is destroyed, or whose object has no ItemData, comes out as null, so callers
// must test each pointer.
std::vector<ItemData*> PlayerController::get_ItemsInRange() const {
  std::vector<ItemData*> items;
  for (const InRange& entry : itemsInRange_) items.push_back(entry.item.get());
  return items;
}

// Null when there is no manager or no marker. The trigger handlers compare it with a real object,
// so null matches nothing there.
engine::GameObject* PlayerController::MarkerObject() {
  GameManager* manager = get_GameManager();
  TintedMarker* marker = manager != nullptr ? manager->get_TaggedController() : nullptr;
  return marker != nullptr ? marker->gameObject() : nullptr;
}

void PlayerController::RemoveInRange(const engine::GameObject* object) {
  itemsInRange_.erase(std::remove_if(itemsInRange_.begin(), itemsInRange_.end(),
                                     [&](const InRange& e) { return e.object.get() == object; }),
                      itemsInRange_.end());
}

// --- zones -------------------------------------------------------------------------

void PlayerController::OnTriggerEnter(engine::Collider* other) {
  // The collider belongs to a child; the parent is the object that has the tag and the ItemData. A
  // collider without a parent is ignored.
  engine::Transform* parent = other != nullptr ? other->transform()->parent() : nullptr;
  if (parent == nullptr) return;
  engine::GameObject* g = parent->gameObject();
  if (g->CompareTag(world_names::kItemTag)) {
    // An item with several child colliders can enter more than once but must be listed once.
    const bool known = std::any_of(itemsInRange_.begin(), itemsInRange_.end(),
                                   [&](const InRange& e) { return e.object.get() == g; });
    if (!known) itemsInRange_.push_back(InRange{g, g->GetComponent<ItemData>()});
  } else if (g == MarkerObject()) {
    isInDropZone_ = true;
    if (GameManager* manager = get_GameManager()) manager->RaiseEvent15Or16(true);
  }
}

void PlayerController::OnTriggerExit(engine::Collider* other) {
  engine::Transform* parent = other != nullptr ? other->transform()->parent() : nullptr;
  if (parent == nullptr) return;
  engine::GameObject* g = parent->gameObject();
  // Needs no tag test: an object that is not in the list leaves it unchanged.
  RemoveInRange(g);
  if (g == MarkerObject()) {
    isInDropZone_ = false;
    if (GameManager* manager = get_GameManager()) manager->RaiseEvent15Or16(false);
  }
}

// --- targeting ---------------------------------------------------------------------

float PlayerController::GetFacingAngle(const engine::Transform& target) const {
  // Both directions are flattened first, so a target straight to the right is at a right angle
  // however high or low it lies.
  return engine::Vector3::Angle(Flat(transform()->forward()), Flat(target.position() - transform()->position()));
}

// A height difference does not count: (0, 0, 0) and (3, 10, 4) are 5 apart.
float PlayerController::PlanarDistance(const engine::Vector3& a, const engine::Vector3& b) {
  // The ground plane: the world's up axis is y.
  return engine::Vector3::Distance(Flat(a), Flat(b));
}

// Keeps the nearest in-range item that is pickable, in front of the character and in line of
// sight. The linecast comes last, so it runs only for items closer than the best so far. At equal
// distance the earlier entry wins; null means that no item qualifies.
ItemData* PlayerController::FindBestTarget() {
  float bestDistance = 9999.0f;
  ItemData* result = nullptr;
  const engine::Vector3 position = transform()->position();
  for (const InRange& entry : itemsInRange_) {
    ItemData* item = entry.item.get();
    engine::GameObject* g = entry.object.get();
    if (item == nullptr || g == nullptr || !item->get_IsPickable()) continue;
    // The negated less-than also refuses an angle equal to the limit, or one that is NaN.
    if (!(GetFacingAngle(*g->transform()) < maxTargetAngle_)) continue;
    const float d = PlanarDistance(position, g->transform()->position());
    if (!(d < bestDistance)) continue;
    const engine::Vector3 head = position + engine::Vector3(0.0f, 1.0f, 0.0f);
    const engine::Vector3 p = item->transform()->position();
    const engine::Vector3 u = (head - p).normalized();
    engine::RaycastHit hit;
    // The line starts 0.1 behind the item as seen from the head, and its first hit must be this
    // character; anything else in the mask that lies between rules the item out. With the head at
    // (3, 1, 0) and the item at (0, 1, 0), u is (1, 0, 0) and the start is (-0.1, 1, 0).
    if (!engine::Physics::Linecast(p - u * 0.1f, head, hit, lineOfSightMask_)) continue;
    if (hit.gameObject() != gameObject()) continue;
    result = item;
    bestDistance = d;
  }
  return result;
}

engine::Routine PlayerController::TrackTargets() {
  for (;;) {
    const engine::Vector3 position = transform()->position();
    // Drops destroyed objects and those beyond the distance limit without relying on a trigger
    // exit. It runs before the search, so the search sees only current entries.
    itemsInRange_.erase(std::remove_if(itemsInRange_.begin(), itemsInRange_.end(),
                                       [&](const InRange& e) {
                                         engine::GameObject* g = e.object.get();
                                         return g == nullptr ||
                                                PlanarDistance(position, g->transform()->position()) > maxItemDistance_;
                                       }),
                        itemsInRange_.end());
    ItemData* best = FindBestTarget();
    ItemData* remembered = rememberedTarget_.get();
    if (remembered == nullptr || best != remembered) {
      if (remembered != nullptr) remembered->SetTargetHighlight(false);
      if (best == nullptr) {
        // currentTarget_ keeps its old value here, which is why PickUp searches again and compares
        // before it acts.
        rememberedTarget_ = nullptr;
      } else if (pickUpEnabled_) {
        // While pick-up is disabled a new best target is not remembered, so it still differs on
        // the next pass and is tried again until pick-up is enabled.
        rememberedTarget_ = best;
        best->SetTargetHighlight(true);
        currentTarget_ = best;
      }
    }
    co_await engine::WaitForSeconds(trackingInterval_);
  }
}

// --- interaction -------------------------------------------------------------------

void PlayerController::OnActionSignal() {
  // This test covers the signal only; the drop-zone loop calls TryInteract directly.
  GameManager* manager = get_GameManager();
  if (manager != nullptr && manager->IsLinkedPanelFlagSet()) return;
  TryInteract();
}

void PlayerController::TryInteract() {
  // The time is compared only until the cooldown has passed once; then isReady_ stays true until
  // the next action. An action at time 10 with a cooldown of 0.5 blocks attempts before 10.5.
  if (!isReady_ && Now() < readyTime_) return;
  isReady_ = true;
  if (engine::Animator* animator = Anim()) {
    // An animation that outlasts the cooldown still blocks the next action, until its finish event
    // clears the flag.
    if (animator->GetBool(world_names::kPickUpFlag) || animator->GetBool(world_names::kDeliveryFlag)) return;
  }
  if (heldItem_.get() == nullptr) CheckInteraction();
}

void PlayerController::EndWalking() {
  if (PlayerMotor* motor = get_Motor()) motor->EndWalk(false, false);
}

// Delivery goes before pick-up. In the drop zone with a loaded carrier and delivery enabled, a
// character not facing the marker does nothing, not even a pick-up.
void PlayerController::CheckInteraction() {
  if (heldItem_.get() != nullptr) return;
  Carrier* carrier = get_Carrier();
  if (deliveryEnabled_ && isInDropZone_ && carrier != nullptr && carrier->get_SlotTotal() != 0) {
    engine::GameObject* marker = MarkerObject();
    if (marker == nullptr || !(GetFacingAngle(*marker->transform()) < maxTargetAngle_)) return;
    readyTime_ = Now() + actionCooldown_;
    isReady_ = false;
    EndWalking();
    if (engine::Animator* animator = Anim()) animator->SetBool(world_names::kDeliveryFlag, true);
    carrier->DeliverAll(true);
    return;
  }
  if (!pickUpEnabled_) return;
  if (!itemsInRange_.empty()) PickUp();
}

void PlayerController::PickUp() {
  ItemData* target = currentTarget_.get();
  if (heldItem_.get() != nullptr || target == nullptr) return;
  // The target was chosen on an earlier tracking pass and may since have been blocked, passed or
  // left behind, so it must still be the best one now.
  if (FindBestTarget() != target) return;
  EndWalking();
  Carrier* carrier = get_Carrier();
  if (carrier != nullptr && carrier->TryAdd(target)) {
    // From here until OnPickUpFinished the item is held and pick-up is disabled. If that event
    // does not arrive, TryInteract goes on refusing.
    pickUpEnabled_ = false;
    if (engine::Animator* animator = Anim()) animator->SetBool(world_names::kPickUpFlag, true);
    heldItem_ = target;
    currentTarget_ = nullptr;
    // Taken out at once, so the next search cannot offer an item that is already carried.
    RemoveInRange(target->gameObject());
    readyTime_ = Now() + actionCooldown_;
    isReady_ = false;
    if (GameManager* manager = get_GameManager()) manager->RemoveNamedObject(target);
    return;
  }
  if (!refusalFeedbackEnabled_ || carrier == nullptr) return;
  // Feedback is only for an item that does not fit, and at most once per interval, because the
  // drop-zone loop can get here every frame. A refusal at time 20 with an interval of 3 keeps the
  // next ones silent until 23.
  if (carrier->Fits(target) || Now() < nextRefusalTime_) return;
  carrier->RaiseRefused();
  const ProfileStore* profile = ProfileStore::Instance();
  // A missing profile is treated like variant 1.
  if (profile == nullptr || profile->get_Variant() == 1) {
    SceneUtils::PlaySoundByName(world_names::kRefusalVoiceSound1, false, nullptr, 0.0f);
  } else if (AudioManager* audio = AudioManager::Instance()) {
    SceneUtils::PlaySound(audio->GetSound(world_names::kRefusalVoiceSound2), false, nullptr, 0.0f);
  }
  SceneUtils::PlaySoundByName(world_names::kRefusalSound, false, nullptr, 0.0f);
  nextRefusalTime_ = Now() + refusalInterval_;
}

void PlayerController::StartDropZoneLoop() { StartCoroutine(DropZoneLoop()); }

// Tries to interact once per frame while the character is in the zone. The condition is tested
// last, so one attempt is made even if the zone was left during the first wait.
engine::Routine PlayerController::DropZoneLoop() {
  co_await engine::NextFrame{};
  do {
    TryInteract();
    co_await engine::NextFrame{};
  } while (isInDropZone_);
}

// --- animation events ----------------------------------------------------------------

void PlayerController::OnGrab() {
  SceneUtils::PlaySoundByName(world_names::kGrabSound, false, nullptr, 0.0f);
  ItemData* held = heldItem_.get();
  if (grabEffectPrefab_.get() != nullptr && held != nullptr && !grabEffectPool_.empty()) {
    engine::Vector3 at = held->transform()->position();
    // Only the height is replaced: an item at (2, 0.4, 5) with the height object at y 1.2 puts the
    // effect at (2, 1.2, 5).
    if (held->get_HasPlacement())
      if (engine::GameObject* height = effectHeightObject_.get()) at.y = height->transform()->position().y;
    // Taken from the front and returned to the back, so the effect that has rested longest is used
    // next.
    engine::Ref<engine::ParticleSystem> effect = grabEffectPool_.front();
    grabEffectPool_.pop_front();
    if (engine::ParticleSystem* system = effect.get()) {
      system->transform()->set_position(at);
      if (engine::Camera* camera = engine::Camera::main()) system->transform()->SetParent(camera->transform());
      system->Play(true);
    }
    grabEffectPool_.push_back(effect);
  }
  HideHeldItem();
}

// Only hides the item. heldItem_ stays set until OnPickUpFinished, so no other interaction starts
// in between.
void PlayerController::HideHeldItem() {
  if (ItemData* held = heldItem_.get()) {
    held->SetIdleHighlight(false, false);
    held->gameObject()->SetActive(false);
  }
}

// Undoes the three things PickUp set: the animator flag, the held item and the disabled pick-up.
// Each of them alone would block the next pick-up.
void PlayerController::OnPickUpFinished() {
  if (engine::Animator* animator = Anim()) animator->SetBool(world_names::kPickUpFlag, false);
  heldItem_ = nullptr;
  pickUpEnabled_ = true;
}

// Clearing the flag lets TryInteract through again. The marker and its particle feedback are
// optional; the sound is requested either way.
void PlayerController::OnDeliveryFinished() {
  if (engine::Animator* animator = Anim()) animator->SetBool(world_names::kDeliveryFlag, false);
  GameManager* manager = get_GameManager();
  if (TintedMarker* marker = manager != nullptr ? manager->get_TaggedController() : nullptr)
    if (engine::ParticleSystem* feedback = marker->get_Feedback()) feedback->Play(true);
  SceneUtils::PlaySoundByName(world_names::kDeliveryDoneSound, false, nullptr, 0.0f);
}

// --- end placements ------------------------------------------------------------------

void PlayerController::OpenContainer() {
  engine::GameObject* spot = engine::GameObject::FindWithTag(world_names::kShelterEntryTag);
  if (spot == nullptr) {
    // Without the spot there is no animation to wait for: the end sequence goes on.
    engine::Debug::LogError("PlayerController: no shelter-entry spot in the scene");
    endAnimationDone_ = true;
    return;
  }
  transform()->set_position(spot->transform()->position());
  transform()->set_rotation(spot->transform()->rotation());
  const ProfileStore* profile = ProfileStore::Instance();
  // The rotation must already be set, since forward follows from it. With the spot at (1, 0, 4)
  // facing along +z, variant 2 stands at (1, 0, 4.2).
  if (profile != nullptr && profile->get_Variant() == 2)
    transform()->set_position(transform()->position() + transform()->forward() * 0.2f);
  // Without the rigidbody, physics no longer moves the character away from the spot during the
  // animation.
  if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) engine::Object::Destroy(body);
  if (engine::Animator* animator = Anim()) animator->SetBool(world_names::kShelterEntryFlag, true);
  StartCoroutine(FadeProjector());
}

engine::Routine PlayerController::FadeProjector() {
  co_await engine::WaitForSeconds(projectorFadeDelay_);
  engine::Projector* projector = shadowProjector_.get();
  if (projector == nullptr) co_return;
  const float from = projector->fieldOfView();
  float progress = 0.0f;
  while (progress < 1.0f) {
    // Adds this frame's share of the duration: 0.02 seconds out of 0.5 adds 0.04, so the fade
    // takes about 25 such frames.
    progress += engine::Time::deltaTime() / projectorFadeDuration_;
    // Read again after every wait, because the projector may have been destroyed in the meantime.
    if ((projector = shadowProjector_.get()) == nullptr) co_return;
    projector->set_fieldOfView(engine::Mathf::SmoothStep(from, 0.0f, progress));
    co_await engine::NextFrame{};
  }
  if ((projector = shadowProjector_.get()) != nullptr) projector->gameObject()->SetActive(false);
}

// Gives the renderer on the spot's parent the material of the floor under the character, then
// moves the character to the spot. The floor is looked up from the character's old position, so
// the move has to come after it.
void PlayerController::UpdateTarget() {
  engine::GameObject* spot = engine::GameObject::FindWithTag(world_names::kLeftOutsideTag);
  if (spot == nullptr) {
    engine::Debug::LogError("PlayerController: no left-outside spot in the scene");
    endAnimationDone_ = true;
    return;
  }
  engine::Transform* parent = spot->transform()->parent();
  engine::MeshRenderer* r = parent != nullptr ? parent->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
  engine::RaycastHit hit;
  // The ray starts 0.5 above the character's position so that it begins over the floor. Only its
  // first hit counts, so another object on top of the floor leads to the search below.
  const bool onFloor = engine::Physics::Raycast(transform()->position() + engine::Vector3(0.0f, 0.5f, 0.0f),
                                                engine::Vector3::down, hit, engine::Mathf::Infinity,
                                                engine::Physics::kDefaultRaycastLayers) &&
                       hit.gameObject()->layer() == world_names::kFloorLayer;
  if (onFloor) {
    auto* floor = hit.gameObject()->GetComponent<engine::MeshRenderer>();
    if (r != nullptr && floor != nullptr) r->set_sharedMaterial(floor->sharedMaterial());
  } else {
    // Distance is measured to each floor object's own position, not to its surface, so a large
    // floor with a far-off origin can lose to a small one nearby. Nothing at 999 or more is taken.
    engine::GameObject* nearest = nullptr;
    float bound = 999.0f;
    for (engine::Transform* t : engine::Object::FindObjectsOfType<engine::Transform>()) {
      if (t->gameObject()->layer() != world_names::kFloorLayer) continue;
      const float d = engine::Vector3::Distance(t->position(), transform()->position());
      if (d < bound) {
        bound = d;
        nearest = t->gameObject();
      }
    }
    auto* floor = nearest != nullptr ? nearest->GetComponent<engine::MeshRenderer>() : nullptr;
    if (r != nullptr && floor != nullptr) {
      // The first material whose name contains the fragment is used; with no match the renderer
      // keeps the one it has.
      for (engine::Material* m : floor->sharedMaterials()) {
        if (m != nullptr && m->name().find(world_names::kFloorMaterialFragment) != std::string::npos) {
          r->set_sharedMaterial(m);
          break;
        }
      }
    }
  }
  if (r != nullptr)
    if (engine::Material* m = r->sharedMaterial()) {
      // A renderer was found, so parent is not null here. The texture repeats with the size of the
      // surface: a local scale of (2, 3, 1) gives (2, 3).
      const engine::Vector3 scale = parent->localScale();
      m->mainTextureScale = engine::Vector2(scale.x, scale.y);
    }
  transform()->set_position(spot->transform()->position());
  transform()->set_rotation(spot->transform()->rotation());
  if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) engine::Object::Destroy(body);
  if (engine::Animator* animator = Anim()) animator->SetBool(world_names::kLeftOutsideFlag, true);
}

// The strings are the names under which the handlers are found, so renaming a method here must go
// along with the animation events that call it.
ENGINE_REFLECT(PlayerController, engine::Behaviour) {
  r.Method("OnGrab", &PlayerController::OnGrab);
  r.Method("HideHeldItem", &PlayerController::HideHeldItem);
  r.Method("OnPickUpFinished", &PlayerController::OnPickUpFinished);
  r.Method("OnDeliveryFinished", &PlayerController::OnDeliveryFinished);
  r.Method("OnEnteredShelter", &PlayerController::OnEnteredShelter);
  r.Method("OnLeftOutside", &PlayerController::OnLeftOutside);
}

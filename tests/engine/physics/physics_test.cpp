// Scene queries, triggers touched by the character controller, its moves against solid
// colliders, and rigid bodies.
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace {

using engine::BoxCollider;
using engine::CharacterController;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::SphereCollider;
using engine::Vector3;

// Writes down the physics callbacks its object receives.
class Recorder : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider* other) override { log.push_back("enter " + other->gameObject()->name()); }
  void OnTriggerExit(engine::Collider* other) override { log.push_back("exit " + other->gameObject()->name()); }
  void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override { hits.push_back(hit); }
  std::vector<std::string> log;
  std::vector<engine::ControllerColliderHit> hits;
};

class PhysicsTest : public ::testing::Test {
 protected:
  // `size` is the full extent around `position`, so a wall at z = 5 that is 1 deep has its near
  // face at 4.5. The box is returned so a test can still turn it into a trigger.
  BoxCollider* Wall(const char* name, Vector3 position, Vector3 size, int layer = 0) {
    GameObject* object = GameObject::Create(name);
    object->set_layer(layer);
    object->transform()->set_position(position);
    auto* box = object->AddComponent<BoxCollider>();
    box->set_size(size);
    return box;
  }
  // `position` is where the feet stand: the capsule reaches from there to 2 units up, with a
  // radius of 0.5. Each call points `recorder` at the new character's recorder, so after a second
  // call the first one's log is no longer reachable through it.
  CharacterController* Character(Vector3 position) {
    GameObject* object = GameObject::Create("character");
    object->transform()->set_position(position);
    recorder = object->AddComponent<Recorder>();
    return object->AddComponent<CharacterController>();
  }
  engine::Player player;
  // Null until Character() has run; a test that reads the log or the hits must create its
  // character first.
  Recorder* recorder = nullptr;
};

TEST_F(PhysicsTest, LineCastsStopAtTheNearestColliderOfTheMask) {
  Wall("near", {0, 0, 5}, {4, 4, 1});
  Wall("far", {0, 0, 10}, {4, 4, 1});
  Wall("other layer", {0, 0, 3}, {4, 4, 1}, Physics::kIgnoreRaycastLayer);
  BoxCollider* trigger = Wall("trigger", {0, 0, 2}, {4, 4, 1});
  // At z = 2 this is the nearest box of all, so a query that accepts triggers on this layer has to
  // report it before the walls.
  trigger->set_isTrigger(true);

  struct Row {
    const char* name;
    int mask;
    engine::QueryTriggerInteraction triggers;
    const char* expected;  // null: no hit
    float distance;
  };
  // Distances run to the near face, the centre less half the depth: 5 - 0.5 = 4.5, 3 - 0.5 = 2.5
  // and 2 - 0.5 = 1.5. The first row passes over two nearer boxes for different reasons, one for
  // its layer and one for being a trigger. The last row accepts triggers, so its miss is due to
  // the mask alone.
  const Row rows[] = {
      {"default layers skip triggers when asked", Physics::kDefaultRaycastLayers,
       engine::QueryTriggerInteraction::Ignore, "near", 4.5f},
      {"all layers", Physics::kAllLayers, engine::QueryTriggerInteraction::Ignore, "other layer", 2.5f},
      {"triggers by the global setting", Physics::kAllLayers, engine::QueryTriggerInteraction::UseGlobal, "trigger",
       1.5f},
      {"only the ignore-raycast layer", 1 << Physics::kIgnoreRaycastLayer, engine::QueryTriggerInteraction::Ignore,
       "other layer", 2.5f},
      {"a layer nothing is on", 1 << 20, engine::QueryTriggerInteraction::Collide, nullptr, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RaycastHit hit;
    const bool found = Physics::Linecast({0, 0, 0}, {0, 0, 20}, hit, row.mask, row.triggers);
    // An assertion rather than an expectation, because the lines below read the hit's object,
    // which has to be there.
    ASSERT_EQ(found, row.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.gameObject()->name(), row.expected);
    EXPECT_NEAR(hit.distance, row.distance, 1e-4f);
  }
  RaycastHit hit;
  // With the trigger ignored and the box at z = 3 masked out, the first candidate is the face at
  // 4.5, half a unit past the segment's end at 4.
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4}, hit, Physics::kDefaultRaycastLayers,
                                 engine::QueryTriggerInteraction::Ignore))
      << "the segment ends before the wall";
}

TEST_F(PhysicsTest, HitsNameTheColliderItsObjectAndItsBody) {
  GameObject* crate = GameObject::Create("crate");
  crate->transform()->set_position({0, 0, 5});
  auto* body = crate->AddComponent<engine::Rigidbody>();
  // The lid gets no position of its own, so it lies at the crate's (0, 0, 5), and the ray meets
  // its sphere of radius 1 at 5 - 1 = 4.
  GameObject* part = GameObject::Create("lid", crate->transform());
  part->AddComponent<SphereCollider>()->set_radius(1.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), part);
  // The sphere's own object has no body, so the hit has to find it on the parent; the object
  // reported is still the child.
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

TEST_F(PhysicsTest, ACharacterGetsEnterAndExitOnceForEachTriggerItCrosses) {
  GameObject* zone = GameObject::Create("zone");
  zone->transform()->set_position({0, 1, 5});
  auto* sphere = zone->AddComponent<SphereCollider>();
  sphere->set_radius(1.0f);
  sphere->set_isTrigger(true);
  // Recorders on both sides show that the trigger's object and the character are each told about
  // the other.
  auto* zoneRecorder = zone->AddComponent<Recorder>();
  BoxCollider* box = Wall("box zone", {0, 1, 10}, {2, 2, 2});
  box->set_isTrigger(true);

  CharacterController* character = Character({0, 0, 0});
  // The 30 steps of 0.5 end at z = 15, past both zones. With its radius of 0.5 the capsule touches
  // the sphere from about z = 3.5 to 6.5 and the box from 8.5 to 11.5, so it leaves the first
  // before it enters the second, and that fixes the order of the log.
  for (int step = 0; step < 30; ++step) character->Move({0, 0, 0.5f});
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"enter zone", "exit zone", "enter box zone", "exit box zone"}));
  EXPECT_EQ(zoneRecorder->log, (std::vector<std::string>{"enter character", "exit character"}));
  EXPECT_TRUE(recorder->hits.empty()) << "triggers do not block";
  EXPECT_NEAR(character->transform()->position().z, 15.0f, 1e-4f);
}

TEST_F(PhysicsTest, ATriggerThatGoesAwayLeavesWithoutAnExit) {
  GameObject* zone = GameObject::Create("zone");
  zone->transform()->set_position({0, 1, 0});
  auto* sphere = zone->AddComponent<SphereCollider>();
  sphere->set_isTrigger(true);
  CharacterController* character = Character({0, 0, 0});
  // Moves this small keep the capsule overlapping the zone throughout, so the second enter can
  // only come from switching the zone off and on, not from leaving it.
  character->Move({0, 0, 0.01f});
  zone->SetActive(false);
  character->Move({0, 0, 0.01f});
  zone->SetActive(true);
  character->Move({0, 0, 0.01f});
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"enter zone", "enter zone"}));
}

TEST_F(PhysicsTest, AControllerSlidesAlongAWallAndReportsTheHit) {
  // The face towards the character is at x = 2 - 0.5 = 1.5. The wall runs to z = 20, twice as far
  // as the slide of 20 × 0.5 = 10, so its end never comes into play.
  Wall("wall", {2, 1, 0}, {1, 4, 40});
  CharacterController* character = Character({0, 0, 0});
  int flags = 0;
  // `flags` keeps the result of the last move only; the side contact must still be reported while
  // the character goes on pressing against the wall.
  for (int step = 0; step < 20; ++step) flags = character->Move({0.5f, 0, 0.5f});
  const Vector3 at = character->transform()->position();
  EXPECT_NEAR(at.x, 2.0f - 0.5f - 0.5f, 1e-3f) << "stopped by the wall's face";
  EXPECT_NEAR(at.z, 10.0f, 1e-3f) << "the move along the wall goes on";
  EXPECT_EQ(flags & engine::kCollisionSides, engine::kCollisionSides);
  ASSERT_FALSE(recorder->hits.empty());
  const engine::ControllerColliderHit& hit = recorder->hits.back();
  EXPECT_EQ(hit.gameObject()->name(), "wall");
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  // The hit describes the move that was asked for, not the part left after sliding: (0.5, 0, 0.5)
  // has length √0.5 ≈ 0.7071, and 0.5 / 0.7071 gives the same number for the direction's x.
  EXPECT_NEAR(hit.moveDirection.x, 0.70710677f, 1e-4f);
  EXPECT_NEAR(hit.moveLength, 0.70710677f, 1e-4f);
}

TEST_F(PhysicsTest, SimpleMoveFallsOntoTheFloorAndStaysGrounded) {
  Wall("floor", {0, -0.5f, 0}, {20, 1, 20});
  CharacterController* character = Character({0, 3, 0});
  EXPECT_FALSE(character->SimpleMove({0, 50, 0})) << "in the air; the vertical speed is ignored";
  // SimpleMove takes a speed, not a distance, so time has to advance by a Step before each call.
  // Ending at x = 2 also shows that sideways motion carries on during the fall from y = 3.
  for (int frame = 0; frame < 120; ++frame) {
    player.Step();
    character->SimpleMove({1, 0, 0});
  }
  EXPECT_TRUE(character->isGrounded());
  EXPECT_NEAR(character->transform()->position().y, 0.0f, 0.05f);
  EXPECT_NEAR(character->transform()->position().x, 2.0f, 0.05f) << "two seconds at one unit a second";
}

TEST_F(PhysicsTest, ACharacterCanBeHitByRaysAsACapsule) {
  CharacterController* character = Character({0, 0, 0});
  struct Row {
    Vector3 from;
    Vector3 to;
    bool hit;
    float distance;
  };
  const Row rows[] = {
      {{-5, 1, 0}, {5, 1, 0}, true, 4.5f},        // through the side
      {{0, 10, 0}, {0, -10, 0}, true, 8.0f},      // down onto the top cap
      {{-5, 1, 0.6f}, {5, 1, 0.6f}, false, 0.0f}, // just past the radius
      {{-5, 2.2f, 0}, {5, 2.2f, 0}, false, 0.0f}, // over the head
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "from " << row.from.x << "," << row.from.y << "," << row.from.z);
    RaycastHit hit;
    ASSERT_EQ(Physics::Linecast(row.from, row.to, hit), row.hit);
    if (row.hit) {
      // The controller is itself the collider that the ray reports. The side is met at 5 - 0.5 =
      // 4.5 and the top cap at 10 - 2 = 8.
      EXPECT_EQ(hit.collider, character);
      EXPECT_NEAR(hit.distance, row.distance, 1e-3f);
    }
  }
}

TEST_F(PhysicsTest, RigidBodiesTakeImpulsesSlowDownAndStopAtStaticBoxes) {
  // Without gravity the impulses below are the only cause of motion, so the crate stays level with
  // the wall.
  engine::Physics::set_gravity({0, 0, 0});
  Wall("wall", {5, 0, 0}, {1, 4, 4});
  GameObject* crate = GameObject::Create("crate");
  crate->AddComponent<BoxCollider>();
  auto* body = crate->AddComponent<engine::Rigidbody>();
  body->set_mass(2.0f);
  body->AddForce({20, 0, 0}, engine::ForceMode::Impulse);
  // The impulse changes the velocity at once, before any step runs: 20 / 2 = 10.
  EXPECT_NEAR(body->velocity().x, 10.0f, 1e-6f) << "impulse over mass";
  player.Step();
  const float first = body->velocity().x;
  body->set_drag(1.0f);
  for (int i = 0; i < 200; ++i) player.Step();
  EXPECT_LT(body->velocity().x, first);
  // The wall's face is at 5 - 0.5 = 4.5 and the crate's half width is 0.5, so its centre may reach
  // 4. Drag alone would let it coast much further, so it is the wall that stops it.
  EXPECT_LE(crate->transform()->position().x, 4.0f + 1e-4f) << "pushed out of the wall, not through it";

  auto* kinematic = GameObject::Create("kinematic")->AddComponent<engine::Rigidbody>();
  kinematic->set_isKinematic(true);
  kinematic->AddForce({100, 0, 0}, engine::ForceMode::Impulse);
  kinematic->AddTorque({0, 100, 0}, engine::ForceMode::Impulse);
  player.Step();
  EXPECT_EQ(kinematic->velocity().x, 0.0f);
  EXPECT_EQ(kinematic->transform()->position().x, 0.0f);

  auto* frozen = GameObject::Create("frozen")->AddComponent<engine::Rigidbody>();
  frozen->set_freezeRotation(true);
  frozen->AddTorque({0, 90, 0}, engine::ForceMode::VelocityChange);
  player.Step();
  // The comparison is exact, since a frozen body must not turn even by a rounding error.
  EXPECT_EQ(frozen->transform()->rotation(), engine::Quaternion::identity);
}

}  // namespace

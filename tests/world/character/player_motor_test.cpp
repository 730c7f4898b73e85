// The motor: walking and running speeds, the end of walking, turning, and pushes.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "framework/breakable_spawner.h"
#include "framework/game_event_hub.h"
#include "framework/settings_manager.h"
#include "tests/world/character/collection_fixture.h"

namespace {

// Tests how the motor turns stick input into speed, movement, walking animation, turning and
// pushes. Input arrives either directly through Hold or through the event hub, and is smoothed
// over several frames before it shows as movement. Tests therefore run enough frames to settle
// before they measure, and the speed table also lets the input die down between rows. Push tests
// call the collision handler with a hand-made hit, apart from the last one, which walks into a
// real crate.
class Motor : public CollectionLevel {
 protected:
  void SetUp() override {
    CollectionLevel::SetUp();
    player.Step();
  }
  // Holds the stick: the move pad's drags add up to `input` (a full push is length 4).
  void Hold(engine::Vector2 input) { motor->set_MoveInput(input); }
};

TEST_F(Motor, SpeedsByDirectionAndWhetherRunningIsAllowed) {
  struct Row {
    const char* name;
    bool runDisabled;
    engine::Vector2 input;
    float minForward;
    float maxForward;
  };
  // Only a forward push with running allowed lifts the second speed above 5; backward and sideways
  // pushes stay at exactly 5 even then. The first speed is 4 in each row.
  const Row rows[] = {
      {"forward, running not allowed", true, {0, 4}, 5.0f, 5.0f},
      {"forward, running allowed", false, {0, 4}, 6.0f, 9.99f},
      {"backwards, running allowed", false, {0, -4}, 5.0f, 5.0f},
      {"sideways, running allowed", false, {4, 0}, 5.0f, 5.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clearing the pair means that a row cannot pass on speeds left over from the row before.
    motor->set_SpeedPair({0, 0});
    motor->SetMovementFlags(row.runDisabled, true);
    Hold(row.input);
    Run(Frames(3.0f));
    EXPECT_FLOAT_EQ(motor->get_SpeedPair().x, 4.0f);
    EXPECT_GE(motor->get_SpeedPair().y, row.minForward);
    EXPECT_LE(motor->get_SpeedPair().y, row.maxForward);
    EXPECT_TRUE(animator->GetBool(world_names::kWalkFlag));
    // Releasing the stick and waiting a second lets this row's smoothed input fade before the next
    // direction is held.
    motor->OnInputReleased({1, 1});
    Run(Frames(1.0f));
  }
}

TEST_F(Motor, WalkingMovesAtFiveUnitsASecondForward) {
  Hold({0, 4});
  Run(Frames(0.5f));  // the smoothing has settled
  const float z = character->transform()->position().z;
  Run(Frames(1.0f));
  EXPECT_NEAR(character->transform()->position().z - z, 5.0f, 0.1f);
  EXPECT_NEAR(character->transform()->position().x, 0.0f, 1e-3f);
}

TEST_F(Motor, SmoothedInputOfATenthOrLessEndsWalking) {
  // The flag is set by hand so that finding it false afterwards proves the motor cleared it.
  animator->SetBool(world_names::kWalkFlag, true);
  // This sits right on the limit: 0.4 of a full push of 4 is a tenth, and the smoothed input is
  // set to the same tenth.
  Hold({0, 0.4f});
  motor->set_SmoothedInput({0, 0.1f});
  const engine::Vector3 before = character->transform()->position();
  player.Step();
  EXPECT_FALSE(animator->GetBool(world_names::kWalkFlag));
  EXPECT_EQ(motor->get_SpeedPair(), motor->get_WalkSpeeds());
  EXPECT_NEAR(character->transform()->position().z, before.z, 1e-5f);
}

TEST_F(Motor, TheHubFeedsMoveReleaseAndTurn) {
  GameEventHub::RaiseVector2Event2({100, 0});
  EXPECT_NEAR(motor->get_MoveInput().magnitude(), PlayerMotor::kMaxInput, 1e-4f) << "clamped to 4";
  GameEventHub::RaiseVector2Event1({0, 0});
  EXPECT_EQ(motor->get_MoveInput(), engine::Vector2(0, 0));
  const float yaw = motor->get_TargetYaw();
  // The y value is large so that any share of it in the turn would show; the expected angle uses
  // only the 10, times the sensitivity, times one half.
  GameEventHub::RaiseVector2Event5({10, 99});
  EXPECT_NEAR(motor->get_TargetYaw() - yaw, 10 * SettingsManager::kDefaultCameraSensitivity * 0.5f, 1e-4f)
      << "only x turns";
  motor->SetStopped(true);
  GameEventHub::RaiseVector2Event2({0, 3});
  player.Step();
  EXPECT_EQ(motor->get_MoveInput(), engine::Vector2(0, 0)) << "stopped: input ignored and zeroed";
  motor->SetStopped(false);
  player.Step();
  EXPECT_EQ(motor->get_MoveInput(), engine::Vector2(0, 0)) << "resumes from zero";
}

TEST_F(Motor, TwoPushesWithinHalfASecondShowOneBump) {
  engine::GameObject* effect = engine::GameObject::Create("bump");
  effect->SetActive(false);
  motor->set_BumpEffectPrefab(effect->AddComponent<engine::ParticleSystem>());
  auto* settings = engine::GameObject::Create("settings")->AddComponent<SettingsManager>();
  // A motor made after the prefab pools its two effects at its start.
  engine::GameObject* other = engine::GameObject::Create("pusher");
  auto* pusher = other->AddComponent<PlayerMotor>();
  pusher->set_BumpEffectPrefab(effect->GetComponent<engine::ParticleSystem>());
  pusher->SetMovementFlags(false, true);
  player.Step();
  ASSERT_EQ(pusher->get_BumpEffects().size(), 2u);

  engine::GameObject* crate = MakeWall({0, 1, 3}, {1, 1, 1});
  auto* body = crate->AddComponent<engine::Rigidbody>();
  auto* stock = crate->AddComponent<BreakableSpawner>();
  player.Step();
  engine::ControllerColliderHit hit;
  hit.collider = crate->GetComponent<engine::BoxCollider>();
  hit.moveDirection = {0, 0, 1};
  pusher->OnControllerColliderHit(hit);
  pusher->OnControllerColliderHit(hit);
  // Each push adds 2 to the body's speed, so two give 4. The half-second interval limits the
  // effect, the damage and the achievement step, but not the push itself.
  EXPECT_NEAR(body->velocity().z, 2 * 2.0f, 1e-4f) << "both pushes move the body";
  EXPECT_EQ(stock->get_HitPoints(), 90) << "one Consume(10)";
  // Adding zero progress returns the counter without moving it.
  const int stat = settings->get_Achievements().AddProgress(world_names::kPushAchievement,
                                                            world_names::kPushCounterKey, 0, world_names::kPushTarget,
                                                            false, false);
  EXPECT_EQ(stat, 1) << "one step toward 1337";
  int plays = 0;
  for (const auto& e : pusher->get_BumpEffects()) plays += e->playCount();
  EXPECT_EQ(plays, 1);
  Run(Frames(0.55f));
  pusher->OnControllerColliderHit(hit);
  EXPECT_EQ(stock->get_HitPoints(), 80) << "after the interval the next push counts";

  body->set_isKinematic(true);
  pusher->OnControllerColliderHit(hit);
  EXPECT_EQ(stock->get_HitPoints(), 80) << "a kinematic body is not pushed";
}

TEST_F(Motor, WalkingIntoALooseCratePushesIt) {
  motor->SetMovementFlags(true, true);
  engine::GameObject* crate = MakeWall({0, 1, 3}, {1, 1, 1});
  auto* body = crate->AddComponent<engine::Rigidbody>();
  // Without gravity the crate's height does not depend on a floor, and the drag slows it down
  // between pushes.
  body->set_useGravity(false);
  body->set_drag(5.0f);
  Hold({0, 4});
  Run(Frames(1.0f));
  // The crate's near face starts at z = 2.5, well within a second's walk at 5 units a second. The
  // bound asks for clear movement, not for an exact distance.
  EXPECT_GT(crate->transform()->position().z, 3.2f);
}

}  // namespace

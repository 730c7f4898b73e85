// Small scene components: the constant rotator, the breakable spawner and the random
// animation trigger.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/breakable_spawner.h"
#include "framework/constant_rotator.h"
#include "framework/framework_names.h"
#include "framework/random_animation_trigger.h"

namespace {

using engine::GameObject;
using engine::Vector3;

void RunFrames(engine::Player& player, int frames) {
  for (int i = 0; i < frames; ++i) player.Step();
}

TEST(ConstantRotator, TurnsByGameTimeAboutItsOwnAxes) {
  engine::Player player;
  GameObject* parent = GameObject::Create("parent");
  // Tilting the parent makes the child's own y axis differ from the world's, so a turn about the
  // wrong axis would show in the local angles.
  parent->transform()->set_eulerAngles({90.0f, 0.0f, 0.0f});
  GameObject* child = GameObject::Create("child", parent->transform());
  child->AddComponent<ConstantRotator>();
  GameObject* still = GameObject::Create("still");
  still->AddComponent<ConstantRotator>()->set_RotationSpeed({0.0f, 0.0f, 0.0f});
  player.Step();  // started; the first update turned it by one frame
  const float before = child->transform()->localEulerAngles().y;
  RunFrames(player, 30);
  // 30 frames are half a second, so 20 degrees means a default speed of 40 degrees per second.
  EXPECT_NEAR(child->transform()->localEulerAngles().y - before, 20.0f, 0.01f);
  EXPECT_NEAR(child->transform()->localEulerAngles().x, 0.0f, 0.01f);  // its own axis, not the parent's
  // With the time scale at 0 frames still run but game time stands still. The scale is global and
  // has to be put back to 1 for later tests.
  engine::Time::set_timeScale(0.0f);
  const float paused = child->transform()->localEulerAngles().y;
  RunFrames(player, 10);
  EXPECT_NEAR(child->transform()->localEulerAngles().y, paused, 1e-4f);
  engine::Time::set_timeScale(1.0f);
  EXPECT_EQ(still->transform()->localRotation(), engine::Quaternion::identity);
}

// Holds a crate lying on its side and an inactive object that serves as the remains. Turned 90
// degrees about z, the crate's own up axis lies along world x, so an offset applied in its own
// axes would move the clone sideways and not to y = 1.
class Breakable : public ::testing::Test {
 protected:
  void SetUp() override {
    remains_ = GameObject::Create("remains");
    remains_->SetActive(false);
    object_ = GameObject::Create("crate");
    object_->transform()->set_position({2.0f, 0.0f, 3.0f});
    object_->transform()->set_eulerAngles({0.0f, 0.0f, 90.0f});
    breakable_ = object_->AddComponent<BreakableSpawner>();
    breakable_->set_Prefab(remains_);
  }
  // The copies of the remains.
  static std::vector<GameObject*> ClonesOf() {
    std::vector<GameObject*> found;
    for (engine::Transform* t : engine::Object::FindObjectsOfType<engine::Transform>()) {
      // Copies carry the "(Clone)" suffix, so the original remains are not counted.
      if (t->gameObject()->name() == "remains(Clone)") found.push_back(t->gameObject());
    }
    return found;
  }
  static int Clones() { return static_cast<int>(ClonesOf().size()); }
  engine::Player player_;
  GameObject* remains_ = nullptr;
  GameObject* object_ = nullptr;
  BreakableSpawner* breakable_ = nullptr;
};

TEST_F(Breakable, NineHitsLeaveTenPointsAndTheTenthBreaksWithOneCloneOneUnitUp) {
  // Damage is ignored until the start-up step has run, so a frame has to pass first. Nine hits of
  // 10 then take the full 100 down to 10.
  player_.Step();
  for (int i = 0; i < 9; ++i) breakable_->Damage(10);
  EXPECT_EQ(breakable_->get_HitPoints(), 10);
  EXPECT_FALSE(breakable_->get_IsBroken());
  breakable_->Damage(10);
  EXPECT_TRUE(breakable_->get_IsBroken());
  breakable_->Damage(0);  // the same frame: already broken, nothing more
  ASSERT_EQ(Clones(), 1);
  GameObject* clone = ClonesOf().front();
  // One unit up the world's axis, although the crate lies on its side.
  const Vector3 at = clone->transform()->position();
  EXPECT_NEAR(at.x, 2.0f, 1e-5f);
  EXPECT_NEAR(at.y, 1.0f, 1e-5f);
  EXPECT_NEAR(at.z, 3.0f, 1e-5f);
  EXPECT_NEAR(clone->transform()->eulerAngles().z, 90.0f, 1e-3f);
  // The crate goes away during the next step, which would leave the raw pointer dangling; the Ref
  // turns false instead.
  engine::Ref<GameObject> crate(object_);
  player_.Step();
  EXPECT_FALSE(crate);
}

TEST_F(Breakable, HealingStopsAtTheMaximumAndEarlyDamageIsIgnored) {
  breakable_->Damage(0);  // before the start-up step
  EXPECT_FALSE(breakable_->get_IsBroken());
  player_.Step();
  EXPECT_EQ(breakable_->get_Offset(), Vector3(0.0f, 1.0f, 0.0f));
  breakable_->Damage(10);
  // Negative damage heals: 90 + 30 would be 120 and is held at 100. Further down, 100 - 50 + 30
  // gives 80, so healing below the maximum counts in full.
  breakable_->Damage(-30);
  EXPECT_EQ(breakable_->get_HitPoints(), 100);
  breakable_->Damage(50);
  breakable_->Damage(-30);
  EXPECT_EQ(breakable_->get_HitPoints(), 80);
  // 80 - 250 is held at 0 instead of going to -170, and one blow this large still leaves a single
  // clone.
  breakable_->Damage(250);
  EXPECT_EQ(breakable_->get_HitPoints(), 0);
  EXPECT_TRUE(breakable_->get_IsBroken());
  EXPECT_EQ(Clones(), 1);
}

TEST(RandomAnimationTrigger, EntersItsStateAgainAtEveryWait) {
  engine::Player player;
  GameObject* prop = GameObject::Create("prop");
  auto* animator = prop->AddComponent<engine::Animator>();
  auto* trigger = prop->AddComponent<RandomAnimationTrigger>();
  // Equal lower and upper bounds take the chance out of the wait: 4 s, or 240 frames.
  trigger->set_Waits(4.0f, 4.0f);
  RunFrames(player, 60 * 4 - 5);
  EXPECT_EQ(animator->timesEntered(), 0);
  // 235 frames have passed without an entry; these ten bring the total to 245, just past the first
  // wait at 240.
  RunFrames(player, 10);
  EXPECT_EQ(animator->currentState(), framework_names::kRandomAnimationState);
  EXPECT_EQ(animator->timesEntered(), 1);
  EXPECT_FLOAT_EQ(animator->lastTransitionDuration(), 0.1f);
  RunFrames(player, 60 * 4);
  EXPECT_EQ(animator->timesEntered(), 2);  // restarted although already in it
}

}  // namespace

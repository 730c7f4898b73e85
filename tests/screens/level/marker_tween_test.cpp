/*
 * Drives a marker tween through a running engine player and checks what happens to its target. The
 * marker and the target are separate objects, so the tweens act on the target while the trigger
 * collider sits on the marker. The tween tests set the steps or the shown state, run frames, then
 * read the target's transform or the number of tweens running on it. The last test uses no tweens
 * and moves character controllers in and out of the trigger instead.
 */
#include "screens/level/marker_tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/player.h"
#include "engine/transform.h"
#include "engine/tween/tween.h"

namespace {

// Tolerance for scales that should have settled. Checks at a turning point of a loop use wider
// ones, since the sampled frame need not hit the turn exactly.
constexpr float kNear = 1e-3f;

class MarkerTweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target = engine::GameObject::Create("target");
    engine::GameObject* object = engine::GameObject::Create("marker");
    object->AddComponent<engine::BoxCollider>()->set_isTrigger(true);
    marker = object->AddComponent<MarkerTween>();
    marker->set_Target(target);
    marker->set_ShownScale({2.0f, 2.0f, 2.0f});
    marker->set_PulseAmount({1.5f, 1.0f, 1.0f});
    marker->set_SpinAmount({0.0f, 0.0f, 0.25f});
  }
  // Whole seconds of 60 frames.
  void Run(float seconds) { player.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  engine::Player player;
  engine::GameObject* target = nullptr;
  MarkerTween* marker = nullptr;
};

TEST_F(MarkerTweenTest, ShowScalesToTheShownScaleAndHideStopsTheLoopsThenScalesToZero) {
  marker->Show(true);
  Run(0.5f);
  EXPECT_NEAR(target->transform()->localScale().x, 2.0f, kNear);
  // The scale tween has ended and left the count, so the counts below start from zero.
  EXPECT_EQ(engine::Tween::Count(target), 0);

  marker->set_Steps({2, 1});
  marker->Play();
  EXPECT_EQ(engine::Tween::Count(target), 2);
  marker->Show(false);
  // Both loops are stopped and one scale to zero starts: 2 - 2 + 1 = 1. Loops left running would
  // make it 3.
  EXPECT_EQ(engine::Tween::Count(target), 1);
  Run(0.5f);
  EXPECT_NEAR(target->transform()->localScale().x, 0.0f, kNear);
  EXPECT_NEAR(target->transform()->localScale().z, 0.0f, kNear);
}

TEST_F(MarkerTweenTest, PulsePingPongsAndSpinRestartsSideBySide) {
  target->transform()->set_localScale({2.0f, 2.0f, 2.0f});
  marker->set_Steps({2, 1});
  marker->Play();
  Run(1.0f);
  // One pulse cycle out: the start scale times the amount.
  EXPECT_NEAR(target->transform()->localScale().x, 3.0f, 0.05f);
  // The amount is a factor for each axis: x goes to 2 * 1.5 = 3, while y stays at 2 * 1 = 2.
  EXPECT_NEAR(target->transform()->localScale().y, 2.0f, kNear);
  Run(1.0f);
  // And back again.
  EXPECT_NEAR(target->transform()->localScale().x, 2.0f, 0.05f);
  Run(0.5f);
  // The spin restarts from its start angle each second: half a cycle is an eighth turn.
  EXPECT_NEAR(target->transform()->localEulerAngles().z, 45.0f, 2.0f);
  EXPECT_EQ(engine::Tween::Count(target), 2);
}

TEST_F(MarkerTweenTest, UnknownStepsStartNothingButStopWhatRuns) {
  marker->set_Steps({1});
  marker->Play();
  ASSERT_EQ(engine::Tween::Count(target), 1);
  marker->set_Steps({3});
  marker->Play();
  EXPECT_EQ(engine::Tween::Count(target), 0);
}

TEST_F(MarkerTweenTest, ADeadTargetMakesBothOperationsDoNothing) {
  engine::GameObject* other = engine::GameObject::Create("other");
  // A tween on an unrelated object. It shows that calls on a dead target neither stop nor add
  // tweens elsewhere.
  engine::Tween::ScaleTo(other, engine::TweenArgs{{engine::TweenOption::kAmount, engine::Vector3(3.0f, 3.0f, 3.0f)}});
  engine::Object::DestroyImmediate(target);
  marker->set_Steps({1, 2});
  marker->Show(true);
  marker->Play();
  EXPECT_EQ(engine::Tween::Count(other), 1);
}

TEST_F(MarkerTweenTest, RemembersTheLastObjectInsideAndRaisesEnteredFirst) {
  std::vector<std::string> seen;
  // Reads the last object while the event is being raised, so the text records the value from
  // before the update.
  marker->add_Entered([&seen](engine::GameObject* entering, MarkerTween* raiser) {
    engine::GameObject* before = raiser->get_LastEntered();
    seen.push_back(entering->name() + " after " + (before != nullptr ? before->name() : "none"));
  });
  // Walkers are character controllers: their moves raise the trigger callbacks.
  // Thin and side by side, so they never push each other.
  auto makeWalker = [](const char* name, float z) {
    engine::GameObject* walker = engine::GameObject::Create(name);
    walker->transform()->set_position({20.0f, -1.0f, z});
    auto* controller = walker->AddComponent<engine::CharacterController>();
    controller->set_radius(0.1f);
    return controller;
  };
  engine::CharacterController* first = makeWalker("first", -0.3f);
  engine::CharacterController* second = makeWalker("second", 0.3f);
  const engine::Vector3 in{-20.0f, 0.0f, 0.0f};
  const engine::Vector3 out{20.0f, 0.0f, 0.0f};
  // A small move far outside the trigger must not count as entering.
  first->Move({0.0f, 0.0f, 0.1f});
  EXPECT_EQ(marker->get_LastEntered(), nullptr);

  first->Move(in);
  EXPECT_EQ(marker->get_LastEntered(), first->gameObject());
  second->Move(in);
  EXPECT_EQ(marker->get_LastEntered(), second->gameObject());
  // The first one leaving keeps the second.
  first->Move(out);
  EXPECT_EQ(marker->get_LastEntered(), second->gameObject());
  second->Move(out);
  EXPECT_EQ(marker->get_LastEntered(), nullptr);
  // Leaving adds no entry, and "second after first" proves the event came before the new object
  // was stored.
  EXPECT_EQ(seen, (std::vector<std::string>{"first after none", "second after first"}));
}

}  // namespace

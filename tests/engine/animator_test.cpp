// The animator stand-in: parameters, states with durations, transitions and the
// animation events that call methods by name.
#include "engine/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/reflection.h"
#include "engine/time.h"

namespace {

class ClipListener : public engine::Behaviour {
 public:
  void OnGrab() { calls.push_back("grab@" + std::to_string(engine::Time::frameCount())); }
  void OnDone() { calls.push_back("done@" + std::to_string(engine::Time::frameCount())); }
  std::vector<std::string> calls;
};

}  // namespace

ENGINE_REFLECT(ClipListener, engine::Behaviour) {
  r.Method("OnGrab", &ClipListener::OnGrab);
  r.Method("OnDone", &ClipListener::OnDone);
}

namespace {

using engine::Animator;

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* object = engine::GameObject::Create("character");
    listener = object->AddComponent<ClipListener>();
    animator = object->AddComponent<Animator>();
    animator->AddState("Idle", 0.0f);
    // 60 frames a second: the state's frame k is at k / 60 s, so 0.24 s falls in its
    // frame 15 and 0.49 s in its frame 30.
    animator->AddState("PickUp", 0.5f, "Idle");
    animator->AddEvent("PickUp", 0.24f, "OnGrab");
    animator->AddEvent("PickUp", 0.49f, "OnDone");
    animator->AddBoolTransition("PickUp", "Carry");
    animator->AddTriggerTransition("Wave", "Hello");
    animator->AddState("Wave", 0.1f, "Idle");
    animator->Play("Idle");
  }
  engine::Player player;
  ClipListener* listener = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersReadFalseUntilSetAndTriggersCount) {
  EXPECT_FALSE(animator->GetBool("Carry"));
  animator->SetBool("Carry", true);
  EXPECT_TRUE(animator->GetBool("Carry"));
  animator->SetTrigger("Hello");
  animator->SetTrigger("Hello");
  EXPECT_TRUE(animator->IsTriggerSet("Hello"));
  EXPECT_EQ(animator->triggerCount("Hello"), 2);
  animator->ResetTrigger("Hello");
  EXPECT_FALSE(animator->IsTriggerSet("Hello"));
}

TEST_F(AnimatorTest, EventsCallTheirMethodsAtTheirTimesAndTheStateMovesOn) {
  player.Step();
  const int start = engine::Time::frameCount();
  animator->SetBool("Carry", true);
  for (int i = 0; i < 40; ++i) player.Step();
  // Entered in the frame after the flag was set, which is the state's frame 1.
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"grab@" + std::to_string(start + 15),
                                                       "done@" + std::to_string(start + 30)}));
  // The flag still holds, so the any-state transition took it back in once the state
  // ended; without the flag it rests.
  animator->SetBool("Carry", false);
  for (int i = 0; i < 40; ++i) player.Step();
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, ATriggerIsConsumedByItsTransition) {
  animator->SetTrigger("Hello");
  player.Step();
  EXPECT_EQ(animator->currentState(), "Wave");
  EXPECT_FALSE(animator->IsTriggerSet("Hello"));
  for (int i = 0; i < 10; ++i) player.Step();
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_EQ(animator->timesEntered(), 1);
}

}  // namespace

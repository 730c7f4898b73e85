#include "simulation/character_bound_behaviour.h"

#include <gtest/gtest.h>

#include "session_fixture.h"

namespace session_test {
namespace {

class CharacterBoundBehaviourTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    NewRun(FamilyKit());
    ASSERT_NE(StartShelter(), nullptr);
    ASSERT_TRUE(RunToDayReady());
  }
  // A handle: an unbound component may be gone after its first frame.
  engine::Ref<CharacterBoundBehaviour> Bind(std::u16string_view name, bool removeWhenUnbound) {
    engine::GameObject* object = engine::GameObject::Create("bound");
    object->SetActive(false);
    auto* bound = object->AddComponent<CharacterBoundBehaviour>();
    bound->set_BoundName(name);
    bound->set_RemoveWhenUnbound(removeWhenUnbound);
    object->SetActive(true);
    engine::Ref<CharacterBoundBehaviour> handle = bound;
    Step();
    return handle;
  }
};

TEST_F(CharacterBoundBehaviourTest, AnUnboundComponentRemovesItselfUnlessToldNotTo) {
  engine::Ref<CharacterBoundBehaviour> gone = Bind(u"nobody", true);
  Step();
  EXPECT_FALSE(gone);
  engine::Ref<CharacterBoundBehaviour> kept = Bind(u"nobody", false);
  ASSERT_TRUE(kept);
  RunFor(0.3f);
  EXPECT_EQ(kept->get_Character(), nullptr);
  EXPECT_TRUE(kept->IsCharacterOut());
}

TEST_F(CharacterBoundBehaviourTest, StateFollowsTheCharacterAndTheDaysEndClearsIt) {
  CharacterBoundBehaviour* bound = Bind(u"Dolores", true).get();
  ASSERT_NE(bound, nullptr);
  session->ResumeRefresh();
  RunFor(0.3f);
  EXPECT_FALSE(bound->get_State());
  Member(u"Dolores")->Kill(5);
  RunFor(0.3f);
  EXPECT_TRUE(bound->get_State());
  session->RaiseDayEnding();
  EXPECT_FALSE(bound->get_State());
  EXPECT_FLOAT_EQ(bound->get_ControlOpacity(), CharacterBoundBehaviour::kInactiveOpacity);
  session->SuspendRefresh();  // a suspended session holds the polling
  RunFor(0.3f);
  EXPECT_FALSE(bound->get_State());
}

}  // namespace
}  // namespace session_test

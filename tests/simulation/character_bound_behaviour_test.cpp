/*
 * Checks a component that finds its character by name and passes that character's condition on to
 * a control. The session is first brought to a ready day, then each test builds an object,
 * activates it and steps the engine. After that it reads the component's state, the control's
 * opacity or the placeholder. A component that finds nobody may remove itself, so the tests hold
 * it through an engine handle and look at the handle before using it.
 */
#include "simulation/character_bound_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "session_fixture.h"
#include "ui/controls/binding/df_data_object_proxy.h"
#include "ui/controls/df_sprite.h"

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
    // Kept inactive while the component is added and set up, so its first frame already sees the
    // name and the removal flag.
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
  // Bind has already run one step; the handle is expected to be empty after this second one.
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
  // The state is polled, so the refresh must be running and some time must pass before a change
  // such as the death below shows up.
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
  // Dolores is still dead, so another poll would raise the state again. The cleared value lasts
  // only because the refresh is suspended.
  RunFor(0.3f);
  EXPECT_FALSE(bound->get_State());
}

TEST_F(CharacterBoundBehaviourTest, LooksSetTheControlsOpacityAndThePlaceholderShowsOrServesTheData) {
  // A button of a character: its control, and a placeholder child with a data proxy.
  auto make = [&](std::u16string_view name) {
    engine::GameObject* object = engine::GameObject::Create("button");
    object->SetActive(false);
    auto* control = object->AddComponent<dfSprite>();
    auto* placeholder = control->AddControl<dfSprite>();
    placeholder->gameObject()->set_name(std::string(CharacterBoundBehaviour::kPlaceholderName));
    // Hidden at the start, so a visible placeholder later on is the component's doing.
    placeholder->Hide();
    auto* proxy = placeholder->gameObject()->AddComponent<dfDataObjectProxy>();
    auto* bound = object->AddComponent<CharacterBoundBehaviour>();
    // The removal flag keeps its default here, and the case of nobody below relies on that default
    // removing the component.
    bound->set_BoundName(name);
    object->SetActive(true);
    // A handle first: an unbound component is gone after its first frame.
    engine::Ref<CharacterBoundBehaviour> handle = bound;
    Step();
    return std::tuple{handle, control, placeholder, proxy};
  };
  auto [bound, control, placeholder, proxy] = make(u"Dolores");
  ASSERT_TRUE(bound);
  EXPECT_EQ(bound->get_Control(), control);
  EXPECT_EQ(proxy->get_Data(), bound.get());
  bound->SetInactiveLook(false);
  EXPECT_FLOAT_EQ(control->get_Opacity(), CharacterBoundBehaviour::kInactiveOpacity);
  bound->SetActiveLook(false);
  EXPECT_FLOAT_EQ(control->get_Opacity(), CharacterBoundBehaviour::kActiveOpacity);
  EXPECT_FALSE(placeholder->get_IsVisibleSelf());

  // Nobody of that name: the placeholder shows and the component goes.
  auto [gone, otherControl, otherPlaceholder, otherProxy] = make(u"nobody");
  Step();
  EXPECT_FALSE(gone);
  EXPECT_TRUE(otherPlaceholder->get_IsVisibleSelf());
  EXPECT_EQ(otherProxy->get_Data(), nullptr);
}

}  // namespace
}  // namespace session_test

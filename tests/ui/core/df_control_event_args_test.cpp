/*
 * Follows drag and focus event arguments from construction through the changes a handler makes to
 * them. The same object serves sender and handler, so whatever a handler sets must be readable
 * afterwards by whoever raised the event. Controls are made as components of new game objects and
 * serve here only as identities to compare.
 */
#include "ui/core/df_control_event_args.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "engine/game_object.h"
#include "engine/player.h"
#include "ui/core/df_control.h"

namespace {

// The player is a member, so it exists before the first control of a test is made and lasts until
// the test body has ended.
class dfEventArgsTest : public ::testing::Test {
 protected:
  dfControl* MakeControl(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<dfControl>();
  }
  engine::Player player;
};

TEST_F(dfEventArgsTest, DragArgumentsFromTheSourceAloneStartEmpty) {
  dfControl* source = MakeControl("source");
  const dfDragEventArgs args(source);
  EXPECT_EQ(args.get_Source(), source);
  EXPECT_EQ(args.get_State(), dfDragState::None);
  EXPECT_FALSE(args.get_Data().has_value());
  EXPECT_EQ(args.get_Target(), nullptr);
  EXPECT_TRUE(args.get_Position() == engine::Vector2(0.0f, 0.0f));
  EXPECT_FALSE(args.get_Used());
}

TEST_F(dfEventArgsTest, DragArgumentsCarryTheirStateThroughAHandler) {
  dfControl* source = MakeControl("source");
  dfControl* target = MakeControl("target");
  const engine::Ray ray({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f});
  dfDragEventArgs args(source, dfDragState::Dragging, std::any(std::string("item")), ray, {40.0f, 60.0f});
  // No constructor used here takes a target; it stays null until a handler names one.
  EXPECT_EQ(args.get_Target(), nullptr);
  EXPECT_EQ(std::any_cast<std::string>(args.get_Data()), "item");
  EXPECT_TRUE(args.get_Ray().origin() == ray.origin());
  EXPECT_TRUE(args.get_Position() == engine::Vector2(40.0f, 60.0f));

  // What a drop target that takes the drop does.
  args.set_State(dfDragState::Dropped);
  // The payload changes from a string to an int. Since any_cast throws on the wrong type, the
  // later cast to int shows that the old payload was replaced.
  args.set_Data(std::any(7));
  args.set_Target(target);
  args.set_Position({1.0f, 2.0f});
  args.set_Ray(engine::Ray({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}));
  args.Use();
  EXPECT_EQ(args.get_State(), dfDragState::Dropped);
  // Pins the number behind the name, so reordering the enumeration fails here.
  EXPECT_EQ(static_cast<int>(args.get_State()), 2);
  EXPECT_EQ(std::any_cast<int>(args.get_Data()), 7);
  EXPECT_EQ(args.get_Target(), target);
  EXPECT_TRUE(args.get_Position() == engine::Vector2(1.0f, 2.0f));
  EXPECT_TRUE(args.get_Ray().direction() == engine::Vector3(0.0f, 1.0f, 0.0f));
  EXPECT_TRUE(args.get_Used());
}

TEST_F(dfEventArgsTest, FocusArgumentsNameTheControlGettingAndLosingTheFocus) {
  dfControl* got = MakeControl("got");
  dfControl* lost = MakeControl("lost");
  dfFocusEventArgs first(got, nullptr);
  EXPECT_EQ(first.get_GotFocus(), got);
  EXPECT_EQ(first.get_LostFocus(), nullptr);
  first.set_LostFocus(lost);
  EXPECT_EQ(first.get_LostFocus(), lost);
  // The control getting the focus is the source, whatever it is set to later.
  first.set_Source(lost);
  EXPECT_EQ(first.get_GotFocus(), lost);
}

}  // namespace

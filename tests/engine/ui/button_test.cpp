/*
 * Drives buttons with simulated mouse and touch input and checks their clicks, tints and pointer
 * callbacks. A click needs a press and a release over the same interactable button; it then calls
 * the persistent listeners first and the ones added from code after them. An exception from a
 * listener or a pointer handler is logged as an error, and the other listeners and the rest of the
 * frame still run.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// Compares exactly, since a state's tint has to be the colour from the block itself and not
// something on the way to it.
bool SameColour(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    image = Graphic("Button", {100.0f, 100.0f}, {200.0f, 80.0f});
    button = image->gameObject()->AddComponent<Button>();
  }
  // The button covers x 100 to 300 and y 100 to 180, so the first point lies within it and the
  // second well clear of it.
  const Vector2 inside{150.0f, 120.0f};
  const Vector2 outside{600.0f, 600.0f};
  Image* image = nullptr;
  Button* button = nullptr;
};

TEST_F(ButtonTest, ClickCallsListenersInOrderSceneWiringFirst) {
  std::vector<std::string> calls;
  button->clickListeners().AddListener([&] { calls.push_back("a"); });
  button->clickListeners().AddListener([&] { calls.push_back("b"); });
  // Added last but called first, so the order depends on the kind of listener before the order of
  // adding.
  button->clickListeners().AddPersistentListener([&] { calls.push_back("scene"); });
  Click(inside);
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "a", "b"}));
}

TEST_F(ButtonTest, RemovingAllListenersKeepsTheScenesWiring) {
  int scene = 0, code = 0;
  button->clickListeners().AddPersistentListener([&] { ++scene; });
  // The two listeners add 1 and 10, so the sum tells which of them ran: 10 means that only the
  // removed one was skipped.
  const auto token = button->clickListeners().AddListener([&] { ++code; });
  button->clickListeners().AddListener([&] { code += 10; });
  button->clickListeners().RemoveListener(token);
  Click(inside);
  EXPECT_EQ(code, 10);
  button->clickListeners().RemoveAllListeners();
  Click(inside);
  // The persistent listener ran on both clicks, before and after the removal, and is the one still
  // counted below.
  EXPECT_EQ(scene, 2);
  EXPECT_EQ(code, 10);
  EXPECT_EQ(button->clickListeners().listenerCount(), 1);
}

TEST_F(ButtonTest, ClickNeedsAnInteractableButtonAndReleaseOverIt) {
  int clicks = 0;
  button->clickListeners().AddListener([&] { ++clicks; });
  button->set_interactable(false);
  Click(inside);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(SameColour(image->stateTint(), button->colourBlock().disabledColour));
  button->set_interactable(true);
  // Pressed here, released elsewhere: no click.
  Press(inside);
  Release(outside);
  EXPECT_EQ(clicks, 0);
  // Pressed elsewhere, released here: no click either.
  Press(outside);
  Release(inside);
  EXPECT_EQ(clicks, 0);
  // A complete click after the two halves counts once, which shows that neither half left a press
  // or release waiting.
  Click(inside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressedColourWhileHeld) {
  // Normal, hover and pressed get different colours, so each check below can match only one of
  // these states.
  ColourBlock colours;
  colours.normalColour = Color(1.0f, 1.0f, 1.0f, 1.0f);
  colours.hoverColour = Color(0.9f, 0.9f, 1.0f, 1.0f);
  colours.pressedColour = Color(0.5f, 0.0f, 0.0f, 1.0f);
  button->set_colourBlock(colours);
  MoveMouse(inside);
  EXPECT_TRUE(SameColour(image->stateTint(), colours.hoverColour));
  // The pointer is over the button and holding it at once; pressed wins over hover.
  Press(inside);
  EXPECT_TRUE(SameColour(image->stateTint(), colours.pressedColour));
  // Still held (and still pressed) when the pointer leaves.
  MoveMouse(outside);
  EXPECT_TRUE(button->pressed());
  EXPECT_TRUE(SameColour(image->stateTint(), colours.pressedColour));
  // Neither held nor hovered any more, so the tint goes straight back to normal. Released inside,
  // the button would still have the pointer over it.
  Release(outside);
  EXPECT_TRUE(SameColour(image->stateTint(), colours.normalColour));
  EXPECT_TRUE(SameColour(image->drawnColor(), colours.normalColour));
}

// Each override notes its call and then passes the event on. The base handlers keep the pressed
// state and raise the click, so without them pressed() and the click count in the test would fail.
class HoldButton final : public Button {
 public:
  void OnPointerDown(const PointerEvent& event) override {
    log.push_back("down");
    Button::OnPointerDown(event);
  }
  void OnPointerUp(const PointerEvent& event) override {
    log.push_back("up");
    Button::OnPointerUp(event);
  }
  void OnPointerEnter(const PointerEvent& event) override {
    log.push_back("enter");
    Button::OnPointerEnter(event);
  }
  void OnPointerExit(const PointerEvent& event) override {
    log.push_back("exit");
    Button::OnPointerExit(event);
  }
  std::vector<std::string> log;
};

TEST_F(UiTest, DerivedButtonPointerOverridesAreCalled) {
  Image* image = Graphic("Hold", {0.0f, 0.0f}, {100.0f, 100.0f});
  auto* hold = image->gameObject()->AddComponent<HoldButton>();
  int clicks = 0;
  hold->clickListeners().AddListener([&] { ++clicks; });
  // A move of its own before the press and another after the release make enter and exit arrive in
  // frames apart from down and up.
  MoveMouse({50.0f, 50.0f});
  Press({50.0f, 50.0f});
  EXPECT_TRUE(hold->pressed());
  Release({50.0f, 50.0f});
  MoveMouse({500.0f, 500.0f});
  EXPECT_EQ(hold->log, (std::vector<std::string>{"enter", "down", "up", "exit"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AThrowingListenerIsLoggedAndTheRestRun) {
  std::vector<std::string> errors;
  const auto token = Debug::AddListener([&](LogType type, const std::string& message) {
    if (type == LogType::Error) errors.push_back(message);
  });
  int after = 0;
  // The throwing listener comes first, so the counter behind it rises only if the exception does
  // not end the round of calls.
  button->clickListeners().AddListener([] { throw std::runtime_error("boom"); });
  button->clickListeners().AddListener([&] { ++after; });
  Click(inside);
  Debug::RemoveListener(token);
  EXPECT_EQ(after, 1);
  ASSERT_EQ(errors.size(), 1u);
  // The log has to carry the exception's own text, though the wording around it is left open.
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

// A listener that destroys its button at once (a menu that closes its page) takes the
// button's listener list with it: the click ends there, reading nothing of the list.
TEST_F(ButtonTest, AListenerThatDestroysItsButtonEndsTheClick) {
  const Ref<GameObject> object(image->gameObject());
  int later = 0;
  // The handle is captured by value, so the listener holds its own copy. Being persistent it runs
  // first, with both other listeners still to come when the button goes.
  button->clickListeners().AddPersistentListener([object] { Object::DestroyImmediate(object.get()); });
  button->clickListeners().AddListener([&] { ++later; });
  button->clickListeners().AddListener([&] { ++later; });
  Click(inside);
  EXPECT_FALSE(object);
  EXPECT_EQ(later, 0);
  // The pointer was last over the destroyed button, so moving it away makes the input side deal
  // with a target that no longer exists.
  MoveMouse(outside);
}

class ThrowingButton final : public Button {
 public:
  void OnPointerDown(const PointerEvent&) override { throw std::runtime_error("down failed"); }
};

TEST_F(UiTest, AThrowingPointerHandlerIsLoggedAndTheFrameGoesOn) {
  Image* image = Graphic("Bad", {0.0f, 0.0f}, {100.0f, 100.0f});
  image->gameObject()->AddComponent<ThrowingButton>();
  int errors = 0, laterPhases = 0;
  const auto token = Debug::AddListener([&](LogType type, const std::string&) { errors += type == LogType::Error; });
  // Press and Release each run one frame. Counting two late phases shows that the frame with the
  // exception was carried through to its later phases.
  player.AddFrameHook(FramePhase::LateUpdate, [&] { ++laterPhases; });
  Press({50.0f, 50.0f});
  Release({50.0f, 50.0f});
  Debug::RemoveListener(token);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(laterPhases, 2);
}

TEST_F(UiTest, TouchesPressTheirOwnTargets) {
  Image* left = Graphic("Left", {0.0f, 0.0f}, {100.0f, 100.0f});
  Image* right = Graphic("Right", {200.0f, 0.0f}, {100.0f, 100.0f});
  auto* a = left->gameObject()->AddComponent<Button>();
  auto* b = right->gameObject()->AddComponent<Button>();
  int clicksA = 0, clicksB = 0;
  a->clickListeners().AddListener([&] { ++clicksA; });
  b->clickListeners().AddListener([&] { ++clicksB; });
  // Both touches begin in the same frame, so each has to keep a pressed target of its own under
  // its id.
  input->BeginTouch(1, {50.0f, 50.0f});
  input->BeginTouch(2, {250.0f, 50.0f});
  player.Step();
  EXPECT_TRUE(a->pressed());
  EXPECT_TRUE(b->pressed());
  // Ended in the opposite order to the start; releasing the second finger must not let go of the
  // first one's button.
  input->EndTouch(2);
  player.Step();
  EXPECT_TRUE(a->pressed());
  EXPECT_FALSE(b->pressed());
  input->EndTouch(1);
  // The extra frame after the last release would expose a click that is delivered twice.
  player.Step();
  player.Step();
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 1);
}

}  // namespace
}  // namespace engine::ui

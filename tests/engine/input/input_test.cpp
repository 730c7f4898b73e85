/*
 * Checks the polled input state by queuing events on a scripted backend and advancing one frame at
 * a time. Scripted events become visible to the queries at the next poll, so the tests script
 * first, poll, then assert. Key and button edges, scrolling and typed text last for one frame,
 * while held keys, axis values and the mouse position carry over. The Input state is static and
 * shared by the tests, which is why the fixture resets it on both sides of each one.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/input/input_error.h"
#include "engine/input/scripted_input_backend.h"

namespace engine {
namespace {

// Each test scripts input through the backend, then polls frames by hand.
class InputTest : public testing::Test {
 protected:
  // The raw pointer must be taken before the move, since the unique_ptr is empty afterwards. Input
  // owns the backend from then on, and script merely borrows it for the length of the test.
  void SetUp() override {
    Input::Reset();
    auto backend = std::make_unique<ScriptedInputBackend>();
    script = backend.get();
    Input::SetBackend(std::move(backend));
  }
  void TearDown() override { Input::Reset(); }
  void Frame() { Input::Poll(1.0f / 60.0f); }

  ScriptedInputBackend* script = nullptr;
};

TEST_F(InputTest, KeyEdgesLastOneFrameAndHoldLastsUntilRelease) {
  script->PressKey(KeyCode::A);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
  EXPECT_TRUE(Input::anyKeyDown());
  // Nothing new is scripted here, so this poll ends the down edge while the key stays held.
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  EXPECT_TRUE(Input::anyKey());
  script->ReleaseKey(KeyCode::A);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, TapBetweenTwoFramesShowsDownAndUpInOneFrame) {
  // Press and release both arrive before the poll. Each leaves its edge, but the held state shows
  // the final position, so GetKey is false even in the frame where GetKeyDown is true.
  script->TapKey(KeyCode::Return);
  script->PressMouseButton(0);
  script->ReleaseMouseButton(0);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
  EXPECT_FALSE(Input::GetKey(KeyCode::Return));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, OutOfRangeCodesAndButtonsAreNeverDown) {
  // The bad press is accepted without an error and leaves no trace: neither its own query nor
  // anyKey reports it. Negative values take the same path as ones that are too large.
  script->PressKey(static_cast<KeyCode>(9999));
  script->PressMouseButton(12);
  Frame();
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(-3)));
  EXPECT_FALSE(Input::GetMouseButton(12));
  EXPECT_FALSE(Input::GetMouseButtonDown(-1));
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, MouseWheelAndTypedTextArePerFrameWhileAxesPersist) {
  script->SetMousePosition(Vector2(12.0f, 34.0f));
  script->Scroll(Vector2(0.0f, 0.5f));
  // Scrolls within one frame add up, 0.5 + 0.25 = 0.75, and the total is also readable as the
  // scroll wheel axis. Typed pieces are joined in order, with the backspace kept as a character
  // rather than applied to the text.
  script->Scroll(Vector2(0.0f, 0.25f));
  script->TypeText(u"ab");
  script->TypeText(u"\b");
  script->SetAxis(Input::kHorizontal, 0.75f);
  Frame();
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 12.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 34.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().z, 0.0f);
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 0.75f);
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kMouseScrollWheel), 0.75f);
  EXPECT_EQ(Input::inputString(), u"ab\b");
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kHorizontal), 0.75f);
  // An empty frame clears the scroll and the text, but the axis and the mouse position keep their
  // last reported values.
  Frame();
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 0.0f);
  EXPECT_TRUE(Input::inputString().empty());
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kHorizontal), 0.75f);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 12.0f);
}

TEST_F(InputTest, AnAxisOutsideTheAxisTableIsAnInputError) {
  // Reporting a value is enough to define an axis, so "Custom" becomes readable after the next
  // poll. Names match by exact case, which is why "horizontal" throws although "Horizontal" is a
  // standard axis.
  script->SetAxis("Custom", 0.5f);
  Frame();
  struct Row {
    const char* name;
    bool defined;
    float value;
  };
  // The standard axes exist before any device moves them; a reported axis joins them.
  const Row rows[] = {{"Horizontal", true, 0.0f},   {"Vertical", true, 0.0f}, {"Mouse ScrollWheel", true, 0.0f},
                      {"Custom", true, 0.5f},       {"No Such Axis", false, 0.0f}, {"", false, 0.0f},
                      {"horizontal", false, 0.0f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.defined) {
      EXPECT_FLOAT_EQ(Input::GetAxis(row.name), row.value);
      EXPECT_FLOAT_EQ(Input::GetAxisRaw(row.name), row.value);
    } else {
      EXPECT_THROW(Input::GetAxis(row.name), InputError);
      EXPECT_THROW(Input::GetAxisRaw(row.name), InputError);
    }
  }
  // The loop has already shown that this name throws; this part checks that the message includes
  // the name that was asked for.
  try {
    Input::GetAxis("No Such Axis");
  } catch (const InputError& error) {
    EXPECT_NE(std::string(error.what()).find("No Such Axis"), std::string::npos);
  }
}

TEST_F(InputTest, NamedButtonsHaveEdgesLikeKeys) {
  script->PressButton("Fire1");
  Frame();
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  EXPECT_TRUE(Input::GetButton("Fire1"));
  script->ReleaseButton("Fire1");
  Frame();
  EXPECT_TRUE(Input::GetButtonUp("Fire1"));
  EXPECT_FALSE(Input::GetButton("Fire1"));
}

TEST_F(InputTest, TouchPhasesFollowTheScript) {
  // Simulation is on after a reset, so it is switched off to look at touches alone.
  Input::set_simulateMouseWithTouches(false);
  struct Step {
    const char* name;
    void (*script)(ScriptedInputBackend&);
    int count;
    TouchPhase phase;
    float deltaX;
  };
  // The rows are consecutive frames in the life of one finger, so their order matters. Each delta
  // is measured from the previous position: x goes 10 to 15 for 5, then 15 to 16 for 1. An ended
  // touch is still listed for one frame and then disappears.
  const Step steps[] = {
      {"begin", [](ScriptedInputBackend& s) { s.BeginTouch(7, Vector2(10.0f, 10.0f)); }, 1, TouchPhase::Began, 0.0f},
      {"rest", [](ScriptedInputBackend&) {}, 1, TouchPhase::Stationary, 0.0f},
      {"move", [](ScriptedInputBackend& s) { s.MoveTouch(7, Vector2(15.0f, 10.0f)); }, 1, TouchPhase::Moved, 5.0f},
      {"rest again", [](ScriptedInputBackend&) {}, 1, TouchPhase::Stationary, 0.0f},
      {"end", [](ScriptedInputBackend& s) { s.EndTouch(7, Vector2(16.0f, 10.0f)); }, 1, TouchPhase::Ended, 1.0f},
      {"gone", [](ScriptedInputBackend&) {}, 0, TouchPhase::Began, 0.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.script(*script);
    Frame();
    ASSERT_EQ(Input::touchCount(), step.count);
    // With no touch left there is nothing at index 0 to read, so the phase and delta of the last
    // row are placeholders.
    if (step.count == 0) continue;
    const Touch touch = Input::GetTouch(0);
    EXPECT_EQ(touch.fingerId, 7);
    EXPECT_EQ(touch.phase, step.phase);
    EXPECT_FLOAT_EQ(touch.deltaPosition.x, step.deltaX);
  }
}

TEST_F(InputTest, TwoFingersKeepTheirOrderAndACancelIsReportedOnce) {
  script->BeginTouch(0, Vector2(1.0f, 1.0f));
  script->BeginTouch(1, Vector2(2.0f, 2.0f), 2);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::touches()[0].fingerId, 0);
  EXPECT_EQ(Input::touches()[1].fingerId, 1);
  EXPECT_EQ(Input::touches()[1].tapCount, 2);
  // The cancelled finger keeps its place for one more frame so that the cancel can be seen. After
  // that it is dropped and finger 1 moves from index 1 to index 0, so an index does not identify a
  // finger across frames; fingerId does.
  script->CancelTouch(0);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
  EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, ABeginAndEndBeforeOnePollStillReportsBothPhases) {
  script->BeginTouch(3, Vector2(5.0f, 5.0f));
  // A touch carries a single phase per frame, so the end waits for the next poll instead of hiding
  // the beginning. Keys differ: a tap shows both edges in the same frame.
  script->EndTouch(3);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TheFirstFingerActsAsTheLeftButtonOnlyWhenSimulating) {
  script->BeginTouch(0, Vector2(40.0f, 50.0f));
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 40.0f);
  script->EndTouch(0);
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // From here the same touch must leave the mouse button alone.
  Input::set_simulateMouseWithTouches(false);
  script->BeginTouch(0, Vector2(40.0f, 50.0f));
  Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

// The keyboard's virtual buttons and axes (input_bindings.h) apply to every backend.
TEST_F(InputTest, AButtonIsReleasedOnlyWhenNoneOfItsKeysIsHeld) {
  script->PressKey(KeyCode::Return);
  script->PressKey(KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown(Input::kSubmitButton));
  // Return and Space both drive this button. Letting go of one while the other is held changes
  // nothing; the up edge comes when the last of them is released.
  script->ReleaseKey(KeyCode::Return);
  Frame();
  EXPECT_TRUE(Input::GetButton(Input::kSubmitButton));
  EXPECT_FALSE(Input::GetButtonUp(Input::kSubmitButton));
  script->ReleaseKey(KeyCode::Space);
  Frame();
  EXPECT_TRUE(Input::GetButtonUp(Input::kSubmitButton));
  EXPECT_FALSE(Input::GetButton(Input::kSubmitButton));
  // A tap between frames is a press and a release in one frame.
  script->TapKey(KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown(Input::kBackButton));
  EXPECT_TRUE(Input::GetButtonUp(Input::kBackButton));
  // The left mouse button acts too.
  script->PressMouseButton(0);
  Frame();
  EXPECT_TRUE(Input::GetButtonDown(Input::kFireButton));
}

TEST_F(InputTest, ArrowsDriveTheAxesUnlessTheBackendReportedThem) {
  struct Row {
    const char* name;
    KeyCode held[2];
    float horizontal;
    float vertical;
  };
  const Row rows[] = {
      {"right", {KeyCode::RightArrow, KeyCode::None}, 1.0f, 0.0f},
      {"left and down", {KeyCode::LeftArrow, KeyCode::DownArrow}, -1.0f, -1.0f},
      {"both ways cancel", {KeyCode::LeftArrow, KeyCode::RightArrow}, 0.0f, 0.0f},
      {"letters are typing, not steering", {KeyCode::A, KeyCode::W}, 0.0f, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Keys stay held across polls, so each row starts by releasing those of the row before.
    // Otherwise the right arrow from the first row would cancel the left arrow of the second and
    // give 0 instead of -1.
    script->ReleaseAll();
    for (KeyCode key : row.held) {
      // None fills the unused slot of a row that holds a single key.
      if (key != KeyCode::None) script->PressKey(key);
    }
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis(Input::kHorizontal), row.horizontal);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw(Input::kVertical), row.vertical);
  }
  script->ReleaseAll();
  script->PressKey(KeyCode::RightArrow);
  // The arrow alone would give 1, but a value reported by the backend takes precedence, even a
  // smaller one of opposite sign.
  script->SetAxis(Input::kHorizontal, -0.25f);
  Frame();
  EXPECT_FLOAT_EQ(Input::GetAxis(Input::kHorizontal), -0.25f);
}

// This test does not use the fixture, so it resets Input itself to be sure that no backend is
// installed. Polling must still work in that state.
TEST(Input, WithoutABackendNothingIsEverDown) {
  Input::Reset();
  Input::Poll(0.1f);
  EXPECT_FALSE(Input::anyKey());
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::touchSupported());
}

}  // namespace
}  // namespace engine

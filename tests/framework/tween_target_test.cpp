/*
 * Moves a camera object with TweenTarget steps and checks its position after a set number of
 * frames. The fixture steps the player by hand, an eighth of a second each time, and counts logged
 * warnings, so a test can check both the path of a tween and whether its ease name was accepted.
 */
#include "framework/tween_target.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/transform.h"
#include "engine/tween/tween.h"
#include "support/vector_near.h"

namespace {

using engine::Vector3;
using test::ExpectNear;

// Frames of an eighth of a second, exact in binary.
engine::PlayerOptions EighthSecondFrames() {
  engine::PlayerOptions options;
  options.frameStep = 0.125;
  return options;
}

// The player is the first member, so it exists before the constructor creates the camera, and it
// is destroyed after the destructor body has removed the listener.
class TweenTargetTest : public testing::Test {
 protected:
  TweenTargetTest() : player(EighthSecondFrames()) {
    camera = engine::GameObject::Create("Camera");
    camera->transform()->set_localPosition(Vector3(1.0f, 1.0f, 1.0f));
    // One test provokes a warning on purpose; without the echo it stays out of the test output.
    engine::Debug::SetEchoToStderr(false);
    // The listener captures this, so the destructor must remove it before the fixture's members
    // are gone.
    token = engine::Debug::AddListener([this](engine::LogType type, const std::string&) {
      warnings += type == engine::LogType::Warning ? 1 : 0;
    });
  }
  ~TweenTargetTest() override {
    engine::Debug::RemoveListener(token);
    engine::Debug::SetEchoToStderr(true);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) player.Step();
  }

  engine::Player player;
  engine::GameObject* camera = nullptr;
  engine::Debug::ListenerToken token = 0;
  int warnings = 0;
};

TEST_F(TweenTargetTest, MovesByItsOffsetOverItsSecondsWithItsEase) {
  const TweenTarget step(Vector3(0.0f, 2.0f, -4.0f), 1.0f, u"QuadEaseIn");
  step.MoveBy(camera);
  Frames(4);  // half a second in
  // Quadratic ease-in: a quarter of the way at half time.
  ExpectNear(camera->transform()->localPosition(), {1.0f, 1.5f, 0.0f});
  Frames(4);
  // After the full second the whole offset is added: (1, 1, 1) + (0, 2, -4) = (1, 3, -3).
  ExpectNear(camera->transform()->localPosition(), {1.0f, 3.0f, -3.0f});
  EXPECT_EQ(engine::Tween::Count(camera), 0);
  EXPECT_EQ(warnings, 0);
}

TEST_F(TweenTargetTest, EmptyOrUnknownEaseRunsLinear) {
  struct Row {
    const char16_t* ease;
    int warnings;
  };
  // An empty name is accepted silently, while an unknown one warns once; both still move. Four
  // units in half a second give 2 after two frames and 4 after four.
  for (const Row row : {Row{u"", 0}, Row{u"wobble", 1}}) {
    SCOPED_TRACE(std::string(row.ease[0] == 0 ? "empty" : "unknown"));
    // Both rows share one fixture, so the count and the position start afresh for each.
    warnings = 0;
    camera->transform()->set_localPosition(Vector3());
    TweenTarget step;
    step.set_Position(Vector3(4.0f, 0.0f, 0.0f));
    step.set_Value(0.5f);
    step.set_Text(row.ease);
    step.MoveBy(camera);
    Frames(2);
    EXPECT_NEAR(camera->transform()->localPosition().x, 2.0f, 1e-4f);
    Frames(2);
    EXPECT_NEAR(camera->transform()->localPosition().x, 4.0f, 1e-4f);
    EXPECT_EQ(warnings, row.warnings);
  }
}

TEST_F(TweenTargetTest, ADefaultStepMovesNowhereAtOnce) {
  // The step is a temporary that is gone after this statement, before the frames run.
  TweenTarget().MoveBy(camera);
  Frames(2);
  ExpectNear(camera->transform()->localPosition(), {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(engine::Tween::Count(camera), 0);
}

TEST_F(TweenTargetTest, ArgumentsCarryTheOffsetSecondsAndEase) {
  const engine::TweenArgs args = TweenTarget(Vector3(1.0f, -2.0f, 3.0f), 2.5f, u"BounCE").MoveArgs();
  ExpectNear(args.Amount(Vector3()), {1.0f, -2.0f, 3.0f});
  EXPECT_FLOAT_EQ(args.time(), 2.5f);
  // Ease names are matched without regard to case.
  EXPECT_EQ(args.ease(), engine::TweenArgs::EaseByName("bounce"));
}

}  // namespace

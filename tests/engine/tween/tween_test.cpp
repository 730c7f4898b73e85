/*
 * Runs tweens on a game object inside a stepped player and checks where its transform, or a value
 * handed to a method, stands after a counted number of frames. Each frame lasts an eighth of a
 * second, so a run of one second ends on the eighth frame and expectations can name exact frames.
 * A tween counts for its object from the moment it is started, delay included, until it finishes,
 * is stopped or loses an object it needs. Value tweens reach their receiver through methods
 * registered by name with reflection.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/behaviour.h"
#include "engine/debug.h"
#include "engine/math/easing.h"
#include "engine/math/quaternion.h"
#include "engine/player.h"
#include "engine/reflection.h"
#include "engine/transform.h"

namespace {

// Keeps each received value in order, so a test can check how often a tween called as well as what
// it passed.
class ColourReceiver : public engine::Behaviour {
 public:
  void SetColor(engine::Color c) { colours.push_back(c); }
  void SetLevel(float v) { levels.push_back(v); }
  std::vector<engine::Color> colours;
  std::vector<float> levels;
};

}  // namespace

// These strings are the names that kOnUpdate looks up; a method left out here could not be reached
// by a tween.
ENGINE_REFLECT(ColourReceiver) {
  r.Method("SetColor", &ColourReceiver::SetColor);
  r.Method("SetLevel", &ColourReceiver::SetLevel);
}

namespace engine {
namespace {

// Frames of an eighth of a second: exact in binary, so runs end on a frame.
constexpr float kStep = 0.125f;

// Options is static because it runs while player is still being constructed. The target is created
// in the constructor body, once the player exists.
class TweenTest : public testing::Test {
 protected:
  TweenTest() : player(Options()) { object = GameObject::Create("Target"); }
  static PlayerOptions Options() {
    PlayerOptions options;
    options.frameStep = kStep;
    return options;
  }
  // Advances n eighths of a second, so Frames(4) is half a second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) player.Step();
  }
  float ScaleX() const { return object->transform()->localScale().x; }
  Player player;
  GameObject* object = nullptr;
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TweenTest, EachOperationEndsAtItsEndState) {
  Transform* t = object->transform();
  t->set_localScale({2.0f, 2.0f, 2.0f});
  t->set_localRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
  t->set_localPosition({1.0f, 1.0f, 0.0f});
  // Scaling multiplies each axis of the current scale: (2, 2, 2) by (2, 0.5, 1) ends at (4, 1, 2).
  // The times in this test are given as an integer, a float and a double on purpose.
  Tween::ScaleBy(object, {{TweenOption::kAmount, Vector3(2.0f, 0.5f, 1.0f)}, {TweenOption::kTime, 1}});
  // The amount counts in full turns: 0.25 adds 90 degrees to the 90 already there.
  Tween::RotateBy(object, {{TweenOption::kZ, 0.25}, {TweenOption::kTime, 1.0f}, {TweenOption::kEase, u"SineEaseInOut"}});
  // Along its own x, which the turn by then has put onto the parent's -x.
  Tween::MoveBy(object, {{"AMOUNT", Vector3(2.0f, 0.0f, 0.0f)}, {"Time", 1.0}, {"delay", 1}});
  Frames(7);
  // At 0.875 s none has finished, and the move still waiting out its delay is counted as well.
  EXPECT_EQ(Tween::Count(object), 3);
  Frames(1);
  EXPECT_EQ(Tween::Count(object), 1);
  ExpectNear(t->localScale(), {4.0f, 1.0f, 2.0f});
  ExpectNear(t->localEulerAngles(), {0.0f, 0.0f, 180.0f});
  Frames(8);
  EXPECT_EQ(Tween::Count(object), 0);
  // The two units follow the turned axis but are not stretched by the x scale of 4: 1 - 2 = -1.
  ExpectNear(t->localPosition(), {-1.0f, 1.0f, 0.0f});

  Tween::ScaleTo(object, {{TweenOption::kAmount, Vector3(1.0f, 1.0f, 1.0f)}, {TweenOption::kTime, 0.5f}});
  Frames(4);
  ExpectNear(t->localScale(), {1.0f, 1.0f, 1.0f});
  EXPECT_EQ(Tween::Count(object), 0);
}

TEST_F(TweenTest, ShakeSettlesWhereItStarted) {
  object->transform()->set_localPosition({3.0f, 4.0f, 5.0f});
  Tween::ShakePosition(object, {{TweenOption::kAmount, Vector3(0.1f, 0.01f, 0.0f)}, {TweenOption::kTime, 1}});
  bool moved = false;
  // These are the seven frames before the end of the run. On each one the offset per axis stays
  // within that axis's amount, so z with an amount of 0 does not move at all.
  for (int i = 0; i < 7; ++i) {
    Frames(1);
    const Vector3 p = object->transform()->localPosition();
    EXPECT_LE(std::fabs(p.x - 3.0f), 0.1f + 1e-5f);
    EXPECT_LE(std::fabs(p.y - 4.0f), 0.01f + 1e-5f);
    EXPECT_FLOAT_EQ(p.z, 5.0f);
    // One moved frame is enough, since a shake may by chance pass through its starting point on
    // another.
    moved = moved || p.x != 3.0f;
  }
  EXPECT_TRUE(moved);
  Frames(1);
  ExpectNear(object->transform()->localPosition(), {3.0f, 4.0f, 5.0f});
  EXPECT_EQ(Tween::Count(object), 0);
}

TEST_F(TweenTest, CurvesFollowTheEasingTableByNameOrNumber) {
  struct Case {
    Value ease;
    Easing::Formula formula;
  };
  // An ease may be a name in any letter case, a number in the easing table or absent, which means
  // linear.
  const Case cases[] = {
      {Value(u"quadeasein"), &Easing::QuadEaseIn},
      {Value(u"BackEaseOut"), &Easing::BackEaseOut},
      {Value(22), &Easing::CircEaseInOut},
      {Value(), &Easing::Linear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ease.DebugText());
    object->transform()->set_localScale({1.0f, 1.0f, 1.0f});
    TweenArgs args{{TweenOption::kAmount, Vector3(3.0f, 1.0f, 1.0f)}, {TweenOption::kTime, 1}};
    // The empty value stands for leaving the option out, so that case tests the default and not an
    // empty setting.
    if (!c.ease.IsEmpty()) args.Set(TweenOption::kEase, c.ease);
    Tween::ScaleTo(object, args);
    for (int frame = 1; frame <= 8; ++frame) {
      Frames(1);
      // The scale runs from 1 to 3, so it is the start of 1 plus the change of 2 times the curve.
      // At frame 2 with QuadEaseIn that is 1 + 2 * 0.0625 = 1.125.
      EXPECT_NEAR(ScaleX(), 1.0f + 2.0f * c.formula(0.0f, 1.0f, kStep * static_cast<float>(frame)), 1e-5f);
    }
    // The end is compared exactly: the last frame must land on the target itself, without rounding
    // left over from the curve.
    EXPECT_EQ(ScaleX(), 3.0f);
  }
  // A few values pinned, so the table's formulas are what the kit runs.
  EXPECT_FLOAT_EQ(Easing::QuadEaseIn(0.0f, 1.0f, 0.25f), 0.0625f);
  // Half of 1 - sqrt(1 - 0.5 * 0.5), since a quarter of the whole is halfway through the easing-in
  // part.
  EXPECT_NEAR(Easing::CircEaseInOut(0.0f, 1.0f, 0.25f), 0.0669873f, 1e-6f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreTakenWhenItEnds) {
  Tween::ScaleTo(object, {{TweenOption::kAmount, Vector3(2.0f, 2.0f, 2.0f)}, {TweenOption::kTime, 0.5f},
                          {TweenOption::kDelay, 0.25f}});
  Frames(1);
  EXPECT_EQ(ScaleX(), 1.0f);
  // Changed during the delay, to show that the start is read when the run begins and not when the
  // tween is created. Starting from 1, the scale checked below would be 1.25 instead of 0.5.
  object->transform()->set_localScale({0.0f, 0.0f, 0.0f});
  Frames(2);  // 0.125 s into the run, from 0
  EXPECT_NEAR(ScaleX(), 0.5f, 1e-5f);
}

TEST_F(TweenTest, PingPongTurnsBackAndRestartJumpsBackUntilStopped) {
  struct Case {
    Value loop;
    std::vector<float> scales;  // each frame of 0.125 s over a run of 0.5 s
  };
  // The first run ends on frame 4. Ping-pong shows the end value 2 there and then walks back,
  // while restart already shows the start value 1 on that frame. The number 2 selects ping-pong
  // just as its name does.
  const Case cases[] = {
      {Value(u"PingPong"), {1.25f, 1.5f, 1.75f, 2.0f, 1.75f, 1.5f, 1.25f, 1.0f, 1.25f}},
      {Value(2), {1.25f, 1.5f, 1.75f, 2.0f, 1.75f, 1.5f, 1.25f, 1.0f, 1.25f}},
      {Value(u"restart"), {1.25f, 1.5f, 1.75f, 1.0f, 1.25f, 1.5f, 1.75f, 1.0f, 1.25f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loop.DebugText());
    object->transform()->set_localScale({1.0f, 1.0f, 1.0f});
    Tween::ScaleTo(object, {{TweenOption::kAmount, Vector3(2.0f, 2.0f, 2.0f)}, {TweenOption::kTime, 0.5f},
                            {TweenOption::kLoop, c.loop}});
    for (std::size_t i = 0; i < c.scales.size(); ++i) {
      SCOPED_TRACE(i);
      Frames(1);
      EXPECT_NEAR(ScaleX(), c.scales[i], 1e-5f);
    }
    EXPECT_EQ(Tween::Count(object), 1);
    // Stopping leaves the object wherever the tween had brought it, here at 1.25, without jumping
    // to either end.
    Tween::Stop(object);
    const float stopped = ScaleX();
    Frames(3);
    EXPECT_EQ(ScaleX(), stopped);
    EXPECT_EQ(Tween::Count(object), 0);
  }
}

TEST_F(TweenTest, TweensRunSideBySide) {
  // A pulse and a spin at once, and two moves that add up.
  Tween::ScaleBy(object, {{TweenOption::kAmount, Vector3(2.0f, 2.0f, 2.0f)}, {TweenOption::kTime, 1}});
  Tween::MoveBy(object, {{TweenOption::kX, 1}, {TweenOption::kTime, 1}});
  Tween::MoveBy(object, {{TweenOption::kY, 2}, {TweenOption::kTime, 0.5}});
  // After half a second the y move is complete and the x move is halfway. If each move wrote a
  // position worked out from its own start, the later one would wipe out the other's share.
  Frames(4);
  EXPECT_NEAR(ScaleX(), 1.5f, 1e-5f);
  ExpectNear(object->transform()->localPosition(), {0.5f, 2.0f, 0.0f});
  Frames(4);
  EXPECT_NEAR(ScaleX(), 2.0f, 1e-5f);
  ExpectNear(object->transform()->localPosition(), {1.0f, 2.0f, 0.0f});
}

TEST_F(TweenTest, ValueTweensCallTheUpdateMethodByName) {
  auto* receiver = object->AddComponent<ColourReceiver>();
  const Color idle(1.0f, 0.0f, 0.0f, 1.0f);
  const Color active(0.0f, 0.0f, 1.0f, 0.0f);
  Tween::ValueTo(object, {{TweenOption::kFrom, idle}, {TweenOption::kTo, active}, {TweenOption::kTime, 0.5f},
                          {TweenOption::kOnUpdate, u"SetColor"}});
  GameObject* other = GameObject::Create("Other");
  auto* elsewhere = other->AddComponent<ColourReceiver>();
  // The two ends may be different kinds of number. The update target sends the calls to another
  // object, while the tween still belongs to the first.
  Tween::ValueTo(object, {{TweenOption::kFrom, 0}, {TweenOption::kTo, 10.0}, {TweenOption::kTime, 0.5f},
                          {TweenOption::kOnUpdate, u"SetLevel"}, {TweenOption::kOnUpdateTarget, other}});
  Frames(4);
  // One call per frame, the last frame included: index 1 is halfway and index 3 is the end colour.
  // The size is asserted first because the lines below index into the list.
  ASSERT_EQ(receiver->colours.size(), 4u);
  EXPECT_FLOAT_EQ(receiver->colours[1].r, 0.5f);
  EXPECT_FLOAT_EQ(receiver->colours[1].b, 0.5f);
  EXPECT_FLOAT_EQ(receiver->colours[3].b, 1.0f);
  EXPECT_FLOAT_EQ(receiver->colours[3].a, 0.0f);
  EXPECT_EQ(elsewhere->levels, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}));
  // This receiver has a SetLevel too, so it would have collected the numbers had the update target
  // been ignored.
  EXPECT_TRUE(receiver->levels.empty());
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
  std::vector<std::string> problems;
  const auto token = Debug::AddListener([&](LogType type, const std::string& message) {
    if (type != LogType::Log) problems.push_back(message);
  });
  GameObject* other = GameObject::Create("Receiver");
  other->AddComponent<ColourReceiver>();
  // Both tweens loop, so they cannot run out by themselves and only a destroyed object can end
  // them.
  Tween::ScaleBy(object, {{TweenOption::kAmount, Vector3(2.0f, 2.0f, 2.0f)}, {TweenOption::kLoop, 2}});
  Tween::ValueTo(object, {{TweenOption::kFrom, 0}, {TweenOption::kTo, 1}, {TweenOption::kLoop, 2},
                          {TweenOption::kOnUpdate, u"SetLevel"}, {TweenOption::kOnUpdateTarget, other}});
  Frames(2);
  Object::Destroy(other);
  Frames(2);
  // The value tween is gone because its receiver is, although the object it was started on still
  // lives; the scaling goes on.
  EXPECT_EQ(Tween::Count(object), 1);
  // Asked in place of the raw pointer, which dangles once the object has been destroyed.
  const Ref<GameObject> target(object);
  Object::Destroy(object);
  Frames(2);
  // Starting one on an object that is gone does nothing either.
  Tween::MoveBy(target.get(), {{TweenOption::kX, 1}});
  Debug::RemoveListener(token);
  EXPECT_TRUE(problems.empty());
}

TEST_F(TweenTest, UnknownEaseOrLoopRunsPlainlyWithAWarning) {
  int warnings = 0;
  // The comparison yields 0 or 1, so only warnings are added. Each of the three bad options has to
  // warn exactly once.
  const auto token = Debug::AddListener([&](LogType type, const std::string&) { warnings += type == LogType::Warning; });
  EXPECT_EQ(TweenArgs({{TweenOption::kEase, u"wobble"}}).ease(), 0);
  EXPECT_EQ(TweenArgs({{TweenOption::kEase, 27}}).ease(), 0);
  EXPECT_EQ(TweenArgs({{TweenOption::kLoop, 3}}).loop(), TweenLoop::None);
  Debug::RemoveListener(token);
  EXPECT_EQ(warnings, 3);
}

}  // namespace
}  // namespace engine

/*
 * Draws from a generator reached through static calls and checks exact sequences, bounds, averages
 * and how far the state moves. That state carries over from one test to the next, so the tests
 * seed it with InitState before they draw and do not depend on the order they run in. The
 * statistical checks also start from fixed seeds, so they give the same answer on each run.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/debug.h"

using engine::Random;

namespace {

// One of each kind of draw, so a sequence covers every path.
std::vector<float> MixedDraws(int count) {
  std::vector<float> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(static_cast<float>(Random::Range(0, 1000)));
    out.push_back(Random::Range(-5.0f, 5.0f));
    out.push_back(Random::value());
    // Only x is kept, yet the call takes two steps, so one pass adds four values and moves the
    // state by five.
    out.push_back(Random::insideUnitCircle().x);
  }
  return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
  Random::InitState(1234);
  const std::vector<float> first = MixedDraws(50);
  Random::InitState(1234);
  const std::vector<float> second = MixedDraws(50);
  EXPECT_EQ(first, second);
  // A different seed must give other draws; otherwise a generator that ignored its seed would pass
  // the check above.
  Random::InitState(1235);
  EXPECT_NE(MixedDraws(50), first);
}

TEST(Random, SequenceIsPinnedAcrossBuilds) {
  // Saved games and tests rely on a seed meaning the same draws everywhere.
  struct Case {
    int seed;
    std::vector<int> draws;
  };
  // The numbers pin both the way a seed becomes a state and the way a draw is scaled to 0..999.
  // Changing either one fails here.
  const std::vector<Case> cases = {
      {42, {37, 185, 427, 198, 37, 749}},
      {0, {575, 101, 487, 991, 910, 700}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.seed);
    Random::InitState(row.seed);
    std::vector<int> draws;
    for (std::size_t i = 0; i < row.draws.size(); ++i) draws.push_back(Random::Range(0, 1000));
    EXPECT_EQ(draws, row.draws);
  }
}

TEST(Random, SeedZeroGivesAWorkingGenerator) {
  Random::InitState(0);
  // Seed zero must not leave the all-zero state, which set_state refuses.
  EXPECT_NE(Random::state(), Random::State{});
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) seen.insert(Random::Range(0, 1 << 30));
  // With 2^30 possible values, 100 draws hardly ever repeat; a stuck or short-cycled generator
  // would fall well below 95.
  EXPECT_GT(seen.size(), 95u);
}

TEST(Random, IntRangeExcludesMaxAndReachesEveryOtherValue) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) {
    const int v = Random::Range(15, 20);
    ASSERT_GE(v, 15);
    ASSERT_LT(v, 20);
    seen.insert(v);
  }
  // Each of the five values is due about 2000 times in 10000 draws, so a missing one points to
  // wrong bounds, not bad luck.
  EXPECT_EQ(seen, (std::set<int>{15, 16, 17, 18, 19}));
}

TEST(Random, IntRangeWithReversedBoundsIsMirrored) {
  // max < min gives (max, min]: the lower argument is the one left out.
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 10000; ++i) seen.insert(Random::Range(10, 5));
  // Range(5, 10) would give 5 to 9; swapping the arguments leaves out 5 and lets 10 in.
  EXPECT_EQ(seen, (std::set<int>{6, 7, 8, 9, 10}));
}

TEST(Random, IntRangeHandlesEqualBoundsAndTheFullIntSpan) {
  Random::InitState(3);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // The distance between these bounds is 2^32 - 1, which does not fit in an int.
  for (int i = 0; i < 1000; ++i) ASSERT_NE(Random::Range(INT_MIN, INT_MAX), INT_MAX);
  for (int i = 0; i < 1000; ++i) ASSERT_NE(Random::Range(INT_MAX, INT_MIN), INT_MIN);
}

TEST(Random, FloatRangeIncludesBothEndsInEitherOrder) {
  Random::InitState(11);
  // Both start beyond the range on the wrong side, so the first draw replaces them.
  float lowest = 10.0f;
  float highest = -10.0f;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::Range(0.9f, 1.1f);
    ASSERT_GE(v, 0.9f);
    ASSERT_LE(v, 1.1f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    const float reversed = Random::Range(3.0f, -3.0f);
    ASSERT_GE(reversed, -3.0f);
    ASSERT_LE(reversed, 3.0f);
  }
  // The range is 0.2 wide, so about 100 of the 20000 draws should land within 1e-3 of each end.
  EXPECT_LT(lowest, 0.9f + 1e-3f);
  EXPECT_GT(highest, 1.1f - 1e-3f);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, ValueStaysWithinZeroAndOne) {
  Random::InitState(5);
  double sum = 0.0;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  // The mean of 20000 uniform draws strays by about 0.002, so 0.02 leaves ample room.
  EXPECT_NEAR(sum / 20000.0, 0.5, 0.02);
}

TEST(Random, EveryCallTakesAFixedNumberOfSteps) {
  // The order of draws is behaviour: what each call consumes must never vary.
  struct Case {
    std::string name;
    std::function<void()> call;
    int steps;
  };
  const std::vector<Case> cases = {
      {"int Range", [] { Random::Range(0, 10); }, 1},
      {"int Range equal bounds", [] { Random::Range(4, 4); }, 1},
      {"int Range reversed", [] { Random::Range(9, 2); }, 1},
      {"float Range", [] { Random::Range(0.0f, 1.0f); }, 1},
      {"value", [] { Random::value(); }, 1},
      {"insideUnitCircle", [] { Random::insideUnitCircle(); }, 2},
      {"onUnitSphere", [] { Random::onUnitSphere(); }, 2},
      {"insideUnitSphere", [] { Random::insideUnitSphere(); }, 3},
      {"rotation", [] { Random::rotation(); }, 3},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    for (int seed : {1, 99}) {
      Random::InitState(seed);
      // value() takes one step, so it serves as the unit: insideUnitSphere must end in the same
      // state as three value() calls from the same seed.
      for (int i = 0; i < row.steps; ++i) Random::value();
      const Random::State expected = Random::state();
      Random::InitState(seed);
      row.call();
      EXPECT_EQ(Random::state(), expected);
    }
  }
}

TEST(Random, StateSavesAndRestoresASequence) {
  Random::InitState(77);
  MixedDraws(3);
  const Random::State saved = Random::state();
  const std::vector<float> first = MixedDraws(10);
  // The state was saved 15 steps after seeding, so this resumes in mid-sequence.
  Random::set_state(saved);
  EXPECT_EQ(MixedDraws(10), first);
}

TEST(Random, AllZeroStateIsRefused) {
  Random::InitState(77);
  const Random::State before = Random::state();
  std::vector<std::string> errors;
  engine::Debug::SetEchoToStderr(false);
  const auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string& message) {
    if (type == engine::LogType::Error) errors.push_back(message);
  });
  Random::set_state(Random::State{});
  // The listener holds references to locals, so it is removed before the test returns.
  engine::Debug::RemoveListener(token);
  EXPECT_EQ(Random::state(), before);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_NE(Random::value(), Random::value());  // still running
}

TEST(Random, ShapesStayOnOrInsideTheUnitShapes) {
  Random::InitState(21);
  for (int i = 0; i < 2000; ++i) {
    ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f + 1e-5f);
    ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f + 1e-5f);
    ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    const engine::Quaternion q = Random::rotation();
    ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // Uniform over the disc, not bunched at the centre: about a quarter fall within radius 0.5.
  int inner = 0;
  for (int i = 0; i < 20000; ++i) inner += Random::insideUnitCircle().magnitude() < 0.5f ? 1 : 0;
  // Radius 0.5 covers a quarter of the disc's area. Using a uniform draw directly as the radius
  // would put half the points there.
  EXPECT_NEAR(inner / 20000.0, 0.25, 0.02);
}

}  // namespace

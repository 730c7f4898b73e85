/*
 * Checks how GameCenterHelper stands between the game and the active social platform: when it
 * passes a call on, when it stays silent and what it logs when the platform throws. The fixture
 * installs a scripted platform as the active one and collects every debug line, so a test sets the
 * platform's flags, calls the static helper and then reads the call counters or the lines.
 */
#include "framework/game_center_helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/platform/social_platform.h"
#include "framework/framework_names.h"

namespace {

// A platform whose every call can be made to throw, counting what reached it.
class ScriptedPlatform final : public engine::ISocialPlatform {
 public:
  bool localUser = true;
  bool authenticated = false;
  bool throws = false;
  int authenticateCalls = 0;
  int progressCalls = 0;
  int scoreCalls = 0;

  // Unlike the other calls this one does not throw, so a failing platform still appears to have a
  // player and the helper goes on to the call that fails.
  bool hasLocalUser() const override { return localUser; }
  bool isAuthenticated() const override {
    Fail();
    return authenticated;
  }
  void Authenticate(BoolCallback callback) override {
    // The call is counted before it may throw, so a failed attempt counts too.
    ++authenticateCalls;
    Fail();
    authenticated = true;
    callback(true);
  }
  void ReportProgress(std::u16string_view, double, BoolCallback callback) override {
    ++progressCalls;
    Fail();
    callback(true);
  }
  void ReportScore(std::u16string_view, std::int64_t, BoolCallback callback) override {
    ++scoreCalls;
    Fail();
    callback(true);
  }
  void LoadAchievements(AchievementsCallback callback) override {
    Fail();
    callback({});
  }
  void ShowAchievementsUI() override { Fail(); }
  void ShowLeaderboardUI() override { Fail(); }

 private:
  void Fail() const {
    if (throws) throw std::runtime_error("platform down");
  }
};

class GameCenterHelperTest : public testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<ScriptedPlatform>();
    // Ownership moves to engine::Social on the next line; this pointer is only for setting flags
    // and reading counters while the platform stays active.
    platform = owned.get();
    engine::Social::SetActive(std::move(owned));
    token = engine::Debug::AddListener([this](engine::LogType, const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    // The listener captures this fixture, so it must be removed before the fixture is destroyed.
    engine::Debug::RemoveListener(token);
    engine::Social::Reset();
  }

  ScriptedPlatform* platform = nullptr;
  engine::Debug::ListenerToken token = 0;
  std::vector<std::string> lines;
};

TEST_F(GameCenterHelperTest, WithoutPlatformOrPlayerNothingIsAskedAndNothingIsAuthenticated) {
  // The platform claims to be authenticated, yet without a local user the helper must answer
  // false.
  platform->authenticated = true;
  platform->localUser = false;
  int answered = 0;
  EXPECT_FALSE(GameCenterHelper::IsAuthenticated());
  GameCenterHelper::Authenticate([&](bool) { ++answered; });
  EXPECT_EQ(platform->authenticateCalls, 0);

  // The scripted platform is replaced here, so the raw pointer is not used from this line on.
  engine::Social::SetActive(nullptr);
  EXPECT_FALSE(GameCenterHelper::IsAuthenticated());
  GameCenterHelper::Authenticate([&](bool) { ++answered; });
  GameCenterHelper::ReportScore(u"board", 5, [&](bool) { ++answered; });
  // The callbacks are not called at all, not even with false, so a caller cannot rely on an
  // answer.
  EXPECT_EQ(answered, 0);
}

TEST_F(GameCenterHelperTest, AnAuthenticatedPlayerIsNotAuthenticatedAgain) {
  GameCenterHelper::Authenticate([](bool) {});
  EXPECT_TRUE(GameCenterHelper::IsAuthenticated());
  GameCenterHelper::Authenticate([](bool) {});
  EXPECT_EQ(platform->authenticateCalls, 1);
}

// Every operation on a failing platform returns normally and writes one line.
TEST_F(GameCenterHelperTest, PlatformFailuresAreLoggedAndNeverReachTheCaller) {
  struct Case {
    const char* name;
    void (*call)();
    std::string line;
  };
  const Case cases[] = {
      {"score", [] { GameCenterHelper::ReportScore(u"board_1", 7, [](bool) {}); },
       std::string(framework_names::kScoreReportFailed) + "platform down: board_1"},
      {"progress", [] { GameCenterHelper::ReportProgress(u"ACH_1", 50.0, [](bool) {}); }, "platform down: ACH_1"},
      {"authenticated", [] { EXPECT_FALSE(GameCenterHelper::IsAuthenticated()); }, "platform down"},
      {"authenticate", [] { GameCenterHelper::Authenticate([](bool) {}); }, "platform down"},
      {"load", [] { GameCenterHelper::LoadAchievements([](const std::vector<engine::SocialAchievement>&) {}); },
       "platform down"},
  };
  platform->throws = true;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // Each case must log exactly one line, so the lines of the previous case are dropped first.
    lines.clear();
    EXPECT_NO_THROW(row.call());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], row.line);
  }
}

}  // namespace

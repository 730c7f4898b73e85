/*
 * Checks that particle effects start once a watched object has moved far enough, that calling Play
 * directly raises the same event and unlocks an achievement when an id is set, and that link
 * buttons open the expected addresses. The effect tests create the persistent managers and step
 * once before adding their objects, since the achievement store is reached through the settings
 * manager. Each test owns its player, but the list of opened addresses is static and is read from
 * its end.
 */
#include "screens/level/effect_player.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "support/frame_step.h"
#include "engine/render/particle_system.h"
#include "engine/transform.h"
#include "framework/settings_manager.h"
#include "framework/startup.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/link_buttons.h"

namespace {

// A quarter is exact in binary, so products such as 9 * 0.25 = 2.25 can be compared with == below.
constexpr double kFrame = 0.25;

TEST(EffectPlayer, FiresOnTheFirstCheckAfterTheWatchedObjectMovedMoreThanTheThreshold) {
  const struct {
    const char* name;
    float moved;
    float movedAt;
    float firedAt;  // negative: never
  } rows[] = {
      {"moved at once", 0.6f, 0.0f, 1.5f},
      {"moved later", 0.6f, 2.25f, 2.5f},
      {"exactly the threshold", 0.5f, 0.0f, -1.0f},
      {"less", 0.4f, 0.0f, -1.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Player player{test_support::FrameStep(kFrame)};
    CreatePersistentManagers();
    player.Step();
    engine::GameObject* watched = engine::GameObject::Create("character");
    engine::GameObject* object = engine::GameObject::Create("effects");
    auto* smoke = engine::GameObject::Create("smoke")->AddComponent<engine::ParticleSystem>();
    auto* sparks = engine::GameObject::Create("sparks")->AddComponent<engine::ParticleSystem>();
    // Only smoke is playing beforehand, so the checks after the first step show that a running
    // effect gets stopped.
    smoke->Play();
    auto* effects = object->AddComponent<EffectPlayer>();
    effects->set_WatchedObject(watched);
    effects->set_Effects({smoke, sparks});
    float firedAt = -1.0f;
    float now = 0.0f;
    // The callback captures the clock by reference and notes the time of the frame being stepped.
    // A later repeat would overwrite firedAt and fail the comparison, and -1 remains if nothing
    // fires.
    effects->add_Played([&] { firedAt = now; });
    player.Step();
    // Start hides and stops every effect.
    EXPECT_FALSE(smoke->gameObject()->activeSelf());
    EXPECT_FALSE(smoke->isPlaying());
    // Twenty frames reach 5 s, twice the latest expected firing time, which gives the "never" rows
    // room to go wrong.
    for (int frame = 1; frame <= 20; ++frame) {
      now = static_cast<float>(frame * kFrame);
      // Moved just before the frame at movedAt (the first frame for 0).
      if (now == std::max(row.movedAt, static_cast<float>(kFrame))) watched->transform()->set_position({row.moved, 0.0f, 0.0f});
      player.Step();
    }
    EXPECT_FLOAT_EQ(firedAt, row.firedAt);
    const bool fired = row.firedAt > 0.0f;
    EXPECT_EQ(smoke->gameObject()->activeSelf(), fired);
    EXPECT_EQ(smoke->isPlaying(), fired);
    EXPECT_EQ(sparks->isPlaying(), fired);
  }
}

TEST(EffectPlayer, PlayUnlocksItsAchievementOnlyWhenItHasOne) {
  engine::Player player{test_support::FrameStep(kFrame)};
  CreatePersistentManagers();
  player.Step();
  auto* effects = engine::GameObject::Create("effects")->AddComponent<EffectPlayer>();
  int raised = 0;
  effects->add_Played([&] { ++raised; });
  AchievementStore& achievements = SettingsManager::Instance()->get_Achievements();
  // Without an achievement id, Play must still raise the event.
  effects->Play();
  EXPECT_EQ(raised, 1);
  effects->set_AchievementId(u"ACH_RADIO");
  effects->Play();
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(achievements.IsAchievementUnlocked(u"ACH_RADIO"));
}

TEST(LinkButtons, OpenTheirPagesAndTheThirdEntryOpensTheSecond) {
  engine::Player player{test_support::FrameStep(kFrame)};
  auto* links = engine::GameObject::Create("links")->AddComponent<LinkButtons>();
  LinkButtons::OpenFirstLink();
  LinkButtons::OpenSecondLink();
  links->OnLinkClicked();
  const std::vector<std::string>& opened = engine::Application::openedURLs();
  // Earlier entries may be in the list, so the test asks for at least three and counts back from
  // the end.
  ASSERT_GE(opened.size(), 3u);
  EXPECT_EQ(opened[opened.size() - 3], kFirstLinkAddress);
  EXPECT_EQ(opened[opened.size() - 2], kSecondLinkAddress);
  EXPECT_EQ(opened.back(), kSecondLinkAddress);
}

}  // namespace

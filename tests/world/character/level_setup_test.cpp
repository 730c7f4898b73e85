// Level set-up and scene props: the next scene by game mode, the behaviour cycler, the
// aspect scaler and the material sequence.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene_manager.h"
#include "engine/text/utf16.h"
#include "engine/transform.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/profile_store.h"
#include "framework/resolution_manager.h"
#include "framework/scene_loading_manager.h"
#include "tests/support/vector_near.h"
#include "world/character/aspect_scaler.h"
#include "world/character/behaviour_cycler.h"
#include "world/character/level_setup.h"
#include "world/character/material_sequence_object.h"
#include "world/scene/placeholder_behaviour.h"

namespace {

// Every scene the tests load is registered with an empty builder, so a load can run to its end
// without building a level. The profile is given the same definition object the tests hold, so
// mode, format and range set on it later are what the level set-up reads.
class LevelSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("House5", [](engine::Scene) {});
    engine::SceneManager::RegisterScene("House7", [](engine::Scene) {});
    engine::SceneManager::RegisterScene("House8", [](engine::Scene) {});
    engine::SceneManager::RegisterScene(std::string(framework_names::kLoadingSceneName), [](engine::Scene) {});
    engine::GameObject* managers = engine::GameObject::Create("managers");
    profile = managers->AddComponent<ProfileStore>();
    loader = managers->AddComponent<SceneLoadingManager>();
    // The allowed list names the loading scene registered above, so the two have to be changed
    // together.
    loader->set_AllowedLoadingScenes({std::string(framework_names::kLoadingSceneName)});
    loader->set_ActivateAtOnce(true);
    definition = std::make_shared<GameDefinition>();
    profile->set_GameDefinition(definition);
  }

  // Built with the fixture, so the engine's player already exists when SetUp registers scenes and
  // creates objects.
  engine::Player player;
  ProfileStore* profile = nullptr;
  SceneLoadingManager* loader = nullptr;
  std::shared_ptr<GameDefinition> definition;
};

// Runs the rows through one loader and one static stored name, so what a row leaves behind is
// still there for the next. The fourth row depends on that: mode 2 has just stored House7 or
// House8, and an empty result shows that the call clears an old name when it finds nothing to
// choose.
TEST_F(LevelSetupTest, TheModeChoosesTheSceneAndWhetherItLoads) {
  struct Row {
    int mode;
    const char16_t* format;
    // Both ends can be drawn: 7 and 8 give House7 or House8. Equal ends count as no range, so 7
    // and 7 choose nothing, not House7.
    int min, max;
    // Empty means that no name may be stored, except in the mode 2 row, where the number is drawn
    // and the test accepts either name instead of reading this field.
    std::optional<std::u16string> chosen;
    bool loads;
  };
  const Row rows[] = {
      {5, u"House5", 0, 0, u"House5", true},          // the fixed scene text, loaded
      {6, u"House5", 0, 0, u"House5", false},         // stored only
      {2, u"House{0}", 7, 8, std::nullopt, true},     // numbered: 7 or 8
      {3, u"House{0}", 7, 7, std::nullopt, false},    // no range: nothing to load
      {3, u"", 1, 9, std::nullopt, false},            // no format: nothing to load
      {1, u"Tutorial", 0, 0, u"Tutorial", false},     // other modes store the text
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    definition->set_ModeType(row.mode);
    definition->set_NumberFormat(row.format);
    definition->set_NumberRange(row.min, row.max);
    // Wipes the name an earlier row loaded, so the comparison below can only match a name this row
    // handed over.
    loader->set_SceneName("");
    LevelSetup::ApplyStoredState();
    const auto& chosen = LevelSetup::get_NextSceneName();
    if (row.mode == 2) {
      ASSERT_TRUE(chosen.has_value());
      EXPECT_TRUE(*chosen == u"House7" || *chosen == u"House8") << engine::ToUtf8(*chosen);
    } else {
      EXPECT_EQ(chosen, row.chosen);
    }
    // Read before any frame runs: a load has to begin inside the call itself.
    EXPECT_EQ(loader->get_IsLoading(), row.loads);
    if (row.loads) {
      EXPECT_EQ(loader->get_SceneName(), engine::ToUtf8(chosen.value()));
    }
    // Let a started load finish before the next row asks for one.
    for (int i = 0; i < 300 && loader->get_IsLoading(); ++i) player.Step();
    // The wait above gives up after 300 frames, so a load that hangs fails here instead of
    // blocking the test or spilling into the next row.
    ASSERT_FALSE(loader->get_IsLoading());
  }
}

// The level's manager hands the call bound by name to the level set-up, so a mode that
// goes on to a chosen scene loads it from the level.
TEST_F(LevelSetupTest, TheGameManagerForwardsTheStoredLevelStateByName) {
  // Added while no definition is chosen, so it builds no level as it wakes.
  profile->set_GameDefinition(nullptr);
  auto* manager = engine::GameObject::Create("level")->AddComponent<GameManager>();
  // The definition has to be back in the profile before the message is sent, as the forwarded call
  // takes its mode and scene text from there.
  profile->set_GameDefinition(definition);
  definition->set_ModeType(5);
  definition->set_NumberFormat(u"House8");
  // The method is found by its text at run time, so renaming it would still compile; the checks
  // below are what would notice.
  manager->SendMessage("ApplyStoredLevelState");
  EXPECT_EQ(LevelSetup::get_NextSceneName(), std::optional<std::u16string>(u"House8"));
  EXPECT_TRUE(loader->get_IsLoading());
  EXPECT_EQ(loader->get_SceneName(), "House8");
}

TEST(BehaviourCycler, EnablesOneBehaviourAtATimeInOrderForThreeQuartersOfASecondEach) {
  engine::Player player;
  engine::GameObject* object = engine::GameObject::Create("cycler");
  std::vector<engine::Ref<engine::Behaviour>> behaviours;
  for (const char* name : {"one", "two", "three"})
    behaviours.emplace_back(engine::GameObject::Create(name)->AddComponent<PlaceholderBehaviour>());
  auto* cycler = object->AddComponent<BehaviourCycler>();
  cycler->set_Behaviours(behaviours);
  // Gives the index of the enabled behaviour, or -1 when none is on. Two enabled at once fail
  // inside the helper.
  auto enabled = [&] {
    int on = -1;
    for (int i = 0; i < 3; ++i) {
      if (!behaviours[static_cast<std::size_t>(i)]->enabled()) continue;
      EXPECT_EQ(on, -1) << "one at a time";
      on = i;
    }
    return on;
  };
  player.Step();
  EXPECT_EQ(enabled(), 0);
  // Frames of 1/60 s: the switch comes in the frame whose time passes each 0.75 s mark.
  const int expected[] = {0, 1, 2, 0, 1};
  // Each round is 43 + 2 = 45 frames, exactly 0.75 s. With the first step above, the checks fall
  // after 44, 89, 134, 179 and 224 frames, one short of each multiple of 45, so a switch that
  // comes early or drifts shows up. Five periods take the turn past the third entry and back to
  // the first.
  for (int period = 0; period < 5; ++period) {
    SCOPED_TRACE(period);
    for (int frame = 0; frame < 43; ++frame) player.Step();
    EXPECT_EQ(enabled(), expected[period]) << "well inside period " << period;
    for (int frame = 0; frame < 2; ++frame) player.Step();
  }
}

// A shorter list given while the third entry has its turn: the next switch stays inside
// the new list instead of reading past its end.
TEST(BehaviourCycler, AShorterListGivenWhileCyclingKeepsTheTurnInsideIt) {
  engine::Player player;
  std::vector<engine::Ref<engine::Behaviour>> behaviours;
  for (const char* name : {"one", "two", "three"})
    behaviours.emplace_back(engine::GameObject::Create(name)->AddComponent<PlaceholderBehaviour>());
  auto* cycler = engine::GameObject::Create("cycler")->AddComponent<BehaviourCycler>();
  // Shorter than one frame of 1/60 s (about 0.017 s), so few frames are needed to reach the third
  // entry.
  cycler->set_Interval(0.01f);
  cycler->set_Behaviours(behaviours);
  for (int frame = 0; frame < 100 && cycler->get_CurrentIndex() != 2; ++frame) player.Step();
  ASSERT_EQ(cycler->get_CurrentIndex(), 2);
  // Index 2 now lies beyond a list whose only valid index is 0.
  cycler->set_Behaviours({behaviours[0]});
  for (int frame = 0; frame < 3; ++frame) player.Step();
  EXPECT_EQ(cycler->get_CurrentIndex(), 0);
  // With a single entry the turn passes from the behaviour to itself, and it has to come out of
  // that switched on.
  EXPECT_TRUE(behaviours[0]->enabled());
}

TEST(AspectScaler, ScalesTheAxesItDoesNotKeepByTheChosenRowOverTheDesignAspectOnce) {
  engine::Player player;
  struct Row {
    // A kept axis retains its own scale; the others are multiplied by 0.75. In the first row x
    // goes from 2 to 1.5 and z from 3 to 2.25, while y stays 2.
    bool keepX, keepY, keepZ;
    bool rowEnabled;
    engine::Vector3 expected;
  };
  // (4 / 3) / (1920 / 1080) = 0.75.
  const Row rows[] = {
      {false, true, false, true, {1.5f, 2.0f, 2.25f}},
      {false, false, false, true, {1.5f, 1.5f, 2.25f}},
      {true, true, true, true, {2.0f, 2.0f, 3.0f}},
      {false, false, false, false, {2.0f, 2.0f, 3.0f}},  // no row taken: left alone
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.keepX << row.keepY << row.keepZ << row.rowEnabled);
    engine::GameObject* managers = engine::GameObject::Create("resolution");
    auto* resolution = managers->AddComponent<ResolutionManager>();
    ResolutionEntry entry;
    entry.enabled = row.rowEnabled;
    entry.aspect = 4.0f / 3.0f;
    resolution->set_Entries({entry});
    // Done before the first frame, so the row is already chosen when the scaler looks for it.
    resolution->FitCamera();
    engine::GameObject* object = engine::GameObject::Create("scaled");
    object->transform()->set_localScale({2.0f, 2.0f, 3.0f});
    auto* scaler = object->AddComponent<AspectScaler>();
    scaler->set_Keep(row.keepX, row.keepY, row.keepZ);
    player.Step();
    // A second frame shows that the scaling is not repeated: applied twice, x would be 2 x 0.75 x
    // 0.75 = 1.125 instead of 1.5.
    player.Step();
    test::ExpectNear(object->transform()->localScale(), row.expected, 1e-5f);
    EXPECT_EQ(object->GetComponent<AspectScaler>(), nullptr) << "it removes itself";
    // Removed at once, not at the end of a frame, so the next row's scaler cannot meet this row's
    // manager.
    engine::Object::DestroyImmediate(managers);
  }
}

TEST(MaterialSequenceObject, ShowsItsMaterialsWhileOnAndTheRestMaterialWhenOff) {
  engine::Player player;
  engine::Material rest, first, second;
  engine::GameObject* object = engine::GameObject::Create("screen");
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  renderer->set_sharedMaterial(&rest);
  auto* sequence = object->AddComponent<MaterialSequenceObject>();
  sequence->set_TargetRenderer(renderer);
  sequence->set_RestMaterial(&rest);
  sequence->set_FrameInterval(0.5f);
  // Shown longer than the test runs: an interactive object hides once its display time is up.
  sequence->set_Delay(100.0f);

  sequence->set_Materials({&first});
  // No frame is stepped between switching and checking here, so both the first material and the
  // return to the rest material have to be set within the call.
  sequence->SetActivated(true, std::nullopt);
  EXPECT_EQ(renderer->sharedMaterial(), &first) << "one material shows at once";
  EXPECT_FALSE(sequence->get_SequenceRunning()) << "without a routine";
  sequence->SetActivated(false, std::nullopt);
  EXPECT_EQ(renderer->sharedMaterial(), &rest);
  EXPECT_FALSE(sequence->get_IsPlaying());

  sequence->set_Materials({&first, &second});
  sequence->SetActivated(true, std::nullopt);
  EXPECT_EQ(renderer->sharedMaterial(), &first);
  // 33 frames are 0.55 s, just past the 0.5 s interval, so one change has happened.
  for (int i = 0; i < 33; ++i) player.Step();
  EXPECT_EQ(renderer->sharedMaterial(), &second);
  for (int i = 0; i < 60; ++i) player.Step();
  EXPECT_EQ(renderer->sharedMaterial(), &second) << "once through: the last stays";
  sequence->SetActivated(false, std::nullopt);
  EXPECT_EQ(renderer->sharedMaterial(), &rest);
  // Switching off also rewinds, so the next run begins with the first material again.
  EXPECT_EQ(sequence->get_FrameIndex(), 0);

  sequence->set_Materials({});
  // Started directly, without switching the object on: an empty list must be turned away by Play
  // itself, as there is no first material to show.
  sequence->Play();
  EXPECT_FALSE(sequence->get_IsPlaying()) << "nothing to play";
}

}  // namespace

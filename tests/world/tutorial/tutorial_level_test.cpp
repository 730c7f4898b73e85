// The guided first level from the shipped data: its own house holds every zone, object
// and item the steps look for, the director runs in it with its pages and instruction on
// the screen, and walking into the first zone moves it on. Pictures of a page and of a
// zone are kept under the test's data folder for a look.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>

#include "engine/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/player.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "framework/framework_names.h"
#include "framework/game_definition.h"
#include "framework/game_manager.h"
#include "framework/profile_store.h"
#include "framework/scene_loading_manager.h"
#include "framework/service_locator.h"
#include "framework/settings_manager.h"
#include "screens/level/marker_tween.h"
#include "simulation/session_names.h"
#include "tests/world/character/level_scene_fixture.h"
#include "world/character/item_data.h"
#include "world/character/level_record.h"
#include "world/character/level_scene.h"
#include "world/character/scene_links.h"
#include "world/tutorial/sequence_director.h"
#include "world/tutorial/tutorial_names.h"
#include "world/tutorial/tutorial_panel.h"

namespace {

namespace names = tutorial_names;

class TutorialLevelScene : public LevelSceneFixture {
 protected:
  void SetUp() override {
    LevelSceneFixture::SetUp();
    profile->set_PlayerCharacter(1);
    // The pages show in English, not as their keys.
    settings->get_Localization().set_DataFile(
        engine::Resources::Load<engine::TextAsset>(framework_names::kLanguageTableAsset));
    ASSERT_TRUE(settings->get_Localization().ApplyLanguage(u"EN"));
  }
  void StartLevel(int mode) {
    auto definitions = GameDefinition::LoadAllForMode(mode);
    ASSERT_TRUE(definitions && !definitions->empty());
    profile->set_GameDefinition(definitions->front());
    engine::SceneManager::LoadScene(std::string(kLevelSceneName));
    player.Step();
  }
  // Steps until `done` holds, for at most `seconds` of game time.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      player.Step();
    }
    return done();
  }
  std::u16string Text(std::u16string_view key) const { return settings->get_Localization().GetText(key); }
};

TEST_F(TutorialLevelScene, OnlyTheGuidedLevelKeepsItsDirectorAndPanel) {
  struct Row {
    int mode;
    bool guided;
  };
  for (const Row& row : {Row{2, false}, Row{1, true}}) {
    SCOPED_TRACE(row.mode);
    StartLevel(row.mode);
    player.Step();
    EXPECT_EQ(engine::Object::FindObjectOfType<SequenceDirector>() != nullptr, row.guided);
    EXPECT_EQ(engine::Object::FindObjectOfType<TutorialPanel>() != nullptr, row.guided);
  }
}

TEST_F(TutorialLevelScene, ItsHouseHoldsEveryTargetAndTheFirstStepsRunOnIt) {
  StartLevel(1);
  GameManager* manager = ServiceLocator::Get<GameManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->get_UsedFixedHouse()) << "the guided level brings its own house";
  ASSERT_EQ(engine::Object::FindObjectsOfType<SceneLinks>().size(), 1u) << "the character stands at the spawn";
  player.Step();
  auto* director = engine::Object::FindObjectOfType<SequenceDirector>();
  ASSERT_NE(director, nullptr);
  EXPECT_TRUE(director->get_MissingNames().empty()) << testing::PrintToString(director->get_MissingNames().size());
  // Every item of the house is its own, none placed at random.
  int items = 0;
  for (ItemData* item : engine::Object::FindObjectsOfType<ItemData>()) items += item->gameObject()->activeInHierarchy();
  EXPECT_EQ(items, 12);
  // Zones wait hidden until their step shows them.
  engine::GameObject* hall = engine::GameObject::Find(names::kZoneStep2);
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->transform()->localScale().x, 0.0f);
  EXPECT_FALSE(hall->GetComponent<engine::MeshRenderer>()->enabled());

  auto* panel = engine::Object::FindObjectOfType<TutorialPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(RunUntil([&] { return panel->get_PageShown(); }, 5.0f)) << "the welcome pages";
  player.Step();
  EXPECT_EQ(director->get_CurrentStep(), 1);
  ASSERT_NE(Text(u"tutorial_welcome_1"), u"tutorial_welcome_1");
  EXPECT_EQ(panel->get_PageText(), Text(u"tutorial_welcome_1"));
  Picture("tutorial_page");

  ASSERT_TRUE(RunUntil([&] { return !panel->get_PageShown(); }, 20.0f)) << "the pages end";
  player.Step();
  EXPECT_TRUE(panel->GetComponentsInChildren<engine::ui::Text>(false).empty()) << "nothing shows between steps";
  ASSERT_TRUE(RunUntil([&] { return director->get_CurrentStep() == 2; }, 20.0f));
  // The instruction stands at once; the zone pops up, drawn, while its pages are read.
  ASSERT_TRUE(RunUntil(
      [&] {
        return hall->GetComponent<engine::MeshRenderer>()->enabled() && hall->transform()->localScale().x > 1.0f;
      },
      10.0f));
  player.Step();
  EXPECT_TRUE(panel->get_InstructionShown());
  EXPECT_EQ(panel->get_InstructionText(), Text(names::kInstructionStep2));
  EXPECT_GT(hall->transform()->localScale().x, 1.0f);
  Picture("tutorial_zone");

  // The character walks into the hall's zone: the step is done.
  auto* body = engine::Object::FindObjectOfType<SceneLinks>()->GetComponent<engine::CharacterController>();
  ASSERT_NE(body, nullptr);
  const engine::Vector3 target = hall->transform()->position();
  ASSERT_TRUE(RunUntil(
      [&] {
        const engine::Vector3 to = target - body->transform()->position();
        body->Move(engine::Vector3(to.x, 0.0f, to.z) * 0.1f);
        return director->get_CurrentStep() == 3;
      },
      20.0f));
  EXPECT_EQ(hall->GetComponent<MarkerTween>()->get_LastEntered(), body->gameObject());
}

// The hall's marker, which step 2's page asks the player to follow, is drawn in the
// camera's picture while that page is read, on a 4:3 screen and on a 16:9 one.
TEST_F(TutorialLevelScene, TheMarkerStepTwoAsksToFollowIsInThePictureWhileItsPageShows) {
  for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(testing::Message() << width << "x" << height);
    engine::Screen::SetResolution(width, height);
    StartLevel(1);
    player.Step();
    auto* director = engine::Object::FindObjectOfType<SequenceDirector>();
    auto* panel = engine::Object::FindObjectOfType<TutorialPanel>();
    ASSERT_TRUE(director != nullptr && panel != nullptr);
    ASSERT_TRUE(RunUntil([&] { return director->get_CurrentStep() == 2; }, 60.0f));
    const std::u16string follow = Text(u"tutorial_hall_intro");
    ASSERT_TRUE(RunUntil([&] { return panel->get_PageShown() && panel->get_PageText() == follow; }, 5.0f));
    // Once the marker has popped up, and still on the page.
    for (int i = 0; i < 60; ++i) player.Step();
    ASSERT_TRUE(panel->get_PageShown());
    ASSERT_EQ(panel->get_PageText(), follow);
    engine::GameObject* hall = engine::GameObject::Find(names::kZoneStep2);
    ASSERT_NE(hall, nullptr);
    auto* marker = hall->GetComponent<engine::MeshRenderer>();
    EXPECT_TRUE(hall->activeInHierarchy());
    EXPECT_TRUE(marker->enabled()) << "the marker is drawn";
    EXPECT_GT(hall->transform()->localScale().x, 1.0f) << "at its shown size";
    EXPECT_TRUE(marker->isVisible()) << "a camera drew it";
    const engine::Vector3 seen = engine::Camera::main()->WorldToViewportPoint(hall->transform()->position());
    EXPECT_GT(seen.z, 0.0f);
    EXPECT_TRUE(seen.x > 0.05f && seen.x < 0.95f && seen.y > 0.05f && seen.y < 0.95f)
        << "in the picture at " << seen.x << ", " << seen.y;
  }
  engine::Screen::SetResolution(kWidth, kHeight);
}

}  // namespace

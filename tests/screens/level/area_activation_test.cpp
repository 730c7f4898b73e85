/*
 * Checks two level components that react to the world around them while the player steps.
 * OverlapChecker enables a member's target behaviour while the member's box overlaps the area and
 * disables it otherwise. CanvasMatchByAspect sets the match value of a scene's canvas scaler by
 * the screen's aspect ratio and the scene's name. Each change to a position, a rotation or the
 * scene needs a player step before its effect is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/transform.h"
#include "engine/ui/canvas_scaler.h"
#include "screens/level/canvas_match_by_aspect.h"
#include "screens/level/level_screen_names.h"
#include "screens/level/overlap_checker.h"

namespace {

// Has no behaviour of its own; the tests just watch its enabled flag.
class Target : public engine::Behaviour {};

struct Member {
  engine::GameObject* object;
  engine::BoxCollider* box;
  Target* target;
  OverlapMember* member;
};

Member MakeMember(const char* name, engine::Vector3 position, engine::Vector3 boxSize) {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->transform()->set_position(position);
  auto* box = object->AddComponent<engine::BoxCollider>();
  auto* target = object->AddComponent<Target>();
  // Starts disabled, so finding it enabled after a step shows that the checker did it.
  target->set_enabled(false);
  auto* member = object->AddComponent<OverlapMember>();
  member->set_Box(box);
  member->set_TargetBehaviour(target);
  member->set_BoxSize(boxSize);
  return {object, box, target, member};
}

TEST(OverlapChecker, RunsEachTargetExactlyWhileItsBoxOverlapsTheArea) {
  engine::Player player;
  engine::GameObject* area = engine::GameObject::Create("area");
  auto* areaBox = area->AddComponent<engine::BoxCollider>();
  areaBox->set_size({4.0f, 4.0f, 4.0f});
  auto* checker = area->AddComponent<OverlapChecker>();
  checker->set_Box(areaBox);

  // The area reaches from -2 to 2 on each axis, and this unit box covers 0.5 to 1.5 on x. The far
  // one starts at 9.5 and is well outside.
  const Member near = MakeMember("near", {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  const Member far = MakeMember("far", {10.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  // A box switched off by the scene still takes part: the test enables it.
  far.box->set_enabled(false);
  player.Step();
  EXPECT_TRUE(near.target->enabled());
  EXPECT_FALSE(far.target->enabled());
  // Unchanged state leaves the box size alone.
  EXPECT_EQ(far.box->size(), engine::Vector3(1.0f, 1.0f, 1.0f));
  EXPECT_TRUE(far.box->enabled());

  // Rotated boxes overlap by the boxes around them: at 2.6 a unit cube ends 0.1 short
  // of the area's edge at 2, a 45° turn reaches 0.707 out and touches it.
  far.object->transform()->set_position({2.6f, 0.0f, 0.0f});
  player.Step();
  EXPECT_FALSE(far.target->enabled());
  far.object->transform()->set_eulerAngles({0.0f, 0.0f, 45.0f});
  player.Step();
  EXPECT_TRUE(far.target->enabled());
  // The member's own box size of 2 is applied when its state changes, not before, which is why the
  // box still measured 1 while the target stayed off.
  EXPECT_EQ(far.box->size(), engine::Vector3(2.0f, 2.0f, 2.0f));

  near.object->transform()->set_position({-20.0f, 0.0f, 0.0f});
  player.Step();
  EXPECT_FALSE(near.target->enabled());

  // A disabled member is no longer tested.
  near.member->set_enabled(false);
  // The centre of the area would switch the target on if the member were still tested.
  near.object->transform()->set_position({0.0f, 0.0f, 0.0f});
  player.Step();
  EXPECT_FALSE(near.target->enabled());
}

// The rows sit close to the steps in the ratio: 2.05 gives 1, 2.0 gives 0.95, 1.995 gives 0.93 and
// 1.989 falls back to 0.25. The other scenes use the widest screen, so their 0.25 can only come
// from the exclusion.
TEST(CanvasMatchByAspect, WideScreensMatchMoreOnHeightExceptInExcludedScenes) {
  const struct {
    int width;
    int height;
    const char* scene;
    float match;
  } rows[] = {
      {2166, 1000, "Level", 1.0f},     {2050, 1000, "Level", 1.0f},  {2020, 1000, "Level", 0.95f},
      {2000, 1000, "Level", 0.95f},    {1995, 1000, "Level", 0.93f}, {1989, 1000, "Level", 0.25f},
      {1777, 1000, "Level", 0.25f},    {2166, 1000, "Menu", 0.25f},  {2166, 1000, "Startup", 0.25f},
      {2166, 1000, "Loading", 0.25f},  {2166, 1000, "Intro", 0.25f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + " " + row.scene);
    engine::Player player;
    engine::Screen::SetResolution(row.width, row.height);
    // The matcher exists before the scene is loaded, because it has to act on a scaler that
    // arrives with the new scene.
    auto* matcher = engine::GameObject::Create("matcher")->AddComponent<CanvasMatchByAspect>();
    ASSERT_EQ(matcher->rules().size(), 3u);
    engine::SceneManager::RegisterScene(row.scene, [](engine::Scene) {
      // The scaler starts at 0.25, so a row that expects 0.25 shows that the value was left as it
      // was.
      engine::GameObject::Create("canvas")->AddComponent<engine::ui::CanvasScaler>()->set_matchWidthOrHeight(0.25f);
    });
    engine::SceneManager::LoadScene(row.scene);
    player.Step();
    auto* scaler = engine::Object::FindObjectOfType<engine::ui::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), row.match);
  }
  // The resolution is static and outlives the test, so it is put back for the tests that follow.
  engine::Screen::SetResolution(1024, 768);
}

TEST(CanvasMatchByAspect, ASceneWithoutAScalerIsLeftAlone) {
  engine::Player player;
  engine::Screen::SetResolution(2166, 1000);
  engine::GameObject::Create("matcher")->AddComponent<CanvasMatchByAspect>();
  engine::SceneManager::RegisterScene("Bare", [](engine::Scene) { engine::GameObject::Create("thing"); });
  engine::SceneManager::LoadScene("Bare");
  player.Step();
  // The matcher must get through a scene with nothing to adjust, and must not add a scaler of its
  // own.
  EXPECT_EQ(engine::Object::FindObjectOfType<engine::ui::CanvasScaler>(), nullptr);
  engine::Screen::SetResolution(1024, 768);
}

}  // namespace

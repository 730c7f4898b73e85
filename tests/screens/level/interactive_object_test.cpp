/*
 * The tests check how an interactive object picks an item, shows a prompt for it and takes the
 * prompt away again. Activating the object selects an item from the game manager's list, copies
 * the prompt prefab under the container panel and starts a timed show; when the delay is over, or
 * an effect player on the same object plays, the show ends and the prompt is switched off a
 * quarter of a second later. The manager also remembers which items were prompted, and that memory
 * is shared by the objects, so one object's pick narrows the next one's. Time moves in
 * quarter-second frames.
 */
#include "screens/level/interactive_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/player.h"
#include "support/frame_step.h"
#include "engine/render/camera.h"
#include "framework/game_manager.h"
#include "framework/resolution_manager.h"
#include "framework/startup.h"
#include "screens/level/effect_player.h"
#include "screens/level/level_screen_names.h"
#include "support/counting_playable.h"
#include "ui/controls/binding/df_data_object_proxy.h"
#include "ui/controls/controls/df_panel.h"
#include "ui/controls/examples/df_follow_object.h"
#include "world/character/item_data.h"

namespace {

using test_support::CountingPlayable;

// Frames of a quarter second.
constexpr double kFrame = 0.25;

class InteractiveObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreatePersistentManagers();
    player.Step();
    manager = engine::GameObject::Create("game")->AddComponent<GameManager>();
    engine::GameObject* cameraObject = engine::GameObject::Create("camera");
    // The prompt's follow component must end up with this camera, which carries the tag for it.
    cameraObject->set_tag(std::string(kPromptCameraTag));
    camera = cameraObject->AddComponent<engine::Camera>();
    // The container is created under the name constant, and prompts become children of its
    // transform.
    container = engine::GameObject::Create(std::string(kPromptContainerName))->AddComponent<dfPanel>();

    prefab = engine::GameObject::Create("prompt");
    prefab->AddComponent<dfPanel>();
    prefab->AddComponent<dfFollowObject>();
    prefab->AddComponent<dfDataObjectProxy>();
    prefab->AddComponent<CountingPlayable>()->name = u"Show";
    // The hide tween is marked by its name. It is added second, so the tests read it as index 1 of
    // the prompt's tweens.
    prefab->AddComponent<CountingPlayable>()->name = std::u16string(kPromptHideTweenName);
    // The prefab is inactive, so a prompt copied from it is visible only once the object switches
    // it on.
    prefab->SetActive(false);

    object = engine::GameObject::Create("radio")->AddComponent<InteractiveObject>();
    object->set_PromptPrefab(prefab);
    object->set_Delay(2.0f);
    player.Step();
  }

  // Item objects of the level; inactive ones are left out of random picks.
  std::vector<ItemData*> SetItems(std::initializer_list<std::pair<const char16_t*, bool>> items) {
    std::vector<engine::Ref<engine::GameObject>> objects;
    std::vector<ItemData*> data;
    for (const auto& [id, active] : items) {
      engine::GameObject* item = engine::GameObject::Create("item");
      data.push_back(item->AddComponent<ItemData>(id, id));
      // The component is added before the object is switched off, so inactive items carry their
      // data too.
      item->SetActive(active);
      objects.emplace_back(item);
    }
    // This replaces the manager's whole list, so an empty call leaves no items to pick from.
    manager->set_PromptItems(std::move(objects));
    return data;
  }

  void SetAspect(float aspect) {
    // Each call creates another manager, so a caller that changes the aspect has to destroy the
    // old one first.
    auto* resolution = engine::GameObject::Create("resolution")->AddComponent<ResolutionManager>();
    ResolutionEntry entry;
    entry.enabled = true;
    entry.aspect = aspect;
    resolution->set_Entries({entry});
    resolution->FitCamera();
  }

  // Adding 0.5 before the cast rounds to the nearest frame count, as the cast alone would cut off:
  // 1.75 seconds are 7 frames, 0.25 is one.
  void Run(float seconds) { player.RunFrames(static_cast<int>(seconds / kFrame + 0.5)); }

  engine::Player player{test_support::FrameStep(kFrame)};
  GameManager* manager = nullptr;
  engine::Camera* camera = nullptr;
  dfPanel* container = nullptr;
  engine::GameObject* prefab = nullptr;
  InteractiveObject* object = nullptr;
};

TEST_F(InteractiveObjectTest, RegistersOnceAndShowsTheFollowingPromptUntilItsTimeRunsOut) {
  EXPECT_EQ(manager->get_InteractiveObjects().size(), 1u);
  // The object is in the manager's list since the fixture's startup, so this second registration
  // must change nothing.
  manager->RegisterInteractive(object);
  EXPECT_EQ(manager->get_InteractiveObjects().size(), 1u);

  // With a single active item the random pick has one possible result.
  const std::vector<ItemData*> items = SetItems({{u"Radio", true}});
  object->SetActivated(true, std::nullopt);
  EXPECT_EQ(object->get_SelectedEntry(), items[0]);
  EXPECT_EQ(object->get_SelectedEntryName(), u"Radio");
  EXPECT_TRUE(object->get_IsShowing());
  dfFollowObject* prompt = object->get_Prompt();
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->gameObject()->activeSelf());
  EXPECT_EQ(prompt->gameObject()->transform()->parent(), container->transform());
  EXPECT_TRUE(prompt->enabled());
  EXPECT_EQ(prompt->attach.get(), object->gameObject());
  EXPECT_EQ(prompt->mainCamera.get(), camera);
  EXPECT_EQ(prompt->GetComponent<dfDataObjectProxy>()->get_Data(), object);
  // These are the prompt's own tweens, in the order the prefab got them: index 0 shows, index 1
  // hides.
  auto tweens = prompt->GetComponents<CountingPlayable>();
  ASSERT_EQ(tweens.size(), 2u);

  // Shown for the display time, then the hide tween plays and 0.25 s later it is gone.
  Run(1.75f);
  EXPECT_TRUE(object->get_IsShowing());
  EXPECT_EQ(tweens[1]->plays, 0);
  // Seven frames made 1.75 seconds; this eighth one reaches the delay of 2.
  Run(0.25f);
  EXPECT_FALSE(object->get_IsShowing());
  EXPECT_TRUE(object->get_WasActivated());
  // The object starts the hide tween itself but leaves the show tween alone.
  EXPECT_EQ(tweens[0]->plays, 0);
  EXPECT_EQ(tweens[1]->plays, 1);
  // The prompt stays active while the hide tween plays, or the tween could not be seen.
  EXPECT_TRUE(prompt->gameObject()->activeSelf());
  Run(0.25f);
  EXPECT_FALSE(prompt->gameObject()->activeSelf());
  EXPECT_FALSE(prompt->GetComponent<dfControl>()->get_IsVisibleSelf());

  // Again: the kept prompt stays hidden, the show routine runs again.
  object->SetActivated(true, std::nullopt);
  EXPECT_EQ(object->get_Prompt(), prompt);
  EXPECT_FALSE(prompt->gameObject()->activeSelf());
  EXPECT_TRUE(object->get_IsShowing());
}

TEST_F(InteractiveObjectTest, PromptAnchoringFollowsTheAspect) {
  const engine::Vector3 prefabOffset{7.0f, 8.0f, 9.0f};
  // Rows that match no known aspect must keep this offset. As earlier rows end with other offsets,
  // finding it unchanged also shows that each prompt is a copy and the prefab is not written to.
  prefab->GetComponent<dfFollowObject>()->offset = prefabOffset;
  const struct {
    const char* name;
    float aspect;
    dfPivotPoint pivot;
    engine::Vector3 offset;
  } rows[] = {
      {"16:9", 1.777f, dfPivotPoint::TopLeft, {0.5f, 0.5f, 0.5f}},
      {"16:10", 1.6f, dfPivotPoint::TopLeft, {0.5f, 1.0f, 1.0f}},
      {"4:3", 1.333f, dfPivotPoint::TopRight, {0.0f, 1.0f, 0.0f}},
      {"5:4", 1.25f, dfPivotPoint::TopRight, {0.0f, 1.0f, 0.0f}},
      {"3:2", 1.5f, dfPivotPoint::MiddleCenter, prefabOffset},
      {"none", 0.0f, dfPivotPoint::MiddleCenter, prefabOffset},
  };
  // The order of the rows matters for the container, which they share: 3:2 comes after a TopRight
  // row, so its MiddleCenter has to be set and cannot be left over.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (auto* old = engine::Object::FindObjectOfType<ResolutionManager>())
      engine::Object::DestroyImmediate(old->gameObject());
    if (row.aspect > 0.0f) SetAspect(row.aspect);
    // An object keeps its first prompt, so each row needs a new one to have its anchoring worked
    // out again.
    auto* fresh = engine::GameObject::Create("fresh")->AddComponent<InteractiveObject>();
    fresh->set_PromptPrefab(prefab);
    // The manager has no prompt items here; a prompt is made even when there is nothing to select.
    fresh->Activate(std::nullopt);
    dfFollowObject* prompt = fresh->get_Prompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(container->get_Pivot(), row.pivot);
    EXPECT_EQ(prompt->anchor, row.pivot);
    EXPECT_EQ(prompt->offset, row.offset);
  }
}

TEST_F(InteractiveObjectTest, PickByNameOrAtRandomAmongActiveUnpromptedItemsAndNoneWhenNoneIsLeft) {
  const std::vector<ItemData*> items = SetItems({{u"Axe", false}, {u"Soup", true}, {u"Map", true}});
  const std::u16string unknown = u"Radio";
  object->SelectEntry(unknown);
  EXPECT_EQ(object->get_SelectedEntry(), nullptr);
  // By name even when inactive.
  const std::u16string axe = u"Axe";
  object->SelectEntry(axe);
  EXPECT_EQ(object->get_SelectedEntry(), items[0]);
  // A pick by name marks the item as prompted as well, which takes it out of later random picks.
  EXPECT_TRUE(manager->IsPrompted(items[0]));
  // A kept selection is not drawn again.
  object->SelectEntry(std::nullopt);
  EXPECT_EQ(object->get_SelectedEntry(), items[0]);

  // With Soup marked by hand and Axe both inactive and prompted, Map is the one candidate left, so
  // the random pick below is certain.
  manager->AddUnique(items[1]);
  auto* second = engine::GameObject::Create("second")->AddComponent<InteractiveObject>();
  second->SelectEntry(std::nullopt);
  EXPECT_EQ(second->get_SelectedEntry(), items[2]);
  // Every active item prompted already: no selection, and no endless draw.
  auto* third = engine::GameObject::Create("third")->AddComponent<InteractiveObject>();
  third->SelectEntry(std::nullopt);
  EXPECT_EQ(third->get_SelectedEntry(), nullptr);
  // An empty list must give no selection either, just like a list with no candidates left.
  SetItems({});
  third->SelectEntry(std::nullopt);
  EXPECT_EQ(third->get_SelectedEntry(), nullptr);
}

TEST_F(InteractiveObjectTest, TheEffectPlayerHidesAShowingPromptAtOnceAndOnlyMarksAnIdleOne) {
  auto* speaker = engine::GameObject::Create("speaker");
  auto* effects = speaker->AddComponent<EffectPlayer>();
  auto* shown = speaker->AddComponent<InteractiveObject>();
  shown->set_PromptPrefab(prefab);
  // Five seconds are far more than this test runs, so the prompt can only go because of the effect
  // player.
  shown->set_Delay(5.0f);
  auto* idle = engine::GameObject::Create("idle");
  auto* idleEffects = idle->AddComponent<EffectPlayer>();
  auto* idleObject = idle->AddComponent<InteractiveObject>();
  player.Step();
  SetItems({{u"Radio", true}});
  shown->Activate(std::nullopt);
  ASSERT_TRUE(shown->get_IsShowing());
  // The show ends within this call, before any frame; the prompt itself is switched off a quarter
  // second later, as after a normal end.
  effects->Play();
  EXPECT_FALSE(shown->get_IsShowing());
  EXPECT_TRUE(shown->get_WasActivated());
  Run(0.25f);
  EXPECT_FALSE(shown->get_Prompt()->gameObject()->activeSelf());

  // Without a show to end, playing the effect just marks the object as activated.
  idleEffects->Play();
  EXPECT_TRUE(idleObject->get_WasActivated());
  EXPECT_FALSE(idleObject->get_IsShowing());
}

TEST_F(InteractiveObjectTest, WithoutAContainerTheShowStillRuns) {
  engine::Object::DestroyImmediate(container->gameObject());
  // Even with no delay the object still counts as showing right after the call, and the show ends
  // on the next frame.
  object->set_Delay(0.0f);
  object->Activate(std::nullopt);
  EXPECT_EQ(object->get_Prompt(), nullptr);
  EXPECT_TRUE(object->get_IsShowing());
  Run(0.25f);
  EXPECT_FALSE(object->get_IsShowing());
  EXPECT_TRUE(object->get_WasActivated());
}

}  // namespace

// Small scene behaviours: spawn spots with a random turn, the prefab spawner, props filed
// with their survivor, render queues, and focus passed on when a control shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/transform.h"
#include "framework/framework_names.h"
#include "simulation/session_manager.h"
#include "engine/text/utf16.h"
#include "tests/support/vector_near.h"
#include "tests/ui/support/ui_test_scene.h"
#include "world/scene/character_prop_registrar.h"
#include "world/scene/focus_on_show.h"
#include "world/scene/prefab_spawner.h"
#include "world/scene/random_placement.h"
#include "world/scene/set_render_queue.h"

namespace {

// Only y has a range, so each turn adds between 0 and 90 to the spot's own 20 and must land
// between 20 and 110, while x stays 10 and z stays 0.
TEST(RandomPlacement, PlacesWithItsOwnRotationTurnedWithinTheRangePerAxis) {
  engine::Player player;
  engine::GameObject* prefab = engine::GameObject::Create("crate");
  engine::GameObject* spot = engine::GameObject::Create("spot");
  spot->transform()->set_position({3, 0, -2});
  spot->transform()->set_eulerAngles({10, 20, 0});
  auto* placement = spot->AddComponent<RandomPlacement>();
  placement->set_Target(prefab);
  placement->set_RotationRange({0, 90, 0});
  // A fixed seed makes the same 40 turns come up in each run, so the spread checked below does not
  // vary from run to run.
  engine::Random::InitState(7);
  // The two start at opposite extremes, so the first angle drawn replaces both.
  float smallest = 360.0f, largest = 0.0f;
  for (int i = 0; i < 40; ++i) {
    engine::GameObject* placed = placement->Spawn(nullptr);
    ASSERT_NE(placed, nullptr);
    test::ExpectNear(placed->transform()->position(), {3, 0, -2});
    const engine::Vector3 angles = placed->transform()->eulerAngles();
    EXPECT_NEAR(angles.x, 10.0f, 1e-2f) << "x is kept";
    EXPECT_NEAR(angles.z, 0.0f, 1e-2f) << "z is kept";
    EXPECT_GE(angles.y, 20.0f - 1e-2f);
    EXPECT_LE(angles.y, 110.0f + 1e-2f);
    smallest = std::min(smallest, angles.y);
    largest = std::max(largest, angles.y);
  }
  EXPECT_GT(largest - smallest, 45.0f) << "the turn is drawn, not fixed";

  // The crate is still stored as the target here, so the clone's name shows which of the two was
  // used.
  engine::GameObject* other = engine::GameObject::Create("lamp");
  EXPECT_EQ(placement->Spawn(other)->name(), "lamp(Clone)") << "a candidate goes before the stored prefab";
}

TEST(RandomPlacement, PlacesNothingWhenDisabledOrWithNothingToPlace) {
  engine::Player player;
  engine::GameObject* prefab = engine::GameObject::Create("crate");
  struct Row {
    const char* what;
    bool stored;
    bool disabled;
    bool candidate;
    bool placed;
  };
  // Being disabled wins over both sources; otherwise either a stored prefab or a candidate is
  // enough.
  const Row rows[] = {
      {"nothing stored, no candidate", false, false, false, false},
      {"stored prefab", true, false, false, true},
      {"disabled with a prefab", true, true, false, false},
      {"disabled with a candidate", false, true, true, false},
      {"candidate only", false, false, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new spot for each row keeps a stored prefab or the disabled flag from carrying over to the
    // next.
    auto* placement = engine::GameObject::Create("spot")->AddComponent<RandomPlacement>();
    if (row.stored) placement->set_Target(prefab);
    placement->set_Disabled(row.disabled);
    EXPECT_EQ(placement->Place(row.candidate ? prefab : nullptr), row.placed);
  }
  auto* placement = engine::GameObject::Create("spot")->AddComponent<RandomPlacement>();
  // The Ref reads null once its object is destroyed, so it can be checked after the step where a
  // raw pointer would dangle. Asking twice for the destruction must do no harm.
  const engine::Ref<engine::GameObject> spot(placement->gameObject());
  placement->DestroySelf();
  placement->DestroySelf();
  player.Step();
  EXPECT_EQ(spot.get(), nullptr);
}

// No spawn point is set at first, so the owner's position counts: (1, 2, 3) plus (0, 1, 0) gives
// (1, 3, 3).
TEST(PrefabSpawner, SpawnsAtItsSpawnPointPlusTheOffsetWithThePointsRotation) {
  engine::Player player;
  engine::GameObject* prefab = engine::GameObject::Create("debris");
  prefab->SetActive(false);
  engine::GameObject* owner = engine::GameObject::Create("spawner");
  owner->transform()->set_position({1, 2, 3});
  auto* spawner = owner->AddComponent<PrefabSpawner>();
  spawner->set_Prefab(prefab);
  spawner->set_Offset({0, 1, 0});
  engine::GameObject* clone = spawner->Spawn();
  ASSERT_NE(clone, nullptr);
  test::ExpectNear(clone->transform()->position(), {1, 3, 3});
  EXPECT_TRUE(clone->activeSelf()) << "the template is inactive, its clone is not";
  EXPECT_EQ(spawner->get_SpawnPoint(), owner->transform()) << "its own transform once read";

  engine::GameObject* point = engine::GameObject::Create("point");
  point->transform()->set_position({-4, 0, 0});
  point->transform()->set_eulerAngles({0, 90, 0});
  spawner->set_SpawnPoint(point->transform());
  clone = spawner->Spawn();
  // A turn about y leaves the offset (0, 1, 0) as it is, so the clone belongs at (-4, 1, 0)
  // whether or not the offset turns with the point.
  test::ExpectNear(clone->transform()->position(), {-4, 1, 0});
  EXPECT_NEAR(clone->transform()->eulerAngles().y, 90.0f, 1e-2f);

  spawner->set_Prefab(nullptr);
  EXPECT_EQ(spawner->Spawn(), nullptr);
}

// Fixed days take the place of the real date, so the weights expected below hold on whatever day
// the test runs.
int Thursday() { return 4; }
int Wednesday() { return 3; }

TEST(CharacterPropRegistrar, FilesThePropWithTheSurvivorNamedLikeItsParent) {
  struct Row {
    const char* prop;
    CharacterPropRegistrar::DayOfWeekSource day;
    float weight;
  };
  // The weight drops to 0.1 only when both the prop's name and the day match. The right name on a
  // Wednesday, or another prop on a Thursday, keeps 1.0.
  const Row rows[] = {
      {CharacterPropRegistrar::kThursdayPropName, &Thursday, 0.1f},
      {CharacterPropRegistrar::kThursdayPropName, &Wednesday, 1.0f},
      {"Scarf", &Thursday, 1.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.prop);
    engine::Player player;
    // The source is set on the class, not on one registrar, and has to be in place before the step
    // in which the prop is filed.
    CharacterPropRegistrar::set_DayOfWeekSource(row.day);
    engine::GameObject* managers = engine::GameObject::Create("managers");
    managers->set_tag(std::string(framework_names::kManagersTag));
    auto* session = managers->AddComponent<SessionManager>();
    ASSERT_TRUE(session->get_Registry().AddCharacter(u"Ted", true, false));
    engine::GameObject* ted = engine::GameObject::Create("Ted");
    engine::GameObject* prop = engine::GameObject::Create(row.prop, ted->transform());
    auto* registrar = prop->AddComponent<CharacterPropRegistrar>();
    registrar->get_Record()->set_Kind(CharacterPropRecord::kMainLook);
    // Taken before the step, because the registrar removes itself during it. The copy keeps the
    // record alive and lets the test check that this very record was filed, not a copy of it.
    const std::shared_ptr<CharacterPropRecord> record = registrar->get_Record();
    player.Step();
    const auto& filed = session->get_Registry().FindByName(u"Ted", false)->get_Props(CharacterPropRecord::kMainLook);
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_EQ(filed.front(), record);
    EXPECT_EQ(record->get_Target(), prop);
    EXPECT_EQ(record->get_Name(), engine::ToUtf16(row.prop));
    EXPECT_FLOAT_EQ(record->get_Weight(), row.weight);
    EXPECT_EQ(prop->GetComponent<CharacterPropRegistrar>(), nullptr) << "it removes itself";
    EXPECT_NE(engine::GameObject::Find(row.prop), nullptr) << "the prop stays";
  }
}

// The first lookup makes the class remember session one. Once that is destroyed, the next lookup
// has to find session two instead of returning the old pointer.
TEST(CharacterPropRegistrar, TheSharedSessionIsForgottenWhenTheSessionIsReleased) {
  engine::Player player;
  engine::GameObject* first = engine::GameObject::Create("session one");
  auto* one = first->AddComponent<SessionManager>();
  EXPECT_EQ(CharacterPropRegistrar::get_Session(), one);
  engine::Object::DestroyImmediate(first);
  auto* two = engine::GameObject::Create("session two")->AddComponent<SessionManager>();
  EXPECT_EQ(CharacterPropRegistrar::get_Session(), two);

  // A prop whose parent names nobody is filed nowhere, and still goes.
  engine::GameObject* stranger = engine::GameObject::Create("Stranger");
  // No character called Stranger is registered, so the lookup by the parent's name finds no one;
  // the component must still remove itself.
  engine::GameObject* prop = engine::GameObject::Create("Hat", stranger->transform());
  prop->AddComponent<CharacterPropRegistrar>();
  player.Step();
  EXPECT_EQ(prop->GetComponent<CharacterPropRegistrar>(), nullptr);
}

TEST(SetRenderQueue, SetsTheQueuesOfTheRenderersOwnMaterialsAsFarAsBothListsGo) {
  engine::Player player;
  engine::Material shared;
  shared.set_renderQueue(2000);
  struct Row {
    std::vector<int> queues;
    int materials;
    std::vector<int> expected;
  };
  // The shorter list decides. With one queue for two materials the second keeps 2000; with three
  // queues for two materials the 3300 goes unused.
  const Row rows[] = {
      {{3000}, 2, {3000, 2000}},
      {{3100, 3200, 3300}, 2, {3100, 3200}},
      {{}, 1, {2000}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.queues.size());
    engine::GameObject* object = engine::GameObject::Create("glass");
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    // All slots point at the same material, so a queue written straight to it would show in the
    // other slots and in the check of the shared one at the end.
    std::vector<engine::Material*> slots(static_cast<std::size_t>(row.materials), &shared);
    renderer->set_sharedMaterials(slots);
    object->AddComponent<SetRenderQueue>()->set_Queues(row.queues);
    player.Step();
    const std::vector<engine::Material*> own = renderer->sharedMaterials();
    for (std::size_t i = 0; i < own.size(); ++i) {
      EXPECT_EQ(own[i]->renderQueue(), row.expected[i]) << "material " << i;
      // This holds for the row without queues too: the renderer gets its own instance even when no
      // queue is changed.
      EXPECT_NE(own[i], &shared) << "an instance of the renderer's own";
    }
    EXPECT_EQ(shared.renderQueue(), 2000) << "the shared material is left alone";
  }
}

TEST(FocusOnShow, FocusesTheTargetAtTheEndOfTheFrameInWhichItsOwnControlShows) {
  uitest::UiScene scene;
  auto* own = scene.Add(10, 10, 50, 20, nullptr, "panel");
  auto* target = scene.Add(10, 40, 50, 20, nullptr, "field");
  target->set_CanFocus(true);
  // Both controls start hidden, so that each later call is a real change from hidden to shown and
  // the two can be told apart as triggers.
  own->set_IsVisible(false);
  target->set_IsVisible(false);
  auto* focus = own->gameObject()->AddComponent<FocusOnShow>();
  focus->set_Target(target);
  scene.Frame();
  EXPECT_FALSE(target->get_HasFocus()) << "a hidden target is not focused at start";

  // The target is shown a frame ahead of the panel, so it can already take the focus when the
  // panel appears.
  target->set_IsVisible(true);
  scene.Frame();
  EXPECT_FALSE(target->get_HasFocus()) << "the target's own showing does not count";

  own->set_IsVisible(true);
  // Showing the panel only prepares the change of focus; the target receives it in the frame that
  // follows this call.
  EXPECT_FALSE(target->get_HasFocus()) << "not yet within the frame";
  scene.Frame();
  EXPECT_TRUE(target->get_HasFocus());
}

}  // namespace

// The delivered-item registry and the drop-off marker.
#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/tween/tween.h"
#include "framework/scene_utils.h"
#include "tests/world/character/collection_fixture.h"

namespace {

// Tests the delivered-item registry and the drop-off marker on a shared level fixture that already
// holds the registry, manager, carrier, links and controller. The registry tests push item
// pointers in through AddRange or AddByName and read them back with ToArray, Contains and
// get_Count. The marker tests hand a marker its prefab, placeholder, swing target and found
// object, then step the player once so that the marker has started with them. After that they
// drive tint, pulse and slide, and judge the result by the instance's shared material, the tween
// counts and the transforms.
class Registry : public CollectionLevel {};

TEST_F(Registry, TrimToKeepsTheFirstEntries) {
  struct Row {
    int entries;
    int trimTo;
    int left;
  };
  // The rows cover a limit below the size, one above it (which changes nothing), zero (which
  // empties the registry) and one equal to it.
  const Row rows[] = {{9, 4, 4}, {3, 4, 3}, {9, 0, 0}, {4, 4, 4}};
  ItemData* a = MakeItem(u"a", {10, 0, 0});
  ItemData* b = MakeItem(u"b", {11, 0, 0});
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.entries << " trimmed to " << row.trimTo);
    // The rows share one registry, so it is emptied first; otherwise the four entries left by the
    // first row would stand in front of the next row's three.
    registry->TrimTo(0);
    std::vector<ItemData*> added;
    // Nine entries read a b b a b b a b b. The first four are a b b a and the last four b a b b,
    // so trimming the wrong end would show.
    for (int i = 0; i < row.entries; ++i) added.push_back(i % 3 == 0 ? a : b);
    registry->AddRange(added);
    registry->TrimTo(row.trimTo);
    const std::vector<ItemData*> expected(added.begin(), added.begin() + row.left);
    EXPECT_EQ(registry->ToArray(), expected);
  }
}

TEST_F(Registry, ContainsFindsAnItemDeliveredTwiceThatCountsTwice) {
  ItemData* radio = MakeItem(u"radio", {10, 0, 0});
  EXPECT_FALSE(registry->Contains(u"radio")) << "empty";
  registry->AddRange({radio, radio});
  EXPECT_TRUE(registry->Contains(u"radio"));
  EXPECT_FALSE(registry->Contains(u"Radio")) << "exact, case-sensitive";
  EXPECT_EQ(registry->get_Count(), 2);
}

TEST_F(Registry, AddByNameFindsOnlyItemsOfActiveObjects) {
  ItemData* axe = MakeItem(u"axe", {10, 0, 0});
  ItemData* hidden = MakeItem(u"map", {11, 0, 0});
  // The item still exists but its object is inactive, which sets this case apart from the unknown
  // name added after it.
  hidden->gameObject()->SetActive(false);
  registry->AddByName(u"map");
  registry->AddByName(u"nothing");
  EXPECT_EQ(registry->get_Count(), 0);
  registry->AddByName(u"axe");
  EXPECT_EQ(registry->ToArray(), (std::vector<ItemData*>{axe}));
}

TEST_F(Registry, SceneLookupsFindTheCollectionObjects) {
  TintedMarker* marker = MakeMarker({0, 0, 10});
  EXPECT_EQ(SceneUtils::FindCarrier(), carrier);
  EXPECT_EQ(SceneUtils::FindDeliveredItemRegistry(), registry);
  EXPECT_EQ(SceneUtils::FindSceneLinks(), links);
  EXPECT_EQ(SceneUtils::FindTaggedController(), marker);
  EXPECT_EQ(SceneUtils::FindSequenceManager(), controller);
  EXPECT_EQ(manager->get_TaggedController(), marker);
  EXPECT_EQ(manager->get_NameRegistry(), registry);
  ASSERT_EQ(manager->get_SceneLinks(), links);
  EXPECT_EQ(links->get_SecondLink(), carrier);
  links->RaiseTriggered();
  engine::Object::DestroyImmediate(links);
  EXPECT_EQ(manager->get_SceneLinks(), nullptr) << "the triggered event made the manager forget them";
  // Destroying the marker component leaves its game object in the scene, so the tag is taken off
  // as well and no tagged object is left to find.
  marker->gameObject()->set_tag("Untagged");
  engine::Object::DestroyImmediate(marker);
  EXPECT_EQ(manager->get_TaggedController(), nullptr);
}

class Marker : public CollectionLevel {
 protected:
  void SetUp() override {
    CollectionLevel::SetUp();
    marker = MakeMarker({0, 0, 6});
    prefab = engine::GameObject::Create("marker prefab");
    prefab->AddComponent<engine::MeshFilter>()->set_sharedMesh(mesh.get());
    prefabMaterial = std::make_unique<engine::Material>();
    prefab->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(prefabMaterial.get());
    prefab->SetActive(false);
    placeholder = engine::GameObject::Create("placeholder");
    // The placeholder stands away from the marker at (0, 0, 6), so the instance's position tells
    // which of the two it took.
    placeholder->transform()->set_position({1, 2, 3});
    marker->set_Placeholder(placeholder);
    marker->set_MarkerPrefab(prefab);
    swing = engine::GameObject::Create("door");
    // The door starts turned, so restoring its rotation can be told apart from resetting it to
    // zero.
    swing->transform()->set_eulerAngles({10, 20, 0});
    marker->set_SwingTarget(swing->transform());
    glow = engine::GameObject::Create(world_names::kMarkerFoundObjectName);
    player.Step();
  }
  TintedMarker* marker = nullptr;
  engine::GameObject* prefab = nullptr;
  // The fixture owns this material; the prefab's renderer is given only the raw pointer.
  std::unique_ptr<engine::Material> prefabMaterial;
  engine::GameObject* placeholder = nullptr;
  engine::GameObject* swing = nullptr;
  engine::GameObject* glow = nullptr;
};

TEST_F(Marker, TheInstanceTakesThePlaceholdersPlace) {
  ASSERT_NE(marker->get_MarkerInstance(), nullptr);
  EXPECT_EQ(marker->get_MarkerInstance()->position(), engine::Vector3(1, 2, 3));
  // The extra frame gives a deferred removal time to finish before the lookup by name.
  player.Step();
  EXPECT_EQ(engine::GameObject::Find("placeholder"), nullptr);
}

TEST_F(Marker, ColoursAreOnTheUnitScale) {
  EXPECT_EQ(marker->get_IdleColour(), engine::Color(1, 1, 1, 0));
  EXPECT_FLOAT_EQ(marker->get_ActiveColour().a, 100.0f / 255.0f);
  marker->SetTint(true);
  auto* renderer = marker->get_MarkerInstance()->gameObject()->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->sharedMaterial()->color, marker->get_ActiveColour());
}

TEST_F(Marker, ThePulseCyclesTheColourUntilTheIdleTintStopsIt) {
  marker->FindAndHide();
  EXPECT_FALSE(glow->activeSelf());
  marker->StartPulse();
  EXPECT_TRUE(glow->activeSelf());
  auto* renderer = marker->get_MarkerInstance()->gameObject()->GetComponent<engine::MeshRenderer>();
  // The peak is recorded because the upper bound alone would also hold for a pulse that did not
  // run. It has to come within 0.02 of the active alpha, 100 / 255 or about 0.39.
  float highest = 0.0f;
  for (int i = 0; i < Frames(4.0f); ++i) {
    player.Step();
    const float a = renderer->sharedMaterial()->color.a;
    EXPECT_LE(a, marker->get_ActiveColour().a + 1e-5f) << "never past the active colour";
    highest = std::max(highest, a);
  }
  EXPECT_NEAR(highest, marker->get_ActiveColour().a, 0.02f);
  marker->SetTint(false);
  EXPECT_EQ(renderer->sharedMaterial()->color, marker->get_IdleColour());
  // The colour tween belongs to the marker's object and the size tween to the found object, so the
  // idle tint can end one and leave the other running.
  EXPECT_EQ(engine::Tween::Count(marker->gameObject()), 0);
  EXPECT_GT(engine::Tween::Count(glow), 0) << "the size pulse goes on";
  player.Step();
  EXPECT_EQ(renderer->sharedMaterial()->color, marker->get_IdleColour());
}

TEST_F(Marker, OpeningThenClosingTheSwingRestoresTheRotation) {
  const engine::Quaternion before = swing->transform()->rotation();
  marker->Slide(true, 3.0f);
  // Two frames beyond the duration let the slide reach its end before the angle is measured.
  Run(Frames(3.0f) + 2);
  EXPECT_NEAR(engine::Quaternion::Angle(before, swing->transform()->rotation()), 99.0f, 0.1f);
  marker->Slide(false, 2.0f);
  Run(Frames(2.0f) + 2);
  EXPECT_NEAR(engine::Quaternion::Angle(before, swing->transform()->rotation()), 0.0f, 0.05f);
}

TEST_F(Marker, TheFoundObjectFacesAlongTheLineOfSight) {
  marker->FindAndHide();
  marker->SetFoundActive(true);
  glow->transform()->set_position({0, 0, 0});
  player.Step();
  // The direction runs from the camera to the object, so a dot product of 1 means the object faces
  // away from the camera; facing it would give -1.
  const engine::Vector3 sight = (glow->transform()->position() - engine::Camera::main()->transform()->position()).normalized();
  const engine::Vector3 forward = glow->transform()->forward();
  EXPECT_NEAR(engine::Vector3::Dot(sight, forward), 1.0f, 1e-4f);
}

}  // namespace

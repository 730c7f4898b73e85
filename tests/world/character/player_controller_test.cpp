// The character's targeting, pick-up and delivery, and the end-of-phase placements.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/projector.h"
#include "framework/game_event_hub.h"
#include "framework/profile_store.h"
#include "tests/world/character/collection_fixture.h"

namespace {

// Plays the collection loop on a simulated player: items come into range, one becomes the target,
// is picked up into the carrier and is delivered to the registry in the marker's zone. A second
// group checks where the character is put at the end of a phase. AtAngle places items on a circle
// in the ground plane, with 0 degrees along +z and 90 along +x. Targeting tests call Track after
// placing things, because the checks rely on components having started and triggers having been
// touched. Animation events are called by hand, in the order OnGrab, OnPickUpFinished,
// OnDeliveryFinished.
engine::Vector3 AtAngle(float degrees, float distance) {
  const float r = degrees * engine::Mathf::Deg2Rad;
  return {std::sin(r) * distance, 0.0f, std::cos(r) * distance};
}

class Targeting : public CollectionLevel {
 protected:
  void SetUp() override {
    CollectionLevel::SetUp();
    // Four slots are enough for the two-slot radio below; tests that want a refusal or a bad fit
    // lower the capacity themselves.
    carrier->set_Capacity(4);
    controller->SetActionFlags(true, true, true);
  }
  // Starts everything, touches the triggers where the character stands and lets the
  // tracking find what is in range.
  void Track() {
    player.Step();
    Settle();
    Run(6);
  }
};

TEST_F(Targeting, ItemsAreTargetsOnlyStrictlyWithinTheFacingAngle) {
  struct Row {
    float degrees;
    bool target;
  };
  // 44.9 and 45.0 close in on the limit from both sides and show that the limit itself is
  // excluded; -44.9 shows that the side does not matter.
  const Row rows[] = {{0.0f, true}, {44.9f, true}, {45.0f, false}, {-44.9f, true}, {90.0f, false}, {180.0f, false}};
  player.Step();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.degrees);
    ItemData* item = MakeItem(u"lamp", AtAngle(row.degrees, 2.0f));
    Track();
    // The item must be in range even when it is behind the character, so a row that expects no
    // target can fail only on the angle.
    ASSERT_EQ(controller->get_ItemsInRange().size(), 1u);
    EXPECT_EQ(controller->FindBestTarget() == item, row.target);
    engine::Object::DestroyImmediate(item->gameObject());
    Settle();
  }
}

TEST_F(Targeting, DistanceIsMeasuredInTheGroundPlane) {
  struct Row {
    const char* name;
    engine::Vector3 at;
    bool staysInRange;
  };
  // Each item's trigger reaches the character, so only the tracking's distance rule
  // decides.
  const Row rows[] = {
      {"exactly at the limit", {0, 0, 5.0f}, true},
      {"just beyond", {0, 0, 5.01f}, false},
      {"three above, same x and z", {0, 3, 0.0f}, true},
      {"six away along z", {0, 0, 6.0f}, false},
  };
  player.Step();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ItemData* item = MakeItem(u"tin", row.at, 1, 7.0f);
    Track();
    const auto inRange = controller->get_ItemsInRange();
    EXPECT_EQ(std::find(inRange.begin(), inRange.end(), item) != inRange.end(), row.staysInRange);
    engine::Object::DestroyImmediate(item->gameObject());
    Settle();
  }
  // The differences are 3 in x and 4 in z, which gives 5; the 57 units of height are left out.
  EXPECT_FLOAT_EQ(PlayerController::PlanarDistance({1, 50, 2}, {4, -7, 6}), 5.0f);
}

TEST_F(Targeting, TheNearestVisibleItemWinsAndTiesKeepTheFirstMet) {
  player.Step();
  // Both items are the square root of 10, about 3.16, away and some 18 degrees to either side, so
  // distance and angle cannot separate them and the order of meeting decides.
  ItemData* first = MakeItem(u"first", {-1, 0, 3});
  ItemData* second = MakeItem(u"second", {1, 0, 3});
  Track();
  EXPECT_EQ(controller->FindBestTarget(), first);
  EXPECT_EQ(controller->get_CurrentTarget(), first);

  ItemData* nearer = MakeItem(u"nearer", {0, 0, 2});
  Track();
  EXPECT_EQ(controller->FindBestTarget(), nearer);
  // The wall is 0.4 wide and crosses the straight line to the nearer item. The line to the first
  // item passes z = 1 at x = -0.33, outside the wall's edge at -0.2, so that item stays visible.
  MakeWall({0, 1, 1}, {0.4f, 2, 0.2f});
  EXPECT_EQ(controller->FindBestTarget(), first) << "a wall between drops the nearer one";
  (void)second;
}

TEST_F(Targeting, TheTargetGlowsInTheFitsColourAndGoesBackToIdle) {
  ItemData* item = MakeItem(u"axe", {0, 0, 2});
  Highlighter* glow = item->gameObject()->GetComponent<Highlighter>();
  Track();
  EXPECT_EQ(glow->get_ConstantColor(), controller->GetTargetFitsColour());
  controller->set_TargetColours({0, 1, 0, 1}, {1, 0, 0, 1});
  // With no capacity the one-slot axe cannot fit, so asking for the target highlight again picks
  // the second of the two colours.
  carrier->set_Capacity(0);
  item->SetTargetHighlight(true);
  EXPECT_EQ(glow->get_ConstantColor(), engine::Color(1, 0, 0, 1)) << "too big";
  // The item is still 2 units away and so within the distance limit; only the facing rule drops
  // it.
  item->gameObject()->transform()->set_position({0, 0, -2});
  Run(4);
  EXPECT_EQ(glow->get_ConstantColor(), controller->GetIdleColour()) << "behind: no longer the target";
  EXPECT_TRUE(glow->get_Constant());
}

TEST_F(Targeting, APickUpTakesTheTargetAndTheAnimationEventsFinishIt) {
  manager->set_WantedItems({});
  ItemData* item = MakeItem(u"radio", {0, 0, 2}, 2);
  // This is a different object with the same id, too far away to be picked up. Crossing it off
  // therefore shows that matching goes by id, and the manager reports this wanted entry rather
  // than the item in hand.
  ItemData* wanted = MakeItem(u"radio", {30, 0, 0});
  manager->set_WantedItems({wanted});
  Track();
  // The signal carries the pick-up through before it returns, so the checks that follow need no
  // further frame.
  GameEventHub::RaiseSignalEvent();
  EXPECT_EQ(controller->get_HeldItem(), item);
  EXPECT_FALSE(controller->get_PickUpEnabled());
  EXPECT_TRUE(animator->GetBool(world_names::kPickUpFlag));
  EXPECT_EQ(carrier->get_SlotTotal(), 2);
  EXPECT_TRUE(manager->get_WantedItems().empty()) << "crossed off by id";
  EXPECT_EQ(manager->get_LastItemFound(), wanted);
  EXPECT_TRUE(controller->get_ItemsInRange().empty());

  // The grab event hides the item while it is still held; the finishing event then empties the
  // hand and allows the next pick-up.
  controller->OnGrab();
  EXPECT_FALSE(item->gameObject()->activeSelf());
  controller->OnPickUpFinished();
  EXPECT_EQ(controller->get_HeldItem(), nullptr);
  EXPECT_TRUE(controller->get_PickUpEnabled());
  EXPECT_FALSE(animator->GetBool(world_names::kPickUpFlag));
}

TEST_F(Targeting, ARefusedItemGivesFeedbackAtMostOncePerInterval) {
  carrier->set_Capacity(1);
  ItemData* big = MakeItem(u"tent", {0, 0, 2}, 3);
  int refusals = 0;
  carrier->get_Refused().AddListener([&] { ++refusals; });
  Track();
  controller->CheckInteraction();
  // No frame runs between the two calls, so the second falls inside the interval and raises no
  // event. One second and a frame later the same refusal is reported again.
  controller->CheckInteraction();
  EXPECT_EQ(refusals, 1);
  Run(Frames(1.0f) + 1);
  controller->CheckInteraction();
  EXPECT_EQ(refusals, 2);
  EXPECT_EQ(controller->get_HeldItem(), nullptr);
  EXPECT_EQ(carrier->get_SlotTotal(), 0);
  (void)big;
}

TEST_F(Targeting, StandingInTheZoneFacingTheMarkerDeliversOnceTheCooldownHasPassed) {
  MakeMarker({0, 0, 1.5f});
  ItemData* item = MakeItem(u"map", {0, 0, 2.5f});
  int entered = 0;
  manager->get_DropZoneEntered().AddListener([&] { ++entered; });
  // The pick-up in the zone needs no action input: the zone's loop tries each frame.
  Track();
  EXPECT_TRUE(controller->get_IsInDropZone());
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(controller->get_HeldItem(), item);
  const int pickedAt = engine::Time::frameCount();
  controller->OnGrab();
  controller->OnPickUpFinished();
  // Nothing may be delivered up to four frames short of a second, and the six frames after that
  // cross the mark. The delivery must therefore fall between three frames before one second and
  // two frames after it, counted from here.
  Run(Frames(1.0f) - 4);
  EXPECT_EQ(registry->get_Count(), 0) << "the cooldown has not passed";
  Run(6);
  EXPECT_EQ(registry->ToArray(), (std::vector<ItemData*>{item}));
  EXPECT_NEAR(engine::Time::frameCount() - pickedAt, Frames(1.0f), 3);
  EXPECT_TRUE(animator->GetBool(world_names::kDeliveryFlag));
  EXPECT_TRUE(carrier->IsEmpty());

  controller->OnDeliveryFinished();
  EXPECT_FALSE(animator->GetBool(world_names::kDeliveryFlag));
  // Moving the collider ten units back is enough to leave the zone, and the exit is seen without
  // another frame.
  controllerCollider->Move({0, 0, -10});
  EXPECT_FALSE(controller->get_IsInDropZone());
}

TEST_F(Targeting, ADeliveryNeedsTheMarkerInFront) {
  TintedMarker* marker = MakeMarker({0, 0, -1.0f});
  ItemData* item = MakeItem(u"map", {0, 0, 2.5f});
  controller->SetActionFlags(false, true, false);
  Track();
  ASSERT_TRUE(controller->get_IsInDropZone());
  // The item goes straight into the carrier, so the outcome does not depend on a pick-up.
  ASSERT_TRUE(carrier->TryAdd(item));
  // This is longer than the one-second cooldown, so the marker's direction is what still holds the
  // delivery back.
  Run(Frames(1.5f));
  EXPECT_EQ(registry->get_Count(), 0) << "the marker is behind";
  character->transform()->set_eulerAngles({0, 180, 0});
  // The motor keeps a target yaw and a current yaw of its own. Both are set to match the
  // transform, which leaves it no turn to make.
  motor->set_TargetYaw(180);
  motor->set_CurrentYaw(180);
  Run(3);
  EXPECT_EQ(registry->get_Count(), 1);
  (void)marker;
}

// Adds a kinematic body, a shadow projector and a profile store to the level. The step at the end
// of SetUp starts them before a test calls OpenContainer or UpdateTarget.
class EndPlacement : public CollectionLevel {
 protected:
  void SetUp() override {
    CollectionLevel::SetUp();
    character->AddComponent<engine::Rigidbody>()->set_isKinematic(true);
    projectorObject = engine::GameObject::Create("blob shadow");
    projector = projectorObject->AddComponent<engine::Projector>();
    projector->set_fieldOfView(40);
    controller->set_ShadowProjector(projector);
    profile = engine::GameObject::Create("profile")->AddComponent<ProfileStore>();
    player.Step();
  }
  // Makes a spot whose tag is what the controller looks for; its position and yaw are what the
  // character is expected to take over.
  engine::GameObject* Spot(const char* tag, engine::Vector3 at, float yaw) {
    engine::GameObject* spot = engine::GameObject::Create(tag);
    spot->set_tag(tag);
    spot->transform()->set_position(at);
    spot->transform()->set_eulerAngles({0, yaw, 0});
    return spot;
  }
  engine::GameObject* projectorObject = nullptr;
  engine::Projector* projector = nullptr;
  ProfileStore* profile = nullptr;
};

TEST_F(EndPlacement, TheShelterSpotPlacesTheCharacterByVariant) {
  struct Row {
    int variant;
    float forward;
  };
  for (const Row& row : {Row{1, 0.0f}, Row{2, 0.2f}}) {
    SCOPED_TRACE(row.variant);
    profile->set_Variant(row.variant);
    engine::GameObject* spot = Spot(world_names::kShelterEntryTag, {3, 0, 4}, 90);
    controller->OpenContainer();
    const engine::Vector3 at = character->transform()->position();
    // At a yaw of 90 the spot's forward is +x, so the second variant's 0.2 shows up in x as 3.2
    // while z stays 4.
    EXPECT_NEAR(at.x, 3.0f + row.forward, 1e-4f);
    EXPECT_NEAR(at.z, 4.0f, 1e-4f);
    EXPECT_NEAR(character->transform()->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_TRUE(animator->GetBool(world_names::kShelterEntryFlag));
    // The spot is removed so that the next row's lookup by tag can find only its own.
    engine::Object::DestroyImmediate(spot);
  }
  Run(1);
  EXPECT_EQ(character->GetComponent<engine::Rigidbody>(), nullptr) << "physics no longer moves it";
}

TEST_F(EndPlacement, TheProjectorShrinksToNothingWithinHalfASecondAndGoesOffTheNextFrame) {
  Spot(world_names::kShelterEntryTag, {0, 0, 0}, 0);
  controller->OpenContainer();
  int zeroAt = -1;
  for (int frame = 1; frame <= Frames(0.6f) && projectorObject->activeSelf(); ++frame) {
    player.Step();
    // The comparison is exact: the easing has to land on zero, not just come close to it. Only the
    // first such frame is kept.
    if (zeroAt < 0 && projector->fieldOfView() == 0.0f) zeroAt = frame;
  }
  ASSERT_GT(zeroAt, 0);
  EXPECT_LE(zeroAt, Frames(0.5f) + 1);
  EXPECT_GE(zeroAt, Frames(0.5f) - 2) << "0.3 s wait, then 0.2 s of easing";
  EXPECT_FALSE(projectorObject->activeSelf());
}

TEST(EndPlacementWithoutSpots, AMissingSpotEndsTheAnimationAtOnce) {
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    engine::Player player;
    // The controller stands alone, with none of the fixture's objects around it. The flag must be
    // set by the call itself, since no frame is run before it is checked.
    auto* lone = engine::GameObject::Create("lone")->AddComponent<PlayerController>();
    if (which == 0) {
      lone->OpenContainer();
    } else {
      lone->UpdateTarget();
    }
    EXPECT_TRUE(lone->get_Flag61()) << "the end sequence does not wait forever";
  }
}

TEST_F(EndPlacement, LeftOutsideTakesTheFloorUnderTheCharacterOrTheNearestFloor) {
  engine::GameObject* parent = engine::GameObject::Create("outside");
  // The scale differs on each axis, so a texture scale of (3, 2) can only have come from x and y
  // in that order.
  parent->transform()->set_localScale({3, 2, 1});
  auto* dressed = parent->AddComponent<engine::MeshRenderer>();
  engine::Material plain(nullptr, "Plain");
  dressed->set_sharedMaterial(&plain);
  engine::GameObject* spot = Spot(world_names::kLeftOutsideTag, {9, 0, 9}, 45);
  // Keeping the world position matters here: without it the parent's scale would move the spot
  // from x = 9 to x = 27.
  spot->transform()->SetParent(parent->transform(), true);

  engine::Material tiles(nullptr, "Floor tiles");
  // The slab's top lies at height 0 under the character's starting place, and the floor layer set
  // next marks it as a floor.
  engine::GameObject* floor = MakeWall({0, -0.5f, 0}, {4, 1, 4});
  floor->set_layer(world_names::kFloorLayer);
  floor->AddComponent<engine::MeshRenderer>()->set_sharedMaterial(&tiles);
  controller->UpdateTarget();
  EXPECT_EQ(dressed->sharedMaterial(), &tiles);
  EXPECT_EQ(tiles.mainTextureScale, engine::Vector2(3, 2));
  EXPECT_TRUE(animator->GetBool(world_names::kLeftOutsideFlag));
  EXPECT_NEAR(character->transform()->position().x, 9.0f, 1e-4f);
}

}  // namespace

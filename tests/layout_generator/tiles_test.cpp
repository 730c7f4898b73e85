// Tiles, doorways, proxies and the geometry of meeting doorways.
#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "engine/object.h"
#include "layout_generator/data/doorway.h"
#include "layout_generator/data/object_bounds.h"
#include "layout_generator/data/random_stream.h"
#include "layout_generator/data/tile_placement.h"
#include "layout_generator/data/tile_proxy.h"
#include "tests/layout_generator/layout_fixture.h"

namespace {

using engine::Vector3;
using layout_test::kEast;
using layout_test::kNorth;
using layout_test::kSouth;
using layout_test::kWest;
using layout_test::LayoutTest;

// Gives the tests doorways that belong to no room, beside the room prefabs of LayoutTest.
class TilesTest : public LayoutTest {
 protected:
  // A free-standing doorway facing `forward` at `position`.
  Doorway* DoorwayAt(const Vector3& position, const Vector3& forward) {
    // Created without a parent, so the position and rotation set below are the doorway's world
    // pose.
    engine::GameObject* object = engine::GameObject::Create("doorway");
    object->transform()->set_position(position);
    object->transform()->set_rotation(engine::Quaternion::LookRotation(forward));
    return object->AddComponent<Doorway>();
  }
};

// Alignment moves the object that owns the doorway, not the doorway itself. In the east row the
// attach doorway faces +x, so the own one must face -x; it starts at +z, and a yaw of -90 brings
// it there. Its local offset (0, 0, 5) then becomes (-5, 0, 0), so the object has to stand at (8,
// 0, 2) for the doorway to land on (3, 0, 2).
TEST_F(TilesTest, AlignTurnsAboutTheUpAxisSoTheDoorwaysFaceEachOther) {
  struct Row {
    const char* name;
    Vector3 attachForward;
    Vector3 ownForward;
    float expectedYaw;
  } rows[] = {
      {"opposite already", kNorth, kSouth, 0.0f},
      {"same way turns half round", kNorth, kNorth, 180.0f},
      {"attach east, own north turns -90", kEast, kNorth, -90.0f},
  };
  DungeonGenerator generator;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Doorway* attach = DoorwayAt(Vector3(3.0f, 0.0f, 2.0f), row.attachForward);
    engine::GameObject* object = engine::GameObject::Create("object");
    engine::GameObject* ownObject = engine::GameObject::Create("own", object->transform());
    // The doorway sits 5 units out from the object's origin, so a turn also shifts it. An
    // alignment that set the position without allowing for the rotation would miss the attach
    // point.
    ownObject->transform()->set_localPosition(row.ownForward * 5.0f);
    ownObject->transform()->set_localRotation(engine::Quaternion::LookRotation(row.ownForward));
    Doorway* own = ownObject->AddComponent<Doorway>();

    generator.AlignToDoorway(*object, *attach, *own);
    EXPECT_TRUE((own->transform()->position() - attach->transform()->position()).sqrMagnitude() < 1e-8f);
    // Opposite unit vectors cancel, so a sum near zero means the doorways face each other.
    EXPECT_TRUE((own->transform()->forward() + attach->transform()->forward()).sqrMagnitude() < 1e-8f);
    // Euler angles may come back as 270 for a quarter turn to the left; DeltaAngle brings that to
    // -90.
    const float yaw = engine::Mathf::DeltaAngle(0.0f, object->transform()->eulerAngles().y);
    // A half turn can read as 180 or -180, so only the size is compared here. The sign is checked
    // separately for rows that expect a negative yaw.
    EXPECT_NEAR(std::abs(yaw), std::abs(row.expectedYaw), 1e-3f);
    if (row.expectedYaw < 0.0f) {
      EXPECT_LT(yaw, 0.0f);
    }
  }
  // The east case: the own doorway ends up facing west.
  EXPECT_TRUE(errors.empty());
}

// The proxy's box keeps the prefab's centre and shrinks each side to 0.99: 10, 4 and 6 become 9.9,
// 3.96 and 5.94. Boxes that merely touch count as intersecting, so the shrinking matters for
// neighbours: two 10-unit rooms side by side get a gap of 0.1 between their proxy boxes.
TEST_F(TilesTest, ProxyKeepsNinetyNineHundredthsOfThePrefabAndItsDoorwaysInOrder) {
  engine::GameObject* prefab = engine::GameObject::Create("Block", prefabs_->transform());
  auto* box = prefab->AddComponent<engine::BoxCollider>();
  box->set_center(Vector3(1.0f, 2.0f, 3.0f));
  box->set_size(Vector3(10.0f, 4.0f, 6.0f));
  for (int socket : {3, 1, 3}) {
    engine::GameObject* child = engine::GameObject::Create("d", prefab->transform());
    child->AddComponent<Doorway>()->Socket = socket;
  }
  TileProxy proxy(*prefab, true);
  const auto* collider = proxy.get_ProxyObject()->GetComponent<engine::BoxCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_TRUE(collider->size() == Vector3(9.9f, 3.96f, 5.94f));
  EXPECT_TRUE(collider->center() == Vector3(1.0f, 2.0f, 3.0f));
  // Sockets lists each distinct value once, in the order first met, while Doorways keeps one
  // element per doorway, so the repeated 3 shows up only there.
  EXPECT_EQ(proxy.Sockets, (std::vector<std::int32_t>{3, 1}));
  EXPECT_EQ(proxy.Doorways.size(), 3u);
  EXPECT_EQ(proxy.get_ProxyObject()->name(), std::string("Block") + TileProxy::kNameSuffix);
}

TEST_F(TilesTest, PickDoorwayFiltersBySocketAndByDirectionWithinTolerance) {
  engine::GameObject* prefab = engine::GameObject::Create("p", prefabs_->transform());
  // The first facing is off north by a millionth and must pass as north; the second is off by a
  // hundredth and must not. The third is exactly north but has another socket, so a request for
  // socket 0 facing north leaves index 0 alone.
  const Vector3 facings[] = {Vector3(0.000001f, 0.0f, 1.0f).normalized(), Vector3(0.01f, 0.0f, 1.0f).normalized(), kNorth};
  const int sockets[] = {0, 0, 4};
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* child = engine::GameObject::Create("d", prefab->transform());
    child->transform()->set_localRotation(engine::Quaternion::LookRotation(facings[i]));
    child->AddComponent<Doorway>()->Socket = sockets[i];
  }
  TileProxy proxy(*prefab, true);
  RandomStream random(2);
  int index = -1;
  Doorway* picked = nullptr;
  // The pick is random, so it is repeated: a second candidate let in by mistake would almost
  // surely turn up within 20 draws.
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(proxy.PickDoorway(random, 0, kNorth, index, picked));
    EXPECT_EQ(index, 0);
  }
  // Without a direction only the socket filters, and socket 4 belongs to the third doorway alone.
  EXPECT_TRUE(proxy.PickDoorway(random, 4, std::nullopt, index, picked));
  EXPECT_EQ(index, 2);
  // Copying the stream captures its position, so comparing the next numbers of both reveals
  // whether the failed pick consumed one.
  RandomStream before = random;
  EXPECT_FALSE(proxy.PickDoorway(random, 9, std::nullopt, index, picked));
  // The outputs still held the previous pick; a failure has to overwrite them so that a caller
  // cannot go on with a stale doorway.
  EXPECT_EQ(index, -1);
  EXPECT_EQ(picked, nullptr);
  EXPECT_EQ(before.Next(), random.Next());  // no candidates, no draw
  EXPECT_TRUE(DoorwaySockets::CanConnect(3, 3));
  EXPECT_FALSE(DoorwaySockets::CanConnect(3, 4));
}

TEST_F(TilesTest, PlacementRecordsActiveDoorwaysAndFinalisesThem) {
  engine::GameObject* prefab = Room("room", {{kEast}, {kWest}, {kNorth}});
  // The prefab carries no Tile of its own here: the placement adds one.
  engine::Object::DestroyImmediate(prefab->GetComponent<Tile>());
  // Children keep the order of the plans, so index 2 is the north doorway. It is switched off
  // before the proxy and the placement are built, and both must then leave it out.
  Doorway* hidden = prefab->transform()->GetChild(2)->gameObject()->GetComponent<Doorway>();
  hidden->gameObject()->SetActive(false);
  // Each doorway closes with a wall while unused and opens an arch while used.
  for (int i = 0; i < 2; ++i) {
    engine::Transform* door = prefab->transform()->GetChild(i);
    engine::GameObject* wall = engine::GameObject::Create("wall", door);
    engine::GameObject* arch = engine::GameObject::Create("arch", door);
    door->gameObject()->GetComponent<Doorway>()->UnusedOnlyObjects = {engine::Ref<engine::GameObject>(wall)};
    door->gameObject()->GetComponent<Doorway>()->InUseOnlyObjects = {engine::Ref<engine::GameObject>(arch)};
  }
  TileProxy proxy(*prefab, true);
  // The instance is a copy of the prefab with doorways of its own. CounterpartOf leads from a
  // prefab doorway to its copy, and gives null for the hidden one because it was not recorded.
  auto placement = TilePlacement::Create(proxy, true, nullptr, nullptr);
  ASSERT_NE(placement, nullptr);
  Tile* tile = placement->get_Tile();
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->get_Placement(), placement.get());
  ASSERT_EQ(placement->AllDoorways.size(), 2u);
  EXPECT_EQ(placement->AllDoorways[0]->get_Tile(), tile);
  EXPECT_FALSE(placement->get_Instance()->activeSelf());
  EXPECT_EQ(placement->CounterpartOf(*hidden, *prefab), nullptr);
  EXPECT_FALSE(proxy.IsActiveInPrefab(*hidden));
  Doorway* east = prefab->transform()->GetChild(0)->gameObject()->GetComponent<Doorway>();
  EXPECT_EQ(placement->CounterpartOf(*east, *prefab), placement->AllDoorways[0].get());

  // Join the first doorway by hand; then finalise.
  Doorway* used = placement->AllDoorways[0].get();
  // A doorway belongs to either the unused or the used list, and finalising goes by that, so
  // joining by hand means moving it from one to the other.
  placement->UnusedDoorways.erase(placement->UnusedDoorways.begin());
  placement->UsedDoorways.emplace_back(used);
  RandomStream random(1);
  RandomStream before = random;
  // The remaining doorway is lent to the used list so that the unused one is empty. Picking from
  // it must return -1 and leave the stream where it was.
  placement->UsedDoorways.push_back(placement->UnusedDoorways.front());
  placement->UnusedDoorways.clear();
  EXPECT_EQ(placement->PickRandomDoorwayIndex(random, true), -1);
  EXPECT_EQ(before.Next(), random.Next());
  // Puts the lent doorway back; finalising needs one used and one unused doorway to show both
  // outcomes.
  placement->UnusedDoorways = {placement->UsedDoorways.back()};
  placement->UsedDoorways.pop_back();

  // The used doorway loses its wall and the unused one its arch. The object lists were filled on
  // the prefab, so they must have been carried over to the instance's own children for these to
  // go. The child names are read straight afterwards, so the removal cannot wait for a later
  // frame.
  placement->FinaliseDoorways();
  const auto childNames = [](Doorway* doorway) {
    std::vector<std::string> names;
    for (int i = 0; i < doorway->transform()->childCount(); ++i) names.push_back(doorway->transform()->GetChild(i)->gameObject()->name());
    return names;
  };
  EXPECT_EQ(childNames(used), (std::vector<std::string>{"arch"}));
  EXPECT_EQ(childNames(placement->AllDoorways[1].get()), (std::vector<std::string>{"wall"}));
  EXPECT_TRUE(placement->AllDoorways[0]->Finalised);
  EXPECT_TRUE(placement->AllDoorways[1]->Finalised);
}

TEST_F(TilesTest, BoundsCoverRenderersAndCollidersAndTouchingBoxesIntersect) {
  engine::GameObject* object = engine::GameObject::Create("o");
  // With no collider or renderer to measure, the result is a box of zero size.
  EXPECT_TRUE(ObjectBounds::Calculate(*object, true, true).size() == Vector3(0.0f, 0.0f, 0.0f));
  auto* a = object->AddComponent<engine::BoxCollider>();
  a->set_size(Vector3(2.0f, 2.0f, 2.0f));
  engine::GameObject* child = engine::GameObject::Create("c", object->transform());
  child->transform()->set_localPosition(Vector3(3.0f, 0.0f, 0.0f));
  child->AddComponent<engine::BoxCollider>()->set_size(Vector3(2.0f, 2.0f, 2.0f));
  // The child counts only when inactive objects are included. The parent's box spans x from -1 to
  // 1 and the child's from 2 to 4, so together they run from -1 to 4, a width of 5.
  child->SetActive(false);
  EXPECT_TRUE(ObjectBounds::Calculate(*object, false, true).size() == Vector3(2.0f, 2.0f, 2.0f));
  EXPECT_TRUE(ObjectBounds::Calculate(*object, true, true).size() == Vector3(5.0f, 2.0f, 2.0f));
  // These boxes share the face at x = 1 and still count as intersecting; moving the second by 0.01
  // separates them.
  EXPECT_TRUE(engine::Bounds(Vector3(0, 0, 0), Vector3(2, 2, 2)).Intersects(engine::Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));
  EXPECT_FALSE(engine::Bounds(Vector3(0, 0, 0), Vector3(2, 2, 2)).Intersects(engine::Bounds(Vector3(2.01f, 0, 0), Vector3(2, 2, 2))));
}

TEST_F(TilesTest, UpwardLookupsWalkTheAncestors) {
  engine::GameObject* root = engine::GameObject::Create("root");
  auto* rootDoor = root->AddComponent<Doorway>();
  engine::GameObject* middle = engine::GameObject::Create("middle", root->transform());
  auto* middleDoor = middle->AddComponent<Doorway>();
  engine::GameObject* leaf = engine::GameObject::Create("leaf", middle->transform());
  // Only the middle object is switched off, so a lookup that skips inactive objects has to climb
  // past it to the root rather than stop there.
  middle->SetActive(false);
  EXPECT_EQ(HierarchyUtility::FindComponentUpwards<Doorway>(leaf, true), middleDoor);
  EXPECT_EQ(HierarchyUtility::FindComponentUpwards<Doorway>(leaf, false), rootDoor);
  std::vector<Doorway*> all;
  // The second pass proves that enumerating again starts afresh from the leaf. The order is
  // nearest ancestor first.
  for (int pass = 0; pass < 2; ++pass) {
    all.clear();
    for (Doorway* doorway : HierarchyUtility::EnumerateComponentsUpwards<Doorway>(leaf, true)) all.push_back(doorway);
    EXPECT_EQ(all, (std::vector<Doorway*>{middleDoor, rootDoor}));
  }
}

}  // namespace

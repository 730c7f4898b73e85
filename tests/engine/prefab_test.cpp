// Instantiate: clones of live objects and of registered prefabs are independent trees
// that wake as new objects do, with references inside the tree pointing into the clone.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/prefab.h"
#include "engine/ref.h"
#include "engine/transform.h"
#include "tests/engine/lifecycle_log.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine::Prefab;
using engine::Ref;
using engine::Vector3;

class Door : public engine::Behaviour {
 public:
  void Awake() override { widthAtAwake = width; }
  int width = 1;
  int widthAtAwake = -1;
  std::string label = "door";
  Ref<GameObject> handle;     // points into the same tree
  Ref<GameObject> outside;    // points elsewhere
  Ref<Door> self;
};

class PrefabTest : public ::testing::Test {
 protected:
  // Before the player: behaviours still write to it while the player tears down.
  engine_test::Log log;
  engine::Player player;
};

TEST_F(PrefabTest, CloneCopiesFieldsAndRunsAwakeOnTheClone) {
  GameObject* original = GameObject::Create("Door");
  GameObject* handle = GameObject::Create("Handle", original->transform());
  GameObject* elsewhere = GameObject::Create("Elsewhere");
  original->set_tag("Interactive");
  original->transform()->set_localPosition(Vector3(1.0f, 2.0f, 3.0f));
  handle->transform()->set_localPosition(Vector3(0.5f, 0.0f, 0.0f));
  auto* door = original->AddComponent<Door>();
  door->width = 3;
  door->label = "front";
  door->handle = Ref<GameObject>(handle);
  door->outside = Ref<GameObject>(elsewhere);
  door->self = Ref<Door>(door);

  GameObject* clone = Object::Instantiate(*original);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->name(), "Door(Clone)");
  EXPECT_EQ(clone->tag(), "Interactive");
  auto* cloneDoor = clone->GetComponent<Door>();
  ASSERT_NE(cloneDoor, nullptr);
  EXPECT_NE(cloneDoor, door);
  EXPECT_EQ(cloneDoor->width, 3);
  EXPECT_EQ(cloneDoor->widthAtAwake, 3);
  EXPECT_EQ(cloneDoor->label, "front");
  ASSERT_EQ(clone->transform()->childCount(), 1);
  GameObject* cloneHandle = clone->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(cloneHandle->name(), "Handle");
  EXPECT_EQ(cloneDoor->handle.get(), cloneHandle);
  EXPECT_EQ(cloneDoor->outside.get(), elsewhere);
  EXPECT_EQ(cloneDoor->self.get(), cloneDoor);
  EXPECT_EQ(cloneHandle->transform()->position(), Vector3(1.5f, 2.0f, 3.0f));

  // Independent: changing or destroying the original leaves the clone alone.
  door->width = 9;
  Object::DestroyImmediate(original);
  EXPECT_EQ(cloneDoor->width, 3);
  EXPECT_TRUE(Ref<Door>(cloneDoor));
  EXPECT_TRUE(cloneDoor->handle);
}

TEST_F(PrefabTest, CloneUnderAParentKeepsItsLocalPlacement) {
  GameObject* original = GameObject::Create("Item");
  original->transform()->set_localPosition(Vector3(1.0f, 0.0f, 0.0f));
  GameObject* parent = GameObject::Create("Shelf");
  parent->transform()->set_position(Vector3(10.0f, 0.0f, 0.0f));
  GameObject* clone = Object::Instantiate(*original, parent->transform());
  EXPECT_EQ(clone->transform()->parent(), parent->transform());
  EXPECT_EQ(clone->transform()->position(), Vector3(11.0f, 0.0f, 0.0f));
}

TEST_F(PrefabTest, CloneOfAnInactiveObjectStaysInactiveAndAsleep) {
  GameObject* original = GameObject::Create("Sleeper");
  original->SetActive(false);
  original->AddComponent<engine_test::LoggingBehaviour>(&log, "x");
  GameObject* clone = Object::Instantiate(*original);
  EXPECT_FALSE(clone->activeSelf());
  EXPECT_TRUE(log.empty());
  clone->SetActive(true);
  EXPECT_EQ(engine_test::Join(log), "x.Awake, x.OnEnable");
}

TEST_F(PrefabTest, RegisteredPrefabWakesAfterItsRecipeSetItUp) {
  Prefab::Register("Door", [] {
    GameObject* root = GameObject::Create("Door");
    auto* door = root->AddComponent<Door>();
    door->width = 4;
    GameObject::Create("Handle", root->transform());
    return root;
  });
  GameObject* parent = GameObject::Create("House");
  GameObject* first = Object::Instantiate("Door", parent->transform());
  GameObject* second = Object::Instantiate("Door");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->name(), "Door(Clone)");
  EXPECT_EQ(first->transform()->parent(), parent->transform());
  EXPECT_EQ(second->transform()->parent(), nullptr);
  // Awake saw the width the recipe set, not the default.
  EXPECT_EQ(first->GetComponent<Door>()->widthAtAwake, 4);
  EXPECT_NE(first->GetComponent<Door>(), second->GetComponent<Door>());
  EXPECT_EQ(first->transform()->childCount(), 1);
}

TEST_F(PrefabTest, UnknownPrefabGivesNull) {
  EXPECT_FALSE(Prefab::IsRegistered("Nothing"));
  EXPECT_EQ(Object::Instantiate("Nothing"), nullptr);
}

// Copies its references every way a copy constructor can: member-wise copy, converting
// copy, assignment, and a move from a handle made from a plain pointer.
class Linked : public engine::Behaviour {
 public:
  Linked() = default;
  Linked(const Linked& other) : Behaviour(other), copied(other.copied), converted(other.copied) {
    assigned = other.copied;
    Ref<GameObject> fromPointer(other.copied.get());
    moved = std::move(fromPointer);
    Ref<GameObject> movedFrom(other.copied.get());
    Ref<GameObject> moveConstructed(std::move(movedFrom));
    moveBuilt = moveConstructed;
    list = other.list;
  }
  Ref<GameObject> copied;
  Ref<engine::Object> converted;
  Ref<GameObject> assigned;
  Ref<GameObject> moved;
  Ref<GameObject> moveBuilt;
  std::vector<Ref<GameObject>> list;
};

TEST_F(PrefabTest, EveryWayOfCopyingARefPointsIntoTheClone) {
  GameObject* original = GameObject::Create("Holder");
  GameObject* inside = GameObject::Create("Inside", original->transform());
  auto* linked = original->AddComponent<Linked>();
  linked->copied = Ref<GameObject>(inside);
  linked->list = {Ref<GameObject>(inside), Ref<GameObject>(original)};

  GameObject* clone = Object::Instantiate(*original);
  GameObject* cloneInside = clone->transform()->GetChild(0)->gameObject();
  auto* cloneLinked = clone->GetComponent<Linked>();
  ASSERT_NE(cloneLinked, nullptr);
  EXPECT_EQ(cloneLinked->copied.get(), cloneInside);
  EXPECT_EQ(cloneLinked->converted.get(), cloneInside);
  EXPECT_EQ(cloneLinked->assigned.get(), cloneInside);
  EXPECT_EQ(cloneLinked->moved.get(), cloneInside);
  EXPECT_EQ(cloneLinked->moveBuilt.get(), cloneInside);
  ASSERT_EQ(cloneLinked->list.size(), 2u);
  EXPECT_EQ(cloneLinked->list[0].get(), cloneInside);
  EXPECT_EQ(cloneLinked->list[1].get(), clone);
  // Outside a clone, copies keep their object.
  Ref<GameObject> copy = linked->copied;
  Ref<GameObject> moved = std::move(copy);
  EXPECT_EQ(moved.get(), inside);
}

// A hashed container keyed by Ref would keep its buckets where the original keys
// hashed once the keys are redirected into a clone, so Ref offers no std::hash.
template <class T>
concept StdHashable = requires(const T& value) { std::hash<T>{}(value); };
static_assert(!StdHashable<Ref<GameObject>>, "Ref must not be a key of a hashed container");
static_assert(StdHashable<std::uint64_t>);

}  // namespace

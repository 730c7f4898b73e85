// Object identity and engine::Ref: handles die with their object and stay dead when the
// slot is reused.
#include <gtest/gtest.h>

#include <cstdint>
#include <unordered_set>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/ref.h"
#include "engine/structure_version.h"
#include "engine/transform.h"

namespace {

using engine::GameObject;
using engine::Object;
using engine::Ref;

class ObjectTest : public ::testing::Test {
 protected:
  engine::Player player;
};

class Marker : public engine::Behaviour {
 public:
  int value = 0;
};

TEST_F(ObjectTest, RefTestsFalseAfterDestroyEvenWhenTheSlotIsReused) {
  GameObject* first = GameObject::Create("first");
  const Ref<GameObject> oldHandle(first);
  const int oldId = first->GetInstanceID();
  ASSERT_TRUE(oldHandle);

  Object::DestroyImmediate(first);
  EXPECT_FALSE(oldHandle);
  EXPECT_EQ(oldHandle.get(), nullptr);
  EXPECT_TRUE(oldHandle == nullptr);

  // Objects made next take the freed slots (the game object's and its transform's);
  // the old handle must not resolve to any of them.
  std::vector<GameObject*> fresh;
  for (int i = 0; i < 4; ++i) fresh.push_back(GameObject::Create("fresh"));
  EXPECT_FALSE(oldHandle);
  for (GameObject* object : fresh) {
    EXPECT_NE(object->GetInstanceID(), oldId);
    EXPECT_TRUE(Ref<GameObject>(object));
    EXPECT_FALSE(Ref<GameObject>(object) == oldHandle);
  }
}

TEST_F(ObjectTest, RefToComponentDiesWithItsGameObject) {
  GameObject* object = GameObject::Create("holder");
  const Ref<Marker> marker(object->AddComponent<Marker>());
  const Ref<engine::Transform> transform(object->transform());
  Object::DestroyImmediate(object);
  EXPECT_FALSE(marker);
  EXPECT_FALSE(transform);
}

TEST_F(ObjectTest, RefConvertsToBaseAndCastsBackOnlyToTheRealType) {
  GameObject* object = GameObject::Create("holder");
  Marker* marker = object->AddComponent<Marker>();
  const Ref<engine::Component> asComponent = Ref<Marker>(marker);
  EXPECT_EQ(asComponent.get(), marker);
  EXPECT_EQ(asComponent.As<Marker>().get(), marker);
  EXPECT_FALSE(asComponent.As<engine::Transform>());
}

TEST_F(ObjectTest, EmptyAndNullRefsAreFalse) {
  EXPECT_FALSE(Ref<GameObject>());
  EXPECT_FALSE(Ref<GameObject>(nullptr));
  EXPECT_TRUE(Ref<GameObject>() == nullptr);
}

TEST_F(ObjectTest, RefsCompareAndKeyByIdentity) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  std::unordered_set<std::uint64_t> keys{Ref<GameObject>(a).key(), Ref<GameObject>(b).key(), Ref<GameObject>(a).key()};
  EXPECT_EQ(keys.size(), 2u);
  EXPECT_TRUE(keys.contains(Ref<GameObject>(a).key()));
  EXPECT_TRUE(Ref<GameObject>(a) == Ref<GameObject>(a));
  EXPECT_FALSE(Ref<GameObject>(a) == Ref<GameObject>(b));
  const Ref<GameObject> dead(b);
  Object::DestroyImmediate(b);
  // A dead handle still equals itself and keeps its key; it equals null by liveness.
  EXPECT_TRUE(dead == dead);
  EXPECT_TRUE(dead == nullptr);
}

TEST_F(ObjectTest, InstanceIdsAreUnique) {
  std::unordered_set<int> ids;
  for (int i = 0; i < 20; ++i) {
    GameObject* object = GameObject::Create("x");
    EXPECT_TRUE(ids.insert(object->GetInstanceID()).second);
    EXPECT_TRUE(ids.insert(object->transform()->GetInstanceID()).second);
    if (i % 2 == 0) Object::DestroyImmediate(object);
  }
}

TEST_F(ObjectTest, DeferredDestroyKeepsTheObjectAliveUntilTheEndOfTheFrame) {
  GameObject* object = GameObject::Create("doomed");
  const Ref<GameObject> handle(object);
  Object::Destroy(object);
  EXPECT_TRUE(handle);
  EXPECT_TRUE(object->isDestroyRequested());
  EXPECT_EQ(GameObject::Find("doomed"), object);
  player.Step();
  EXPECT_FALSE(handle);
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
}

TEST_F(ObjectTest, DelayedDestroyWaitsForGameTime) {
  engine::Player::current();
  GameObject* object = GameObject::Create("doomed");
  const Ref<GameObject> handle(object);
  Object::Destroy(object, 0.5f);
  // 1/60 s frames: 0.5 s is 30 frames.
  player.RunFrames(29);
  EXPECT_TRUE(handle);
  player.Step();
  EXPECT_FALSE(handle);
}

TEST_F(ObjectTest, DestroyTwiceAndDestroyNullAreHarmless) {
  GameObject* object = GameObject::Create("x");
  const Ref<GameObject> handle(object);
  Object::Destroy(object);
  Object::Destroy(object);
  Object::Destroy(nullptr);
  Object::DestroyImmediate(nullptr);
  player.Step();
  EXPECT_FALSE(handle);
  player.Step();
}

TEST_F(ObjectTest, DestroyingAComponentRemovesOnlyIt) {
  GameObject* object = GameObject::Create("holder");
  Marker* marker = object->AddComponent<Marker>();
  const Ref<Marker> handle(marker);
  Object::Destroy(marker);
  EXPECT_EQ(object->GetComponent<Marker>(), marker);
  player.Step();
  EXPECT_FALSE(handle);
  EXPECT_EQ(object->GetComponent<Marker>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(object));
}

TEST_F(ObjectTest, OnDestroyMayDestroyAnAncestorAtOnce) {
  // The child's OnDestroy takes its parent, and so the child itself, while the
  // child's own destroy is still under way.
  struct TakesParent : engine::Behaviour {
    void OnDestroy() override { Object::DestroyImmediate(transform()->parent()->gameObject()); }
  };
  struct Row {
    const char* name;
    bool deferred;
  };
  for (const Row& row : {Row{"DestroyImmediate", false}, Row{"deferred Destroy", true}}) {
    SCOPED_TRACE(row.name);
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    child->AddComponent<TakesParent>();
    const Ref<GameObject> parentHandle(parent);
    const Ref<GameObject> childHandle(child);
    if (row.deferred) {
      Object::Destroy(child);
      player.Step();
    } else {
      Object::DestroyImmediate(child);
    }
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(parentHandle);
    EXPECT_EQ(GameObject::Find("parent"), nullptr);
  }
}

TEST_F(ObjectTest, TheTransformCannotBeDestroyedAlone) {
  GameObject* object = GameObject::Create("holder");
  Object::DestroyImmediate(object->transform());
  EXPECT_TRUE(Ref<engine::Transform>(object->transform()));
  EXPECT_EQ(object->GetComponent<engine::Transform>(), object->transform());
}

// Destroys a component of its object (held by handle) from its own OnDestroy.
class DestroysAComponentOnDestroy : public engine::Behaviour {
 public:
  Ref<Marker> victim;
  // Set when the victim died and the version moved across its destroy (this behaviour
  // is gone by the time its object's destroy returns).
  bool* diedWithAMove = nullptr;
  void OnDestroy() override {
    Marker* marker = victim.get();
    if (marker == nullptr) return;
    const std::uint64_t before = engine::StructureVersion();
    Object::DestroyImmediate(marker);
    *diedWithAMove = !victim && engine::StructureVersion() != before;
  }
};

// Code that took a component's handle may skip resolving it while the structure version
// stands (a control's render does): every way a component dies moves the version before
// the destroy returns, one destroyed while its object is being destroyed included.
TEST_F(ObjectTest, EveryWayAComponentDiesMovesTheStructureVersion) {
  struct Row {
    const char* name;
    void (*destroy)(GameObject& object, Marker& marker);
  };
  const Row rows[] = {
      {"the component destroyed", [](GameObject&, Marker& m) { Object::DestroyImmediate(&m); }},
      {"its object destroyed", [](GameObject& o, Marker&) { Object::DestroyImmediate(&o); }},
      {"its object's parent destroyed",
       [](GameObject& o, Marker&) { Object::DestroyImmediate(o.transform()->parent()->gameObject()); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* parent = GameObject::Create("parent");
    const Ref<GameObject> parentHandle(parent);
    GameObject* object = GameObject::Create("object", parent->transform());
    Marker* marker = object->AddComponent<Marker>();
    const Ref<Marker> handle(marker);
    const std::uint64_t before = engine::StructureVersion();
    row.destroy(*object, *marker);
    EXPECT_FALSE(handle);
    EXPECT_NE(engine::StructureVersion(), before);
    if (GameObject* left = parentHandle.get()) Object::DestroyImmediate(left);
  }
  // A component destroyed from a sibling's OnDestroy while their object is being
  // destroyed: the object's own move came before the sibling ran.
  GameObject* object = GameObject::Create("object");
  auto* destroyer = object->AddComponent<DestroysAComponentOnDestroy>();
  destroyer->victim = object->AddComponent<Marker>();
  bool diedWithAMove = false;
  destroyer->diedWithAMove = &diedWithAMove;
  Object::DestroyImmediate(object);
  EXPECT_TRUE(diedWithAMove);
}

}  // namespace

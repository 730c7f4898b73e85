// Transform hierarchy and placement.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/player.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// The tolerance absorbs the rounding that rotations by sines and cosines bring in, so 90 degree
// turns can be compared with whole numbers.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Builds root with the children a, b and c, and leaf under b. The player member is constructed
// before the constructor body runs, so it already exists when the objects are created. The
// transforms are plain pointers that the fixture does not delete.
class TransformTest : public ::testing::Test {
 protected:
  TransformTest() {
    root = GameObject::Create("root")->transform();
    a = GameObject::Create("a", root)->transform();
    b = GameObject::Create("b", root)->transform();
    c = GameObject::Create("c", root)->transform();
    leaf = GameObject::Create("leaf", b)->transform();
  }
  // Reads the children by index, so the names come out in sibling order and one comparison checks
  // both membership and order.
  std::vector<std::string> ChildNames(const Transform* parent) {
    std::vector<std::string> names;
    for (int i = 0; i < parent->childCount(); ++i) names.push_back(parent->GetChild(i)->name());
    return names;
  }
  engine::Player player;
  Transform* root;
  Transform* a;
  Transform* b;
  Transform* c;
  Transform* leaf;
};

TEST_F(TransformTest, ChildrenKeepSiblingOrderAndCanBeReordered) {
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(c->GetSiblingIndex(), 2);
  c->SetAsFirstSibling();
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"c", "a", "b"}));
  c->SetAsLastSibling();
  // With c last the order is a, b, c again; moving a to index 1 gives b, a, c.
  a->SetSiblingIndex(1);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "a", "c"}));
  // An index past the end is held to the last place instead of failing.
  a->SetSiblingIndex(99);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(root->GetChild(3), nullptr);
  EXPECT_EQ(root->GetChild(-1), nullptr);
}

TEST_F(TransformTest, FindFollowsPathsAndIncludesInactiveChildren) {
  EXPECT_EQ(root->Find("b/leaf"), leaf);
  EXPECT_EQ(root->Find("b"), b);
  // A path starts at the direct children, so a grandchild is not found by its bare name.
  EXPECT_EQ(root->Find("leaf"), nullptr);
  EXPECT_EQ(root->Find("b/nothing"), nullptr);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(root->Find("b/leaf"), leaf);
  // The scene-wide search sees active objects only.
  EXPECT_EQ(GameObject::Find("root/b/leaf"), nullptr);
  b->gameObject()->SetActive(true);
  EXPECT_EQ(GameObject::Find("root/b/leaf"), leaf->gameObject());
  // The leading slash ties the path to objects without a parent, and b has one. Without the slash,
  // as in the next line, a name matches at any depth.
  EXPECT_EQ(GameObject::Find("/b"), nullptr);
  EXPECT_EQ(GameObject::Find("leaf"), leaf->gameObject());
}

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
  root->set_position(Vector3(10.0f, 0.0f, 0.0f));
  root->set_localScale(Vector3(2.0f, 2.0f, 2.0f));
  root->set_rotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
  b->set_localPosition(Vector3(0.0f, 0.0f, 1.0f));
  // Rotating +90 about y takes +z to +x; scale 2 doubles it.
  ExpectNear(b->position(), Vector3(12.0f, 0.0f, 0.0f));
  ExpectNear(root->TransformPoint(Vector3(0.0f, 0.0f, 1.0f)), Vector3(12.0f, 0.0f, 0.0f));
  ExpectNear(root->InverseTransformPoint(Vector3(12.0f, 0.0f, 0.0f)), Vector3(0.0f, 0.0f, 1.0f));
  // A direction is only rotated: neither the scale of 2 nor the offset of 10 shows in the result,
  // unlike the point above.
  ExpectNear(root->TransformDirection(Vector3(0.0f, 0.0f, 1.0f)), Vector3(1.0f, 0.0f, 0.0f));
  ExpectNear(b->lossyScale(), Vector3(2.0f, 2.0f, 2.0f));
  // The world offset from root is (0, 4, 0). The turn about y leaves it alone, and dividing by
  // root's scale of 2 gives the local y of 2.
  b->set_position(Vector3(10.0f, 4.0f, 0.0f));
  ExpectNear(b->localPosition(), Vector3(0.0f, 2.0f, 0.0f));
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacementAsAsked) {
  root->set_position(Vector3(5.0f, 0.0f, 0.0f));
  GameObject* other = GameObject::Create("other");
  other->transform()->set_position(Vector3(0.0f, 3.0f, 0.0f));
  Transform* moving = GameObject::Create("moving")->transform();
  moving->set_position(Vector3(1.0f, 1.0f, 1.0f));

  // Keeping the world placement means recomputing the local one: root stands at x 5, so 1 - 5
  // gives -4.
  moving->SetParent(root, true);
  ExpectNear(moving->position(), Vector3(1.0f, 1.0f, 1.0f));
  ExpectNear(moving->localPosition(), Vector3(-4.0f, 1.0f, 1.0f));

  // Keeping the local placement lets the object jump in the world: other stands at y 3, so the
  // local y of 1 becomes 4.
  moving->SetParent(other->transform(), false);
  ExpectNear(moving->localPosition(), Vector3(-4.0f, 1.0f, 1.0f));
  ExpectNear(moving->position(), Vector3(-4.0f, 4.0f, 1.0f));
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"}));

  // Without a second argument the world placement is kept, so the position stays as it was under
  // other.
  moving->SetParent(nullptr);
  EXPECT_EQ(moving->parent(), nullptr);
  ExpectNear(moving->position(), Vector3(-4.0f, 4.0f, 1.0f));
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
  // Accepting this would close the parent chain into a ring, and a walk up to the root would never
  // end. The refusal has to leave both root and leaf attached as they were.
  root->SetParent(leaf);
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(leaf->parent(), b);
  // An object as its own parent is the shortest such ring and is refused too.
  b->SetParent(b);
  EXPECT_EQ(b->parent(), root);
  EXPECT_TRUE(leaf->IsChildOf(root));
  EXPECT_FALSE(root->IsChildOf(leaf));
  EXPECT_EQ(leaf->root(), root);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivatesTheSubtree) {
  a->gameObject()->SetActive(false);
  // activeSelf is the object's own flag and survives the move, while activeInHierarchy also
  // depends on the ancestors. That is why leaf comes back by itself once it hangs under the active
  // c.
  leaf->SetParent(a);
  EXPECT_TRUE(leaf->gameObject()->activeSelf());
  EXPECT_FALSE(leaf->gameObject()->activeInHierarchy());
  leaf->SetParent(c);
  EXPECT_TRUE(leaf->gameObject()->activeInHierarchy());
}

TEST_F(TransformTest, DestroyingAParentDestroysItsChildren) {
  // The handles can be asked after the destruction, when the fixture's raw pointers b and leaf
  // must no longer be used.
  const engine::Ref<Transform> leafHandle(leaf);
  const engine::Ref<GameObject> bHandle(b->gameObject());
  engine::Object::DestroyImmediate(b->gameObject());
  EXPECT_FALSE(bHandle);
  EXPECT_FALSE(leafHandle);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "c"}));
}

TEST_F(TransformTest, DetachChildrenWhileBeingDestroyedReturns) {
  // Objects being destroyed refuse to move, so detaching must not wait for them to.
  struct Detaches : engine::Behaviour {
    void OnDisable() override {
      if (inDisable) transform()->DetachChildren();
    }
    void OnDestroy() override {
      if (!inDisable) transform()->DetachChildren();
    }
    bool inDisable = false;
  };
  // The failure guarded against here is a loop that never returns, so reaching the expectation is
  // already part of the test. Both callbacks are tried, each with a fresh parent that has two
  // children.
  for (const bool inDisable : {false, true}) {
    SCOPED_TRACE(inDisable ? "OnDisable" : "OnDestroy");
    GameObject* parent = GameObject::Create("parent");
    GameObject::Create("first", parent->transform());
    const engine::Ref<GameObject> second(GameObject::Create("second", parent->transform()));
    parent->AddComponent<Detaches>()->inDisable = inDisable;
    engine::Object::DestroyImmediate(parent);
    EXPECT_FALSE(second);
  }
}

TEST_F(TransformTest, ChangesMarkTheTransformAndItsChildren) {
  // Both flags are cleared first, so a mark seen later can only come from the move. leaf sits two
  // levels below root, which shows that marks travel further than direct children.
  root->set_hasChanged(false);
  leaf->set_hasChanged(false);
  root->set_localPosition(Vector3(1.0f, 0.0f, 0.0f));
  EXPECT_TRUE(root->hasChanged());
  EXPECT_TRUE(leaf->hasChanged());
}

}  // namespace

namespace {

// The world values a transform would have if nothing were cached: the product of its
// chain's local matrices.
engine::Matrix4x4 Uncached(const Transform* t) {
  // The parent's matrix goes on the left, so a point passes through the local matrix first and
  // then up the chain.
  const engine::Matrix4x4 local = engine::Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  return t->parent() != nullptr ? Uncached(t->parent()) * local : local;
}

void ExpectSameMatrix(const engine::Matrix4x4& a, const engine::Matrix4x4& b) {
  // Entries are compared exactly, without tolerance, so a cached matrix that is only nearly up to
  // date fails.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a[i], b[i]) << "entry " << i;
}

}  // namespace

TEST_F(TransformTest, AChangeMarksTheWholeSubtreeAndCachedWorldValuesFollowIt) {
  // Read everything once so every cache is filled.
  for (Transform* t : {root, a, b, c, leaf}) (void)t->worldToLocalMatrix(), (void)t->rotation();
  // Versions are compared as differences from these values, since building the hierarchy may
  // already have raised them.
  const std::uint32_t before[] = {root->changeVersion(), a->changeVersion(), b->changeVersion(), c->changeVersion(),
                                  leaf->changeVersion()};
  struct Row {
    const char* name;
    std::function<void()> change;
  };
  const std::vector<Row> rows = {
      {"root moved", [this] { root->set_localPosition(Vector3(3.0f, -2.0f, 1.0f)); }},
      {"middle rotated", [this] { b->set_localRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f)); }},
      {"root scaled", [this] { root->set_localScale(Vector3(2.0f, 0.5f, 1.0f)); }},
      {"leaf re-parented", [this] { leaf->SetParent(a, false); }},
  };
  // The changes pile up from row to row, and all five transforms are read after each one. That
  // refills the caches, so every later change has something stale to invalidate.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.change();
    for (Transform* t : {root, a, b, c, leaf}) {
      ExpectSameMatrix(t->localToWorldMatrix(), Uncached(t));
      ExpectSameMatrix(t->worldToLocalMatrix(), Uncached(t).inverse());
    }
  }
  // root's changes reached every node below it, leaf's own move only leaf.
  EXPECT_EQ(root->changeVersion() - before[0], 2u);
  // Two of the four changes were made on root, and neither b's rotation nor leaf's move may reach
  // a or c.
  EXPECT_EQ(a->changeVersion() - before[1], 2u);
  EXPECT_EQ(c->changeVersion() - before[3], 2u);
  // b counts root's two changes and its own rotation, so at least 3. leaf adds its re-parenting to
  // those, so at least 4.
  EXPECT_GT(b->changeVersion() - before[2], 2u);
  EXPECT_GT(leaf->changeVersion() - before[4], 3u);
  // A child's change leaves its parent alone.
  const std::uint32_t rootVersion = root->changeVersion();
  leaf->set_localPosition(Vector3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(root->changeVersion(), rootVersion);
}

TEST_F(TransformTest, AnInstantiatedCopyComputesItsOwnWorldValues) {
  root->set_localPosition(Vector3(5.0f, 0.0f, 0.0f));
  (void)leaf->localToWorldMatrix();
  GameObject* other = GameObject::Create("other");
  other->transform()->set_localPosition(Vector3(0.0f, 7.0f, 0.0f));
  // The previous read filled leaf's cache with root's x of 5. If the copy took over that cached
  // matrix, it would ignore its new parent other.
  GameObject* copy = engine::Object::Instantiate(*leaf->gameObject(), other->transform());
  ExpectSameMatrix(copy->transform()->localToWorldMatrix(), Uncached(copy->transform()));
}

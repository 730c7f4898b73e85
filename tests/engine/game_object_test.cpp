// GameObject: component lookups and scene-wide searches.
#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"

namespace {

using engine::GameObject;
using engine::Object;

// The id tells the instances apart when a search returns several of them.
class Part : public engine::Behaviour {
 public:
  int id = 0;
};
// Has to be found by searches for Part, since it derives from it.
class SpecialPart : public Part {};
class Other : public engine::Behaviour {};

// Builds a chain of three objects: root carries Other, child carries a Part with id 1 and
// grandchild a SpecialPart with id 2. The player is a member, so it exists before the constructor
// body creates the first object.
class GameObjectTest : public ::testing::Test {
 protected:
  GameObjectTest() {
    root = GameObject::Create("root");
    child = GameObject::Create("child", root->transform());
    grandchild = GameObject::Create("grandchild", child->transform());
    root->AddComponent<Other>();
    child->AddComponent<Part>()->id = 1;
    grandchild->AddComponent<SpecialPart>()->id = 2;
  }
  engine::Player player;
  GameObject* root;
  GameObject* child;
  GameObject* grandchild;
};

// Turns a search result into its ids, so that one comparison checks both which parts were found
// and their order.
std::vector<int> Ids(const std::vector<Part*>& parts) {
  std::vector<int> ids;
  for (const Part* part : parts) ids.push_back(part->id);
  return ids;
}

TEST_F(GameObjectTest, ComponentLookupsFindDerivedTypes) {
  // GetComponent looks at the object itself only; the parts further down do not count.
  EXPECT_EQ(root->GetComponent<Part>(), nullptr);
  EXPECT_EQ(grandchild->GetComponent<Part>()->id, 2);
  EXPECT_NE(root->GetComponent<engine::Transform>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Part>()->id, 1);
  // Downward searches list a parent before its children, hence 1 before 2.
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Part>()), (std::vector<int>{1, 2}));
  EXPECT_EQ(grandchild->GetComponentInParent<Other>(), root->GetComponent<Other>());
  // Upward searches begin at the object itself, so its own SpecialPart is found before the Part of
  // its parent.
  EXPECT_EQ(grandchild->GetComponentInParent<Part>()->id, 2);
  // The nearest comes first here, the reverse of the downward order.
  EXPECT_EQ(Ids(grandchild->GetComponentsInParent<Part>()), (std::vector<int>{2, 1}));
  // Through a component as well.
  EXPECT_EQ(child->GetComponent<Part>()->GetComponentInChildren<SpecialPart>()->id, 2);
}

TEST_F(GameObjectTest, InactiveObjectsAreSkippedUnlessAskedFor) {
  // Only child is switched off, but grandchild below it becomes inactive too. That is why searches
  // from the still active root find no Part at all unless they are passed true.
  child->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Part>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Part>(true)->id, 1);
  EXPECT_EQ(Ids(root->GetComponentsInChildren<Part>(true)), (std::vector<int>{1, 2}));
  EXPECT_TRUE(root->GetComponentsInChildren<Part>().empty());
  // The scene-wide searches follow the same rule as those that start from an object.
  EXPECT_EQ(Object::FindObjectOfType<Part>(), nullptr);
  EXPECT_EQ(Object::FindObjectOfType<Part>(true)->id, 1);
  EXPECT_EQ(Ids(Object::FindObjectsOfType<Part>(true)), (std::vector<int>{1, 2}));
}

TEST_F(GameObjectTest, FindByNameAndTagSeeActiveObjectsOnly) {
  child->set_tag("Player");
  grandchild->set_tag("Player");
  EXPECT_EQ(GameObject::Find("child"), child);
  // Two objects carry the tag; the search for a single one returns child, the higher of the two.
  EXPECT_EQ(GameObject::FindGameObjectWithTag("Player"), child);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
  EXPECT_TRUE(child->CompareTag("Player"));
  // An object whose tag was never set compares equal to kUntagged.
  EXPECT_TRUE(root->CompareTag(GameObject::kUntagged));
  grandchild->SetActive(false);
  EXPECT_EQ(GameObject::Find("grandchild"), nullptr);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
  // An unknown tag gives null rather than an error.
  EXPECT_EQ(GameObject::FindGameObjectWithTag("Nobody"), nullptr);
}

TEST_F(GameObjectTest, ComponentNameAndTagAreTheGameObjects) {
  Part* part = child->GetComponent<Part>();
  EXPECT_EQ(part->name(), "child");
  // A component has no name of its own: setting it through the part renames the object that holds
  // it.
  part->set_name("renamed");
  EXPECT_EQ(child->name(), "renamed");
  EXPECT_EQ(part->gameObject(), child);
  EXPECT_EQ(part->transform(), child->transform());
}

TEST_F(GameObjectTest, ObjectsGoIntoTheActiveScene) {
  EXPECT_EQ(root->scene(), engine::SceneManager::GetActiveScene());
  EXPECT_EQ(child->scene(), root->scene());
  const auto roots = root->scene().GetRootGameObjects();
  // Objects with a parent are not listed as roots, although they belong to the same scene.
  EXPECT_EQ(roots, std::vector<GameObject*>{root});
}

}  // namespace

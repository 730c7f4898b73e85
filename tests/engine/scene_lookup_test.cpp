// Scene-wide lookups: the results and their order, and that a lookup allocates nothing.
// This file brings the engine suite its allocation counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/player.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "support/allocation_counter.h"

using test_support::gAllocations;

namespace {

using engine::GameObject;
using engine::Object;

class Marker : public engine::Behaviour {
 public:
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  std::vector<bool> pauses;
};

class SceneLookupTest : public ::testing::Test {
 protected:
  SceneLookupTest() {
    // Two roots with children, one inactive branch, one persistent root.
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    GameObject* c = GameObject::Create("c", b->transform());
    c->set_tag("Player");
    hidden = GameObject::Create("hidden", a->transform());
    hidden->set_tag("Player");
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);
    GameObject* d = GameObject::Create("d");
    d->set_tag("Player");
    d->AddComponent<Marker>();
    GameObject* kept = GameObject::Create("kept");
    kept->AddComponent<Marker>();
    Object::DontDestroyOnLoad(kept);
    b->AddComponent<Marker>();
    // Warm the lookups once: what they reuse may grow on the first call.
    Lookups();
  }
  // Every lookup once; returns something of each so none is optimised out.
  std::size_t Lookups() {
    std::size_t found = 0;
    found += GameObject::Find("c") != nullptr;
    found += GameObject::Find("a/b/c") != nullptr;
    found += GameObject::Find("/a/b") != nullptr;
    found += GameObject::Find("nothing") != nullptr;
    found += GameObject::FindWithTag("Player") != nullptr;
    found += Object::FindObjectOfType<Marker>() != nullptr;
    found += Object::FindObjectOfType<Marker>(true) != nullptr;
    found += Object::FindObjectOfType<GameObject>() != nullptr;
    player.SendApplicationPause(true);
    player.SendApplicationFocus(true);
    return found;
  }
  engine::Player player;
  GameObject* hidden = nullptr;
};

TEST_F(SceneLookupTest, LookupsAllocateNothing) {
  const long before = gAllocations.load();
  std::size_t found = 0;
  for (int i = 0; i < 10; ++i) found += Lookups();
  const long allocations = gAllocations.load() - before;
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(found, 70u);
}

TEST_F(SceneLookupTest, LookupsFindInSceneOrderDepthFirst) {
  EXPECT_EQ(GameObject::FindWithTag("Player")->name(), "c");
  EXPECT_EQ(Object::FindObjectOfType<Marker>()->gameObject()->name(), "b");
  EXPECT_EQ(Object::FindObjectOfType<GameObject>()->name(), "a");
  std::vector<std::string> markers;
  for (Marker* marker : Object::FindObjectsOfType<Marker>(true)) markers.push_back(marker->gameObject()->name());
  EXPECT_EQ(markers, (std::vector<std::string>{"b", "hidden", "d", "kept"}));
  std::vector<std::string> tagged;
  for (GameObject* object : GameObject::FindGameObjectsWithTag("Player")) tagged.push_back(object->name());
  EXPECT_EQ(tagged, (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  EXPECT_EQ(GameObject::Find("/b"), nullptr);
  EXPECT_EQ(GameObject::Find("a/b/c")->name(), "c");
  // The broadcast reaches active objects only, persistent ones included.
  player.SendApplicationPause(false);
  EXPECT_EQ(hidden->GetComponent<Marker>()->pauses, std::vector<bool>{});
  EXPECT_EQ(GameObject::Find("kept")->GetComponent<Marker>()->pauses, (std::vector<bool>{true, false}));
}

}  // namespace

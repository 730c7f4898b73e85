/*
 * Exercises a pool of prefab copies that is filled when its component starts and hands those
 * copies out through static calls. The tests build a template with Prefab, and most pass it to
 * Pool, which wakes the component and runs frames so that preloading is done before the first
 * hand-out. PrefabPool::Spawn, Preload and Unload then act on the pool that woke last, while
 * CopiesOf shows what one particular pool holds. Without a live pool the static calls have nothing
 * to serve them, so the order in which pools are made matters.
 */
#include "world/effects/prefab_pool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "effects_fixture.h"
#include "engine/game_object.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "world/effects/light_fade.h"
#include "world/effects/particle_auto_destruct.h"

namespace {

using engine::GameObject;

class PrefabPoolTest : public EffectsWorld {
 protected:
  // A prefab template: a one-shot particle effect with a light that fades, and a hidden
  // part that tidies itself too.
  GameObject* Prefab(const char* name) {
    GameObject* prefab = GameObject::Create(name);
    // Inactive before any component is added, so the effect does not play and tidy away the
    // template itself.
    prefab->SetActive(false);
    auto* system = prefab->AddComponent<engine::ParticleSystem>();
    system->set_loop(false);
    system->set_duration(0.2f);
    system->set_startLifetime(0.2f);
    system->set_playOnAwake(true);
    prefab->AddComponent<ParticleAutoDestruct>();
    prefab->AddComponent<engine::Light>();
    prefab->AddComponent<LightFade>()->destroyAtEnd = true;
    GameObject* part = GameObject::Create("part", prefab->transform());
    // A search that skips inactive objects would miss this child, so it shows whether the pool
    // converts hidden parts as well.
    part->SetActive(false);
    part->AddComponent<ParticleAutoDestruct>();
    part->AddComponent<engine::Light>();
    part->AddComponent<LightFade>()->destroyAtEnd = true;
    return prefab;
  }
  PrefabPool* Pool(std::vector<GameObject*> prefabs, std::vector<int> counts) {
    GameObject* object = GameObject::Create("pool");
    // Held inactive until both lists are filled, so the component wakes and starts with its data
    // in place.
    object->SetActive(false);
    auto* pool = object->AddComponent<PrefabPool>();
    // Null entries are kept, because prefabs and counts are matched by index and dropping one
    // would shift the later counts.
    for (GameObject* prefab : prefabs) pool->prefabs.emplace_back(prefab);
    pool->counts = std::move(counts);
    object->SetActive(true);
    Frames();  // started: preloaded
    return pool;
  }
};

TEST_F(PrefabPoolTest, HandsOutItsCopiesInTurnWhetherOrNotTheyAreInUse) {
  GameObject* spark = Prefab("spark");
  PrefabPool* pool = Pool({spark}, {3});
  EXPECT_TRUE(PrefabPool::IsReady());
  const std::vector<GameObject*> copies = pool->CopiesOf(spark);
  ASSERT_EQ(copies.size(), 3u);
  for (GameObject* copy : copies) EXPECT_FALSE(copy->activeSelf());
  struct Row {
    bool activate;
    std::size_t copy;
  };
  // The fourth hand-out comes round to the first copy, still active from the first.
  const Row rows[] = {{true, 0}, {false, 1}, {true, 2}, {true, 0}};
  // With three copies the cursor runs 0, 1, 2 and then wraps to 0, without looking for an idle
  // copy.
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    GameObject* handed = PrefabPool::Spawn(spark, rows[i].activate);
    EXPECT_EQ(handed, copies[rows[i].copy]);
    // Row 1 asks for no activation, so copy 1 comes back inactive; the other rows give an active
    // copy.
    EXPECT_EQ(handed->activeSelf(), rows[i].copy == 0 || rows[i].activate);
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(PrefabPoolTest, CopiesOnlyDeactivateThemselvesAndComeBackToPlayAgain) {
  GameObject* spark = Prefab("spark");
  PrefabPool* pool = Pool({spark}, {1});
  GameObject* copy = pool->CopiesOf(spark)[0];
  for (auto* tidier : copy->GetComponentsInChildren<ParticleAutoDestruct>(true)) EXPECT_TRUE(tidier->onlyDeactivate);
  for (auto* fade : copy->GetComponentsInChildren<LightFade>(true)) EXPECT_FALSE(fade->destroyAtEnd);
  // The prefab itself is left as it was.
  EXPECT_FALSE(spark->GetComponent<ParticleAutoDestruct>()->onlyDeactivate);
  EXPECT_TRUE(spark->GetComponent<LightFade>()->destroyAtEnd);

  // A raw pointer cannot tell a destroyed copy from an inactive one; this reference turns false on
  // destruction.
  const engine::Ref<GameObject> kept(copy);
  // The second round shows that a copy which switched itself off plays from the start when it is
  // activated again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(PrefabPool::Spawn(spark, true), copy);
    EXPECT_TRUE(copy->GetComponent<engine::ParticleSystem>()->isPlaying());
    // Emission for 0.2 s and a lifetime of 0.2 s end after about 0.4 s, so 1.1 s leaves time for
    // the copy to deactivate.
    RunFor(1.1f);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(copy->activeSelf());
  }
}

TEST_F(PrefabPoolTest, PreloadingAgainAppendsAndTheCursorGoesOn) {
  GameObject* smoke = Prefab("smoke");
  PrefabPool* pool = Pool({smoke}, {2});
  // Moves the cursor to copy 1 before the pool grows from 2 to 5 copies.
  const GameObject* first = PrefabPool::Spawn(smoke, false);
  PrefabPool::Preload(smoke, 3);
  const std::vector<GameObject*> copies = pool->CopiesOf(smoke);
  ASSERT_EQ(copies.size(), 5u);
  EXPECT_EQ(copies[0], first);
  // Goes on with copies 1 to 4, old and new alike, and wraps only after the fifth; a cursor reset
  // by Preload would give copy 0 first.
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(PrefabPool::Spawn(smoke, false), copies[i]);
  EXPECT_EQ(PrefabPool::Spawn(smoke, false), copies[0]);
}

TEST_F(PrefabPoolTest, UnloadingDestroysEveryCopyAndAFurtherHandOutIsAnError) {
  GameObject* spark = Prefab("spark");
  PrefabPool* pool = Pool({spark}, {2});
  const engine::Ref<GameObject> active(PrefabPool::Spawn(spark, true));
  // Copy 1 has not been handed out yet, so one active and one idle copy are both seen to go.
  const engine::Ref<GameObject> idle(pool->CopiesOf(spark)[1]);
  PrefabPool::Unload(spark);
  // Run frames before reading the references, so that the destruction has taken effect.
  Frames();
  EXPECT_FALSE(active);
  EXPECT_FALSE(idle);
  // The prefab still exists but has no pool now: the result is null, with one error giving its
  // name and instance id.
  EXPECT_EQ(PrefabPool::Spawn(spark, true), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("spark"), std::string::npos);
  EXPECT_NE(errors[0].find(std::to_string(spark->GetInstanceID())), std::string::npos);
  // Unloading a prefab that is already unloaded is only a warning.
  PrefabPool::Unload(spark);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("spark"), std::string::npos);
}

TEST_F(PrefabPoolTest, GapsInTheSceneDataMakeEmptyPoolsWithoutErrors) {
  GameObject* spark = Prefab("spark");
  GameObject* smoke = Prefab("smoke");
  GameObject* dust = Prefab("dust");
  // A missing prefab, no count for the last one, and a count of 0.
  PrefabPool* pool = Pool({spark, nullptr, smoke, dust}, {0, 4, 1});
  // By index, spark gets 0, the null entry's 4 is passed over, smoke gets 1 and dust, beyond the
  // end of counts, gets none.
  EXPECT_TRUE(pool->get_Ready());
  EXPECT_TRUE(pool->CopiesOf(spark).empty());
  EXPECT_EQ(pool->CopiesOf(smoke).size(), 1u);
  EXPECT_TRUE(pool->CopiesOf(dust).empty());
  // An empty pool also yields null but logs no error, unlike a prefab that was unloaded.
  EXPECT_EQ(PrefabPool::Spawn(spark, true), nullptr);
  EXPECT_EQ(PrefabPool::Spawn(dust, true), nullptr);
  EXPECT_EQ(PrefabPool::Spawn(nullptr, true), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrefabPoolTest, TheLastPoolToWakeServesEveryone) {
  // Must come before the first pool is made: with none awake these calls throw, while Instance
  // returns null.
  EXPECT_THROW(PrefabPool::Spawn(nullptr, true), std::logic_error);
  EXPECT_THROW(PrefabPool::IsReady(), std::logic_error);
  GameObject* spark = Prefab("spark");
  PrefabPool* older = Pool({}, {});
  EXPECT_EQ(PrefabPool::Instance(), older);
  EXPECT_TRUE(warnings.empty());
  PrefabPool* newer = Pool({}, {});
  EXPECT_EQ(PrefabPool::Instance(), newer);
  ASSERT_EQ(warnings.size(), 1u);
  // The older pool's own preloading goes to the newer one.
  older->prefabs.emplace_back(spark);
  older->counts = {2};
  // Started by hand, since the frames in Pool ran its Start while its lists were still empty.
  older->Start();
  EXPECT_TRUE(older->CopiesOf(spark).empty());
  EXPECT_EQ(newer->CopiesOf(spark).size(), 2u);
  // The older pool is still alive, yet it does not take over again once the newer one is gone.
  engine::Object::DestroyImmediate(newer->gameObject());
  EXPECT_EQ(PrefabPool::Instance(), nullptr);
}

TEST_F(PrefabPoolTest, CopiesCanBeHiddenFromTheHierarchy) {
  for (const bool hide : {false, true}) {
    SCOPED_TRACE(hide);
    GameObject* object = GameObject::Create("pool");
    auto* pool = object->AddComponent<PrefabPool>();
    // Set after the component woke on its active object, so the flag has to be read when a copy is
    // made, not on waking.
    pool->hideInHierarchy = hide;
    GameObject* spark = Prefab("spark");
    pool->AddToPool(spark, 1);
    EXPECT_EQ(pool->CopiesOf(spark)[0]->hideFlags(),
              hide ? engine::HideFlags::HideInHierarchy : engine::HideFlags::None);
    engine::Object::DestroyImmediate(object);
  }
}

}  // namespace

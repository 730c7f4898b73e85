/*
 * Checks how dfMaterialCache lends out materials for a base: the base itself first, then a
 * different copy for each further Lookup, until Reset starts the same sequence again. The cache is
 * static state shared by the tests, so the fixture empties it after each one. The later tests
 * cover lifetime: copies go with Clear or with their base, while the base is left alone.
 */
#include "ui/core/df_material_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/debug.h"

namespace {

class dfMaterialCacheTest : public ::testing::Test {
 protected:
  // Runs after the test body's local base materials are gone, so Clear meets entries whose base no
  // longer exists.
  void TearDown() override { dfMaterialCache::Clear(); }
};

TEST_F(dfMaterialCacheTest, HandsOutTheBaseThenCopiesAndTheSameAfterReset) {
  engine::Material base(nullptr, "Atlas");
  engine::Material* first = dfMaterialCache::Lookup(&base);
  engine::Material* second = dfMaterialCache::Lookup(&base);
  engine::Material* third = dfMaterialCache::Lookup(&base);
  EXPECT_EQ(first, &base);
  EXPECT_NE(second, &base);
  EXPECT_NE(third, second);
  // "Atlas" has no digit, so the 3 must come from the cache numbering its copies.
  EXPECT_NE(third->name().find('3'), std::string::npos);
  dfMaterialCache::Reset();
  EXPECT_EQ(dfMaterialCache::Lookup(&base), first);
  EXPECT_EQ(dfMaterialCache::Lookup(&base), second);
  EXPECT_EQ(dfMaterialCache::Lookup(&base), third);
}

TEST_F(dfMaterialCacheTest, ClearDestroysCopiesButNotTheBase) {
  engine::Material base;
  dfMaterialCache::Lookup(&base);
  engine::Ref<engine::Material> copy = dfMaterialCache::Lookup(&base);
  ASSERT_TRUE(copy);
  dfMaterialCache::Clear();
  EXPECT_FALSE(copy);
  EXPECT_FALSE(base.isDestroyed());
  EXPECT_EQ(dfMaterialCache::Lookup(&base), &base);
}

TEST_F(dfMaterialCacheTest, NullOrDestroyedBaseLogsAndGivesNull) {
  int errors = 0;
  auto token = engine::Debug::AddListener([&](engine::LogType type, const std::string&) {
    errors += type == engine::LogType::Error ? 1 : 0;
  });
  EXPECT_EQ(dfMaterialCache::Lookup(nullptr), nullptr);
  auto doomed = std::make_unique<engine::Material>();
  // The unique_ptr still holds the memory, so the next Lookup sees a destroyed object rather than
  // freed storage.
  engine::Object::DestroyImmediate(doomed.get());
  EXPECT_EQ(dfMaterialCache::Lookup(doomed.get()), nullptr);
  engine::Debug::RemoveListener(token);
  EXPECT_EQ(errors, 2);
}

TEST_F(dfMaterialCacheTest, CopiesOfAGoneBaseAreDroppedWithIt) {
  auto base = std::make_unique<engine::Material>(nullptr, "Loaded");
  dfMaterialCache::Lookup(base.get());
  const engine::Ref<engine::Material> copy = dfMaterialCache::Lookup(base.get());
  ASSERT_TRUE(copy);
  // The atlas unloads its material and makes a new one on the next load.
  engine::Object::DestroyImmediate(base.get());
  base.reset();
  engine::Material reloaded(nullptr, "Loaded");
  EXPECT_EQ(dfMaterialCache::Lookup(&reloaded), &reloaded);
  EXPECT_FALSE(copy);
}

}  // namespace

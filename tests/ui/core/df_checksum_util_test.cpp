#include "ui/core/df_checksum_util.h"

#include <gtest/gtest.h>

#include "engine/debug.h"
#include "ui/core/df_material_cache.h"

namespace {

TEST(dfChecksumUtil, FoldsWithTheIeeeTable) {
  EXPECT_EQ(dfChecksumUtil::Calculate(0xFFFFFFFFu, 1), 0x66074786u);
  EXPECT_EQ(dfChecksumUtil::Calculate(0, 0), 0u);
}

TEST(dfChecksumUtil, PathChecksumDependsOnAncestorsNotSiblings) {
  auto path = [](std::uint32_t parent, std::uint32_t self) {
    return dfChecksumUtil::Calculate(dfChecksumUtil::Calculate(dfChecksumUtil::InitialValue, parent), self);
  };
  EXPECT_EQ(path(3, 7), path(3, 7));
  EXPECT_NE(path(3, 7), path(4, 7));
  EXPECT_NE(path(3, 7), path(3, 8));
}

class dfMaterialCacheTest : public ::testing::Test {
 protected:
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
  engine::Object::DestroyImmediate(doomed.get());
  EXPECT_EQ(dfMaterialCache::Lookup(doomed.get()), nullptr);
  engine::Debug::RemoveListener(token);
  EXPECT_EQ(errors, 2);
}

}  // namespace

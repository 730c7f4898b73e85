#include "ui/core/df_checksum_util.h"

#include <gtest/gtest.h>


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

}  // namespace

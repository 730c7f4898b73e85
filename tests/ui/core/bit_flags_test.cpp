/*
 * Checks the flag helpers on small binary masks, where an empty mask counts as present for HasAll
 * but gives HasAny nothing to find.
 */
#include "ui/core/bit_flags.h"

#include <gtest/gtest.h>

namespace {

TEST(BitFlags, TestsAndEdits) {
  EXPECT_TRUE(BitFlags::HasAll(0b0110, 0b0100));
  // One of the two bits is missing; HasAny accepts the same pair.
  EXPECT_FALSE(BitFlags::HasAll(0b0110, 0b1100));
  EXPECT_TRUE(BitFlags::HasAll(0b0110, 0));
  EXPECT_TRUE(BitFlags::HasAny(0b0110, 0b1100));
  EXPECT_FALSE(BitFlags::HasAny(0b0110, 0));
  EXPECT_EQ(BitFlags::Set(0b0110, 0b1001), 0b1111);
  EXPECT_EQ(BitFlags::SetOrClear(0b0110, 0b0100, false), 0b0010);
  EXPECT_EQ(BitFlags::SetOrClear(0b0110, 0b1000, true), 0b1110);
  // The sign bit is a flag like any other.
  EXPECT_TRUE(BitFlags::HasAll(-1, static_cast<int>(0x80000000u)));
}

}  // namespace

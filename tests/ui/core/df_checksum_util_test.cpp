/*
 * Compares the checksum's fold of a 32-bit value with a plain bit-by-bit version, on chosen edge
 * values and on many random pairs, and then chains two folds to show that a path's checksum
 * depends on each step.
 */
#include "ui/core/df_checksum_util.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

TEST(dfChecksumUtil, FoldsWithTheIeeeTable) {
  EXPECT_EQ(dfChecksumUtil::Calculate(0xFFFFFFFFu, 1), 0x66074786u);
  // Zero folded into zero stays zero, so the fold itself inverts nothing before or after.
  EXPECT_EQ(dfChecksumUtil::Calculate(0, 0), 0u);
}

// The fold one byte at a time, least significant first, as the checksum is defined.
std::uint32_t FoldBytewise(std::uint32_t crc, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) {
    crc ^= (value >> (8 * k)) & 0xFFu;
    // Eight shifts per byte; the polynomial is mixed in when the bit shifted out is 1.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc;
}

TEST(dfChecksumUtil, FoldsAsFourByteSteps) {
  struct Case {
    std::uint32_t checksum, value;
  };
  const Case edges[] = {{0, 0},          {0xFFFFFFFFu, 0},          {0, 0xFFFFFFFFu}, {0xFFFFFFFFu, 0xFFFFFFFFu},
                        {0x80000000u, 1}, {1, 0x80000000u},          {0x12345678u, 0x9ABCDEF0u},
                        {0xFFFFFFFFu, 0x7FFFFFFFu}, {0x000000FFu, 0xFF000000u}};
  for (const Case& c : edges) {
    EXPECT_EQ(dfChecksumUtil::Calculate(c.checksum, c.value), FoldBytewise(c.checksum, c.value))
        << c.checksum << " " << c.value;
  }
  // The fixed seed gives the same pairs on each run, so a failure can be repeated.
  std::mt19937 random(19);
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t checksum = random();
    const std::uint32_t value = random();
    ASSERT_EQ(dfChecksumUtil::Calculate(checksum, value), FoldBytewise(checksum, value)) << checksum << " " << value;
  }
}

TEST(dfChecksumUtil, PathChecksumDependsOnAncestorsNotSiblings) {
  auto path = [](std::uint32_t parent, std::uint32_t self) {
    // The parent goes in first and its result is the start for the item itself, so 7 under 3
    // differs from 7 under 4.
    return dfChecksumUtil::Calculate(dfChecksumUtil::Calculate(dfChecksumUtil::InitialValue, parent), self);
  };
  EXPECT_EQ(path(3, 7), path(3, 7));
  EXPECT_NE(path(3, 7), path(4, 7));
  EXPECT_NE(path(3, 7), path(3, 8));
}

}  // namespace

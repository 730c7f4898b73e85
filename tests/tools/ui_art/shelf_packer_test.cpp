/*
 * Checks that rectangles packed into one texture keep their padding, that the texture's sides are
 * powers of two, and which inputs are refused. Pack's result tests false on a refusal; otherwise
 * places[i] belongs to sizes[i], as the order of the input is kept. The geometric rules sit in one
 * helper, which the mixed-size test runs on each of its rows.
 */
#include "tools/ui_art/shelf_packer.h"

#include <gtest/gtest.h>

namespace ui_art {
namespace {

// Every rectangle inside the texture with `padding` free around it, none overlapping.
void ExpectValidPacking(const std::vector<PackSize>& sizes, const PackResult& result, int padding) {
  ASSERT_EQ(result.places.size(), sizes.size());
  // A power of two shares no bit with the number below it: 128 & 127 is 0, while 96 & 95 is 64.
  EXPECT_EQ(result.width & (result.width - 1), 0) << "width is a power of two";
  EXPECT_EQ(result.height & (result.height - 1), 0) << "height is a power of two";
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const PackPlace& a = result.places[i];
    EXPECT_GE(a.x, padding);
    EXPECT_GE(a.y, padding);
    EXPECT_LE(a.x + sizes[i].width + padding, result.width);
    EXPECT_LE(a.y + sizes[i].height + padding, result.height);
    for (std::size_t j = i + 1; j < sizes.size(); ++j) {
      const PackPlace& b = result.places[j];
      // One axis is enough to keep two rectangles apart. With padding 2, a rectangle 10 wide at x
      // = 2 ends at 12, so a neighbour to its right may start at 14.
      const bool apart = a.x + sizes[i].width + padding <= b.x || b.x + sizes[j].width + padding <= a.x ||
                         a.y + sizes[i].height + padding <= b.y || b.y + sizes[j].height + padding <= a.y;
      EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " are too close";
    }
  }
}

TEST(ShelfPacker, PacksMixedSizesApartInsideAPowerOfTwo) {
  struct Row {
    const char* name;
    std::vector<PackSize> sizes;
    int padding;
  };
  std::vector<PackSize> many;
  // Varied but repeatable sizes, 8 to 97 wide and 8 to 77 high; i = 3 gives 29 x 27.
  for (int i = 0; i < 60; ++i) many.push_back({8 + (i * 37) % 90, 8 + (i * 53) % 70});
  const Row rows[] = {
      {"one", {{10, 10}}, 2},
      {"equal squares", std::vector<PackSize>(16, {32, 32}), 2},
      {"mixed", many, 2},
      {"no padding", many, 0},
      {"a wide strip and small ones", {{500, 4}, {4, 4}, {4, 4}, {60, 60}}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto result = ShelfPacker::Pack(row.sizes, row.padding);
    ASSERT_TRUE(result);
    ExpectValidPacking(row.sizes, *result, row.padding);
  }
}

// Four a side need 4 * 29 + 5 * 2 = 126. A 256 x 64 strip has the same area and would hold them
// too, at 250 x 64, so this pins the preference for the square.
TEST(ShelfPacker, ChoosesTheSmallestSquarestTexture) {
  // Sixteen 29 x 29 squares with 2 of padding fill 126 of 128 each way: a square, not a strip.
  const auto result = ShelfPacker::Pack(std::vector<PackSize>(16, {29, 29}), 2);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->width, 128);
  EXPECT_EQ(result->height, 128);
}

TEST(ShelfPacker, RefusesEmptyAndOversizedRectangles) {
  EXPECT_FALSE(ShelfPacker::Pack({{0, 10}}, 2));
  EXPECT_FALSE(ShelfPacker::Pack({{10, -1}}, 2));
  // Padding counts on both sides: kMaxSide + 2 is too wide, while kMaxSide - 2 fits exactly.
  EXPECT_FALSE(ShelfPacker::Pack({{ShelfPacker::kMaxSide, 10}}, 1));
  EXPECT_TRUE(ShelfPacker::Pack({{ShelfPacker::kMaxSide - 2, 10}}, 1));
  // An empty list packs into the smallest texture.
  const auto none = ShelfPacker::Pack({}, 2);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->places.empty());
}

}  // namespace
}  // namespace ui_art

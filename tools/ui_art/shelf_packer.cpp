/*
 * Finds the smallest power-of-two texture for a set of rectangles by laying them out once per
 * candidate width. Pack rejects unusable sizes and fixes one visiting order, PackInto places that
 * order at each width and reports the height used, and Pack compares the rounded areas.
 */
#include "tools/ui_art/shelf_packer.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace ui_art {
namespace {

int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p *= 2;
  return p;
}

}  // namespace

std::optional<int> ShelfPacker::PackInto(int width, const std::vector<PackSize>& sizes, const std::vector<int>& order,
                                         int padding, std::vector<PackPlace>& places) {
  int x = padding;
  int shelfTop = padding;
  int shelfHeight = 0;
  for (const int i : order) {
    const PackSize& s = sizes[i];
    if (s.width + 2 * padding > width) return std::nullopt;
    // With padding 2 and width 64, a 30-wide rectangle moves x from 2 to 34; a second needs 34 +
    // 30 + 2 = 66, so it starts a new shelf.
    if (x + s.width + padding > width) {
      shelfTop += shelfHeight + padding;
      x = padding;
      shelfHeight = 0;
    }
    // Indexed by the caller's position, not the sorted one, so places line up with sizes.
    places[i] = {x, shelfTop};
    x += s.width + padding;
    shelfHeight = std::max(shelfHeight, s.height);
  }
  return shelfTop + shelfHeight + padding;
}

std::optional<PackResult> ShelfPacker::Pack(const std::vector<PackSize>& sizes, int padding) {
  padding = std::max(padding, 0);
  for (const PackSize& s : sizes) {
    if (s.width <= 0 || s.height <= 0 || s.width + 2 * padding > kMaxSide || s.height + 2 * padding > kMaxSide) {
      return std::nullopt;
    }
  }
  // Tallest first, then widest, then as given: the same sizes always pack the same way.
  std::vector<int> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
    return sizes[a].width > sizes[b].width;
  });
  std::optional<PackResult> best;
  long long bestArea = 0;
  for (int width = 64; width <= kMaxSide; width *= 2) {
    std::vector<PackPlace> places(sizes.size());
    const std::optional<int> used = PackInto(width, sizes, order, padding, places);
    if (!used || *used > kMaxSide) continue;
    const int height = NextPowerOfTwo(*used);
    const long long area = static_cast<long long>(width) * height;
    // Of equal areas the squarer texture wins.
    const bool squarer = best && area == bestArea && std::abs(width - height) < std::abs(best->width - best->height);
    if (!best || area < bestArea || squarer) {
      best = PackResult{width, height, std::move(places)};
      bestArea = area;
    }
  }
  // Still empty when the rectangles fit singly but not together at any width.
  return best;
}

}  // namespace ui_art

/*
 * Checks a map that iterates in insertion order while still finding entries by key. The order and
 * the key lookup must stay in step, so the tests change the map and then compare the two through
 * the helpers below. Erasing is the critical operation, because entries behind the gap move
 * forward and their recorded positions must follow.
 */
#include "engine/ordered_map.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

using Map = OrderedMap<std::string, int>;

// Reads the order through iteration alone, so a wrong lookup index cannot hide a wrong order.
std::vector<std::string> Keys(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : map) keys.push_back(k);
    return keys;
}

// Each key's IndexOf must agree with its position in iteration, or lookups
// after an erase land on the wrong entry.
void ExpectIndexConsistent(const Map& map) {
    std::size_t i = 0;
    for (const auto& [k, v] : map) {
        EXPECT_EQ(map.IndexOf(k), i) << k;
        // ASSERT rather than EXPECT, because the next line dereferences the result.
        ASSERT_NE(map.Find(k), nullptr) << k;
        EXPECT_EQ(*map.Find(k), v) << k;
        ++i;
    }
}

TEST(OrderedMap, IteratesInInsertionOrderNotHashOrder) {
    Map map;
    // Neither sorted nor reverse sorted, so a container that orders its keys would fail.
    const std::vector<std::string> keys = {"zeta", "alpha", "mid", "beta", "omega", "a", "zz"};
    for (std::size_t i = 0; i < keys.size(); ++i) map.insert_or_assign(keys[i], static_cast<int>(i));
    EXPECT_EQ(Keys(map), keys);
    EXPECT_EQ(map.size(), keys.size());
    ExpectIndexConsistent(map);
}

TEST(OrderedMap, AssignKeepsPlaceEraseKeepsOrderReinsertGoesLast) {
    Map map{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    // False means the key was already present: the value changes but its place does not.
    EXPECT_FALSE(map.insert_or_assign("b", 20));
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(*map.Find("b"), 20);

    EXPECT_TRUE(map.erase("b"));
    EXPECT_FALSE(map.erase("b"));
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_FALSE(map.contains("b"));
    EXPECT_EQ(map.Find("b"), nullptr);
    // With b gone, c and d move from positions 2 and 3 to 1 and 2.
    ExpectIndexConsistent(map);

    EXPECT_TRUE(map.insert_or_assign("b", 5));
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"a", "c", "d", "b"}));
    ExpectIndexConsistent(map);

    // Covers both ends: erasing the first entry shifts all the others, erasing the last shifts
    // none.
    EXPECT_TRUE(map.erase("a"));
    EXPECT_TRUE(map.erase("b"));
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "d"}));
    ExpectIndexConsistent(map);
}

TEST(OrderedMap, SubscriptTryInsertAndClear) {
    Map map;
    // A missing key starts at 0, so x becomes 2 here and 5 after the second addition; the bare y
    // below is inserted just by being named.
    map["x"] += 2;
    map["y"];
    map["x"] += 3;
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(map["x"], 5);
    EXPECT_EQ(map["y"], 0);
    // Unlike insert_or_assign, this leaves the existing value 5 alone.
    EXPECT_FALSE(map.try_insert("x", 9));
    EXPECT_EQ(map["x"], 5);
    EXPECT_TRUE(map.try_insert("z", 9));
    EXPECT_EQ(map.at_index(2).first, "z");
    EXPECT_EQ(map.find("nope"), map.end());
    EXPECT_EQ(map.find("y")->second, 0);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_FALSE(map.contains("x"));
    // Reusing an old key after clear must start again at position 0; a leftover index entry would
    // show here.
    map["x"] = 1;
    EXPECT_EQ(map.IndexOf("x"), 0u);
}

}  // namespace
}  // namespace engine

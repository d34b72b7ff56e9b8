/*
 * Checks that a string-keyed map lists its keys in the order of insertion through replacing,
 * erasing and failed lookups.
 */
#include "common/ordered_map.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(OrderedMap, KeepsInsertionOrderAndReplacesInPlace)
{
    OrderedMap<int> map{{"b", 1}, {"a", 2}};
    map.insert_or_assign("c", 3);
    // Replacing "b" changes its value but keeps it in first place.
    map.insert_or_assign("b", 9);
    EXPECT_EQ(map.keys(), (std::vector<std::string>{"b", "a", "c"}));
    ASSERT_NE(map.get("b"), nullptr);
    EXPECT_EQ(*map.get("b"), 9);
    EXPECT_TRUE(map.erase("a"));
    EXPECT_FALSE(map.erase("a"));
    EXPECT_EQ(map.keys(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(map.get("missing"), nullptr);
}

}  // namespace
}  // namespace orv

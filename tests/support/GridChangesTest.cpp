// The sets a notification names its lines and columns in: runs joined
// whatever order they come in, and "all" once there are too many to list.
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <utility>

#include "support/GridChangesText.h"

namespace marlwick {
namespace {

IndexSet setOf(std::initializer_list<std::pair<int32_t, int32_t>> runs) {
    IndexSet set;
    for (const auto& [first, last] : runs) set.add(first, last);
    return set;
}

TEST(IndexSet, RunsAreJoinedInWhateverOrderTheyCome) {
    struct Case {
        std::initializer_list<std::pair<int32_t, int32_t>> added;
        const char* is;
    };
    const Case cases[] = {
        {{{1, 1}, {2, 2}, {3, 3}}, "1-3"},
        {{{4, 6}, {1, 3}}, "1-6"},                       // touching, the later one first
        {{{5, 5}, {1, 1}, {3, 3}}, "1,3,5"},             // apart, sorted
        {{{10, 12}, {1, 2}, {5, 5}, {2, 11}}, "1-12"},   // one run swallowing three
        {{{1, 9}, {3, 4}}, "1-9"},                       // inside one
        {{{7, 3}}, ""},                                  // last before first: nothing
        {{{INT_MAX, INT_MAX}, {INT_MAX - 1, INT_MAX - 1}}, "2147483646-2147483647"},
        {{{INT_MIN + 1, INT_MIN + 1}, {INT_MIN, INT_MIN}}, "-2147483648--2147483647"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(setOf(c.added)), c.is) << c.is;
}

TEST(IndexSet, PastTheLimitItStandsForEveryIndex) {
    IndexSet set;
    for (int32_t i = 0; i < static_cast<int32_t>(IndexSet::kMaxRuns); ++i) set.add(2 * i);
    EXPECT_FALSE(set.all());
    EXPECT_TRUE(set.contains(30));
    EXPECT_FALSE(set.contains(31));
    set.add(100);
    EXPECT_TRUE(set.all());
    EXPECT_TRUE(set.runs().empty());
    EXPECT_TRUE(set.contains(31));
    set.add(5);
    EXPECT_TRUE(set.all()) << "stays all";
}

TEST(GridChanges, AddJoinsTheSetsAndTheFlags) {
    GridChanges a;
    EXPECT_TRUE(a.empty());
    a.checks.add(2);
    a.matchedByHand = true;
    a.matches.add(2);
    GridChanges b;
    b.checks.add(3);
    b.matches.addAll();
    b.matchedByRun = true;
    b.headerLine = true;
    a.add(b);
    EXPECT_EQ(describe(a), "checks 2-3; matches all by hand and run; header line");
    EXPECT_TRUE(a.document());
    EXPECT_FALSE(a.empty());
}

}  // namespace
}  // namespace marlwick

// Name keys and the quick sort behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "matching/modSortingFunctions.h"
#include "support/Fault.h"

namespace marlwick {
namespace {

using modSortingFunctions::MakeNameKey;
using modSortingFunctions::SortStrings;

// A key is built by splitting the name at spaces, then sorting the words by byte value and joining
// them, with a-z raised to capitals and everything but A-Z and digits left out. In 'Smith John',
// John sorts first and the key is JOHNSMITH, so both word orders give one key.
TEST(MakeNameKey, Cases) {
    struct Case {
        const char* name;
        const char* key;
    };
    const Case cases[] = {
        {"John Smith", "JOHNSMITH"},
        {"Smith John", "JOHNSMITH"},
        {"Smith  John.", "JOHNSMITH"},
        {"  John   Smith  ", "JOHNSMITH"},
        {"O'Brien Mary", "MARYOBRIEN"},
        {"smith John", "JOHNSMITH"},  // words ordered before upper-casing:
        {"Smith john", "SMITHJOHN"},  // 'S' < 'j', but 'J' < 's'
        {"brown, tom", "BROWNTOM"},
        {"Tom Brown", "BROWNTOM"},
        {"ab a", "AAB"},  // a word that begins another comes first
        {"Unit 42", "42UNIT"},
        {"Tom\tBrown", "TOMBROWN"},  // only spaces separate words
        {"Mary\r\nSmith", "MARYSMITH"},
        {"Seán Ó Briain", "BRIAINSEN"},  // letters outside A-Z are dropped
        {"Zoë Kelly", "KELLYZO"},
        {"\xC4\xB1van", "VAN"},  // a dotless i is not upper-cased into I
        {"-", ""},
        {"'. ,;", ""},
        {"", ""},
        {"    ", ""},
        {"\"\"", ""},
        {"a-b c_d", "ABCD"},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeNameKey(c.name), c.key) << '"' << c.name << '"';
}

TEST(MakeNameKey, RunsTheMessagePassOnlyForANameWithWords) {
    int passes = 0;
    const auto pass = [&] { ++passes; };
    MakeNameKey("", pass);
    EXPECT_EQ(passes, 0) << "an empty name has no word to sort";
    MakeNameKey("Mary", pass);
    EXPECT_EQ(passes, 1);
    passes = 0;
    // One space splits into two empty words, so the sort still has a range to partition although
    // the key comes out empty.
    MakeNameKey(" ", pass);
    EXPECT_GE(passes, 1) << "two empty words are still words";
}

TEST(MakeNameKey, AVeryLongNameDoesNotExhaustTheStack) {
    std::string name;
    std::vector<std::string> words;
    for (int i = 0; i < 100000; ++i) {
        // 7919 shares no factor with 100000, so the numbers cover 0 to 99999 without a repeat and
        // in scattered order. The largest product, 7919 * 99999, still fits a 32-bit int.
        words.push_back((i % 3 ? "b" : "a") + std::to_string((i * 7919) % 100000));
        name += words.back() + ' ';
    }
    std::sort(words.begin(), words.end());
    std::string expected;
    for (const std::string& word : words) expected += word;
    std::transform(expected.begin(), expected.end(), expected.begin(), [](char c) { return c == 'a' ? 'A' : c == 'b' ? 'B' : c; });
    EXPECT_EQ(MakeNameKey(name), expected);
    EXPECT_EQ(MakeNameKey(std::string(200000, ' ')), "");
}

// The quick sort as a plain transcription, two recursive calls and all, to
// check the production sort against: same order, same number of message passes
// (which depends on the pivot choice).
void referenceSort(std::vector<std::string>& items, int32_t lo, int32_t hi, int& passes) {
    int32_t i = lo;
    int32_t j = hi;
    // This must come before the pivot is read: for an empty vector lo is 0 and hi is -1, the
    // midpoint rounds to 0, and items[0] does not exist.
    if (lo > hi) return;
    // The pivot is a copy because the swaps below may move the item it came from. nearbyint rounds
    // halves to even by default, so 0.5 gives 0 and 1.5 gives 2.
    const std::string pivot = items[static_cast<std::size_t>(std::nearbyint((lo + hi) / 2.0))];
    while (i <= j) {
        ++passes;
        while (items[i] < pivot && i < hi) ++i;
        while (pivot < items[j] && j > lo) --j;
        // Equal indexes swap an item with itself, and both still step so that they cross and the
        // loop ends.
        if (i <= j) {
            std::swap(items[i], items[j]);
            ++i;
            --j;
        }
    }
    if (lo < j) referenceSort(items, lo, j, passes);
    if (i < hi) referenceSort(items, i, hi, passes);
}

TEST(SortStrings, MatchesTheTranscriptionOnRandomArrays) {
    std::mt19937 rng(7);
    const char* const pool[] = {"", "a", "ab", "B", "b", "Smith", "smith", "Ó", "42", "a"};
    for (int trial = 0; trial < 500; ++trial) {
        std::vector<std::string> items(rng() % 40);
        for (auto& item : items) item = pool[rng() % 10];
        const int32_t hi = static_cast<int32_t>(items.size()) - 1;
        const int32_t lo = items.empty() ? 0 : static_cast<int32_t>(rng() % items.size());

        std::vector<std::string> expected = items;
        int expectedPasses = 0;
        referenceSort(expected, lo, hi, expectedPasses);
        int passes = 0;
        SortStrings(items, lo, hi, [&] { ++passes; });

        ASSERT_EQ(items, expected) << "trial " << trial;
        ASSERT_EQ(passes, expectedPasses) << "trial " << trial;
        // Agreement with the transcription alone would not show that the order is right, so the
        // sorted tail is checked as well.
        ASSERT_TRUE(std::is_sorted(items.begin() + lo, items.end()));
    }
}

TEST(SortStrings, TheMidpointRoundsHalfToEven) {
    // lo 0 and hi 3 give the pivot item 2 ("d"): three passes. A midpoint
    // truncated to item 1 would take four.
    std::vector<std::string> items{"a", "c", "d", "b"};
    int passes = 0;
    // Pass one swaps d and b around pivot d, pass two orders a, c, b around c, and pass three
    // finds a and b already in place around a.
    SortStrings(items, 0, 3, [&] { ++passes; });
    EXPECT_EQ(items, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(passes, 3);
}

TEST(SortStrings, EmptyAndBadRanges) {
    std::vector<std::string> none;
    int passes = 0;
    SortStrings(none, 0, -1, [&] { ++passes; });
    EXPECT_EQ(passes, 0);

    std::vector<std::string> items{"c", "b", "a"};
    SortStrings(items, 2, 1);
    EXPECT_EQ(items, (std::vector<std::string>{"c", "b", "a"})) << "lo > hi moves nothing";
    // Both bounds are inclusive, so hi 3 is one past the last item. The range is checked before
    // anything moves, as the unchanged items below show.
    EXPECT_THROW(SortStrings(items, 0, 3), Fault);
    EXPECT_THROW(SortStrings(items, -1, 1), Fault);
    EXPECT_EQ(items, (std::vector<std::string>{"c", "b", "a"}));
    SortStrings(items, 1, 2);
    EXPECT_EQ(items, (std::vector<std::string>{"c", "a", "b"}));
}

}  // namespace
}  // namespace marlwick

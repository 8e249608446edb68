// The word sort's worst case: an adversary against its pivot rule, the order
// that defeats the middle pivot, and every kind of input sorted right with the
// message pass still running.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "matching/modSortingFunctions.h"
#include "support/CraftedWords.h"

namespace marlwick {
namespace {

using modSortingFunctions::SortRange;
using modSortingFunctions::SortStrings;

// The word sort as it was before its worst case was bounded: the same
// partition rounds, smaller part by recursion and larger part by the loop,
// but no fallback. The contrast the bounded sort is measured against.
template <typename T, typename Less>
void unboundedSort(std::vector<T>& items, int32_t lo, int32_t hi, Less& less) {
    const auto at = [&](int32_t k) -> T& { return items[static_cast<std::size_t>(k)]; };
    while (lo < hi) {
        int32_t i = lo;
        int32_t j = hi;
        const T pivot = at(static_cast<int32_t>(std::nearbyint((lo + hi) / 2.0)));
        while (i <= j) {
            while (less(at(i), pivot) && i < hi) ++i;
            while (less(pivot, at(j)) && j > lo) --j;
            if (i <= j) std::swap(at(i++), at(j--));
        }
        if (j - lo < hi - i) {
            unboundedSort(items, lo, j, less);
            lo = i;
        } else {
            unboundedSort(items, i, hi, less);
            hi = j;
        }
    }
}

// McIlroy's adversary ("A Killer Adversary for Quicksort"). The items are
// indices; every one starts as gas, which compares equal to gas and greater
// than any solid value. When two gas items meet, one is frozen to the next
// solid value (the pivot candidate, if it is one of them); a gas item that
// meets a solid one becomes the candidate. The answers stay consistent with
// the values the items end up with, so they are a real input, chosen as the
// sort goes to make its pivots as bad as possible.
class Adversary {
public:
    explicit Adversary(int32_t n) : m_gas(n), m_value(static_cast<std::size_t>(n), n) {}

    bool less(int32_t x, int32_t y) {
        ++comparisons;
        if (value(x) == m_gas && value(y) == m_gas) freeze(x == m_candidate ? x : y);
        if (value(x) == m_gas) m_candidate = x;
        else if (value(y) == m_gas) m_candidate = y;
        return value(x) < value(y);
    }
    // The input the adversary has made: solid items by their value, the gas
    // left over (all equal) after them.
    const std::vector<int32_t>& values() const { return m_value; }

    int64_t comparisons = 0;

private:
    int32_t& value(int32_t x) { return m_value[static_cast<std::size_t>(x)]; }
    void freeze(int32_t x) { value(x) = m_solid++; }

    int32_t m_gas;
    int32_t m_solid = 0;
    int32_t m_candidate = -1;
    std::vector<int32_t> m_value;
};

std::vector<int32_t> indices(int32_t n) {
    std::vector<int32_t> items(static_cast<std::size_t>(n));
    std::iota(items.begin(), items.end(), 0);
    return items;
}

double nLog2N(int32_t n) { return n * std::log2(n); }

// The bounded sort's comparisons stay below this many times n log2 n: at most
// 2 log2 n partition rounds of about n comparisons each, then a heap sort of
// about 2 n log2 n.
constexpr double kBound = 5;

TEST(WordSortAdversary, QuadraticWithoutTheBoundAndNLogNWithIt) {
    const int32_t n = 4000;
    Adversary unbounded(n);
    auto items = indices(n);
    auto askUnbounded = [&](int32_t x, int32_t y) { return unbounded.less(x, y); };
    unboundedSort(items, 0, n - 1, askUnbounded);
    EXPECT_GT(unbounded.comparisons, int64_t{n} * n / 8) << "the adversary defeats the plain middle pivot";

    for (const int32_t size : {n, 20000, 200000}) {
        Adversary adversary(size);
        auto sorted = indices(size);
        int passes = 0;
        SortRange(sorted, 0, size - 1, [&](int32_t x, int32_t y) { return adversary.less(x, y); }, [&] { ++passes; });
        EXPECT_LT(static_cast<double>(adversary.comparisons), kBound * nLog2N(size)) << size << " items";
        EXPECT_GT(passes, size) << "the heap sort the adversary forces runs the message pass";
        // The order the sort left must be the order of the values the
        // adversary settled on.
        const auto& value = adversary.values();
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), [&](int32_t x, int32_t y) {
            return value[static_cast<std::size_t>(x)] < value[static_cast<std::size_t>(y)];
        })) << size << " items";
    }
}

// The crafted order (built directly, as the benchmark uses it) against both.
TEST(WordSortAdversary, TheCraftedOrderIsQuadraticOnlyWithoutTheBound) {
    const auto rankLess = [](const std::vector<int32_t>& rank, int64_t& comparisons) {
        return [&rank, &comparisons](int32_t x, int32_t y) {
            ++comparisons;
            return rank[static_cast<std::size_t>(x)] < rank[static_cast<std::size_t>(y)];
        };
    };
    const int32_t n = 4000;
    const auto rank = test::middlePivotKillerRanks(n);
    int64_t unboundedComparisons = 0;
    auto items = indices(n);
    auto less = rankLess(rank, unboundedComparisons);
    unboundedSort(items, 0, n - 1, less);
    EXPECT_GT(unboundedComparisons, int64_t{n} * n / 4);

    for (const int32_t size : {n, 200000}) {
        const auto sizeRank = test::middlePivotKillerRanks(size);
        int64_t comparisons = 0;
        auto sorted = indices(size);
        SortRange(sorted, 0, size - 1, rankLess(sizeRank, comparisons));
        EXPECT_LT(static_cast<double>(comparisons), kBound * nLog2N(size)) << size << " items";
        for (int32_t p = 0; p < size; ++p)
            ASSERT_EQ(sizeRank[static_cast<std::size_t>(sorted[static_cast<std::size_t>(p)])], p) << size << " items";
    }
}

std::vector<std::string> wordsOfRanks(const std::vector<int32_t>& ranks) {
    const int width = test::wordWidthFor(static_cast<int32_t>(ranks.size()) + 1);
    std::vector<std::string> words;
    for (const int32_t r : ranks) words.push_back(test::rankWord(r, width));
    return words;
}

TEST(SortStrings, SortsEveryKindOfInputWithTheMessagePassRunning) {
    const int32_t n = 3000;
    std::mt19937 rng(11);
    std::vector<std::string> random;
    for (int32_t k = 0; k < n; ++k) random.push_back(std::string(1 + rng() % 3, static_cast<char>('a' + rng() % 5)));
    std::vector<std::string> ascending = wordsOfRanks(indices(n));
    std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
    std::vector<std::string> organPipe(ascending.begin(), ascending.begin() + n / 2);
    organPipe.insert(organPipe.end(), descending.begin() + n / 2, descending.end());
    Adversary adversary(n);
    auto played = indices(n);
    SortRange(played, 0, n - 1, [&](int32_t x, int32_t y) { return adversary.less(x, y); });

    struct Case {
        const char* name;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"random, many equal", random},
        {"ascending", ascending},
        {"descending", descending},
        {"organ pipe", organPipe},
        {"all equal", std::vector<std::string>(n, "smith")},
        {"crafted against the middle pivot", test::craftedWords(n)},
        {"made by the adversary", wordsOfRanks(adversary.values())},
    };
    for (const Case& c : cases) {
        // Items outside the range sort before ("!") and after ("~") every
        // word, so moving one of them would show.
        std::vector<std::string> items{"~"};
        items.insert(items.end(), c.words.begin(), c.words.end());
        items.emplace_back("!");
        std::vector<std::string> expected = items;
        std::sort(expected.begin() + 1, expected.end() - 1);

        int passes = 0;
        SortStrings(items, 1, n, [&] { ++passes; });
        EXPECT_EQ(items, expected) << c.name;
        EXPECT_GE(passes, 1) << c.name;

        // The same run counted: n log2 n comparisons at most, and never more
        // than one partition round's scan (the part's length plus two)
        // between two message passes, in the heap sort as well.
        items.assign(c.words.begin(), c.words.end());
        int64_t comparisons = 0;
        int64_t sincePass = 0;
        int64_t longestWithoutPass = 0;
        SortRange(
            items, 0, n - 1,
            [&](const std::string& a, const std::string& b) {
                ++comparisons;
                longestWithoutPass = std::max(longestWithoutPass, ++sincePass);
                return a < b;
            },
            [&] { sincePass = 0; });
        EXPECT_LT(static_cast<double>(comparisons), kBound * nLog2N(n)) << c.name;
        EXPECT_LE(longestWithoutPass, n + 2) << c.name;
    }
}

}  // namespace
}  // namespace marlwick

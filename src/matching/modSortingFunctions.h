#pragma once
// Name keys and the word sort behind them.
//
// A name key makes matching by name independent of word order, spacing,
// punctuation and letter case: the words are sorted in ordinal order (before
// any case change, so case can still change their order), joined, upper-cased
// and reduced to A-Z and 0-9.
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/Checked.h"
#include "support/Fault.h"

namespace marlwick::modSortingFunctions {

// The message pass the sort runs at every pass of its partitioning loop.
// Anything may run inside it, also calls back into the control. An empty
// function runs nothing.
using MessagePass = std::function<void()>;

// The name key of a name. The text is read whole before the first message
// pass, so storage behind `text` may change while the pass runs. Only a to z
// are upper-cased; every other letter is dropped with the punctuation.
std::string MakeNameKey(std::string_view text, const MessagePass& pass = {});

// MakeNameKey for one key after another, in buffers kept from key to key,
// so that a caller making many keys does not allocate for each.
class NameKeyBuilder {
public:
    // The name key of `text`, as MakeNameKey makes it; valid until the next
    // call.
    std::string_view make(std::string_view text, const MessagePass& pass = {});

private:
    std::string m_text;
    std::vector<std::string_view> m_words;
    std::string m_key;
};

// Sorts items lo..hi in place, ascending in ordinal (byte, so code point)
// order, by a quick sort on the middle item (the midpoint rounded half to
// even). Not stable. With lo > hi nothing moves and no pass runs; a range that
// reaches outside `items` raises a fault before anything moves.
//
// A part that is still unsorted after twice the logarithm of its length in
// partition rounds is finished by a heap sort, so no order of the words can
// make the sort quadratic. Equal words are indistinguishable, so the result
// is the same sorted sequence whichever way a part is finished.
void SortStrings(std::vector<std::string>& items, int32_t lo, int32_t hi, const MessagePass& pass = {});

// SortStrings over any items and strict weak order `less`; SortStrings is
// this with the ordinal order of strings. Generic so that the comparisons can
// be observed (counted, or answered by an adversary).
template <typename T, typename Less>
void SortRange(std::vector<T>& items, int32_t lo, int32_t hi, Less less, const MessagePass& pass = {});

namespace detail {

// Heap sort of items lo..hi. The message pass runs once per sift-down (each
// of the heap's build rounds and each extraction), so it runs at least once
// every 2 log2(length) comparisons, never less often than in a partition
// round of the same part.
template <typename T, typename Less>
void heapSort(std::vector<T>& items, int32_t lo, int32_t hi, Less& less, const MessagePass& pass) {
    using std::swap;
    const auto at = [&](int64_t k) -> T& { return items[static_cast<std::size_t>(lo + k)]; };
    const int64_t n = static_cast<int64_t>(hi) - lo + 1;
    // Moves the item at `root` down the heap of the first `size` items.
    const auto siftDown = [&](int64_t root, int64_t size) {
        if (pass) pass();
        for (;;) {
            int64_t child = 2 * root + 1;
            if (child >= size) return;
            if (child + 1 < size && less(at(child), at(child + 1))) ++child;
            if (!less(at(root), at(child))) return;
            swap(at(root), at(child));
            root = child;
        }
    };
    for (int64_t root = n / 2 - 1; root >= 0; --root) siftDown(root, n);
    for (int64_t end = n - 1; end > 0; --end) {
        swap(at(0), at(end));
        siftDown(0, end);
    }
}

// A part this short is left to the partition rounds whatever its budget: its
// worst case is a few hundred comparisons, and parts are disjoint, so short
// parts add at most a constant per item.
constexpr int64_t kShortPart = 16;

// The partition rounds on lo..hi with `budget` rounds left before the part is
// handed to the heap sort.
template <typename T, typename Less>
void quickSort(std::vector<T>& items, int32_t lo, int32_t hi, Less& less, const MessagePass& pass, int budget) {
    using std::swap;
    const auto at = [&](int32_t k) -> T& { return items[static_cast<std::size_t>(k)]; };

    // Each round of this loop is one call of the recursive sort on lo..hi. Of
    // the two parts a partition leaves, the smaller is sorted by recursion and
    // the larger by the next round, so the depth stays logarithmic even for a
    // name of many thousand words. The parts are disjoint and fixed before
    // either is sorted, so each part sees the same comparisons, swaps and
    // message passes as under two recursive calls; only which part goes first
    // may differ. Both parts inherit the budget left after their round, as the
    // two calls would.
    for (;;) {
        if (budget <= 0 && static_cast<int64_t>(hi) - lo + 1 > kShortPart) {
            heapSort(items, lo, hi, less, pass);
            return;
        }
        --budget;
        int32_t i = lo;
        int32_t j = hi;
        const T pivot = at(roundToInt32((static_cast<double>(lo) + hi) / 2));
        while (i <= j) {
            if (pass) pass();
            while (less(at(i), pivot) && i < hi) ++i;
            while (less(pivot, at(j)) && j > lo) --j;
            if (i <= j) {
                swap(at(i), at(j));
                ++i;
                --j;
            }
        }
        const bool sortLeft = lo < j;
        const bool sortRight = i < hi;
        if (sortLeft && sortRight) {
            if (j - lo < hi - i) {
                quickSort(items, lo, j, less, pass, budget);
                lo = i;
            } else {
                quickSort(items, i, hi, less, pass, budget);
                hi = j;
            }
        } else if (sortLeft) {
            hi = j;
        } else if (sortRight) {
            lo = i;
        } else {
            return;
        }
    }
}

}  // namespace detail

template <typename T, typename Less>
void SortRange(std::vector<T>& items, int32_t lo, int32_t hi, Less less, const MessagePass& pass) {
    if (lo > hi) return;
    require(lo >= 0 && static_cast<std::size_t>(hi) < items.size(), "sort range outside the items");
    // Twice floor(log2 n) rounds, as introsort allows: a middle pivot on any
    // ordinary input (random, sorted, reversed, all equal) stays well within
    // it, and an input that defeats the pivot costs at most that many rounds
    // of n comparisons before the heap sort's n log n takes over.
    const auto length = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo + 1);
    const int budget = 2 * (static_cast<int>(std::bit_width(length)) - 1);
    detail::quickSort(items, lo, hi, less, pass, budget);
}

}  // namespace marlwick::modSortingFunctions

#include "matching/modSortingFunctions.h"

#include <utility>

#include "support/Checked.h"
#include "support/Fault.h"
#include "support/TextSplit.h"

namespace marlwick::modSortingFunctions {

std::string MakeNameKey(std::string_view text, const MessagePass& pass) {
    std::vector<std::string> words;
    for (const std::string_view word : splitText(text, " ")) words.emplace_back(word);
    SortStrings(words, 0, checkedNarrow(static_cast<int64_t>(words.size())) - 1, pass);

    // Joining the trimmed words, upper-casing and keeping only A-Z and 0-9,
    // in one go: the words hold no spaces, so trimming only drops the empty
    // ones, which add nothing to the join anyway.
    std::string key;
    for (const std::string& word : words) {
        for (const char c : word) {
            if (c >= 'a' && c <= 'z') key += static_cast<char>(c - 'a' + 'A');
            else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key += c;
        }
    }
    return key;
}

void SortStrings(std::vector<std::string>& items, int32_t lo, int32_t hi, const MessagePass& pass) {
    if (lo > hi) return;
    require(lo >= 0 && static_cast<std::size_t>(hi) < items.size(), "sort range outside the items");
    const auto at = [&](int32_t k) -> std::string& { return items[static_cast<std::size_t>(k)]; };

    // Each round of this loop is one call of the recursive sort on lo..hi. Of
    // the two parts a partition leaves, the smaller is sorted by recursion and
    // the larger by the next round, so the depth stays logarithmic even for a
    // name of many thousand words. The parts are disjoint and fixed before
    // either is sorted, so each part sees the same comparisons, swaps and
    // message passes as under two recursive calls; only which part goes first
    // may differ.
    for (;;) {
        int32_t i = lo;
        int32_t j = hi;
        const std::string pivot = at(roundToInt32((static_cast<double>(lo) + hi) / 2));
        while (i <= j) {
            if (pass) pass();
            while (at(i) < pivot && i < hi) ++i;
            while (pivot < at(j) && j > lo) --j;
            if (i <= j) {
                std::swap(at(i), at(j));
                ++i;
                --j;
            }
        }
        const bool sortLeft = lo < j;
        const bool sortRight = i < hi;
        if (sortLeft && sortRight) {
            if (j - lo < hi - i) {
                SortStrings(items, lo, j, pass);
                lo = i;
            } else {
                SortStrings(items, i, hi, pass);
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

}  // namespace marlwick::modSortingFunctions

#pragma once
// Word orders that defeat the word sort's middle pivot: in every partition
// round the middle item of the part is its least, so each round of about n
// comparisons splits off a single item and the plain quick sort takes about
// n^2 / 2 comparisons. This is the order McIlroy's adversary arrives at
// against a middle pivot; built directly it costs O(n), so a benchmark can use
// a name of 200,000 words.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace marlwick::test {

// The rank (0 = least) of the item at each position of 0..n-1. Replays the
// quick sort's first partition round on the parts 0..n-1, 1..n-1, ...: the
// middle of t..n-1 (the midpoint rounded half to even) gets rank t, and the
// round swaps it with the item at t; nothing else moves, since every other
// item of the part is greater.
inline std::vector<int32_t> middlePivotKillerRanks(int32_t n) {
    std::vector<int32_t> rank(static_cast<std::size_t>(n));
    std::vector<int32_t> origin(static_cast<std::size_t>(n));  // original position of the item now at each position
    for (int32_t p = 0; p < n; ++p) origin[static_cast<std::size_t>(p)] = p;
    for (int32_t t = 0; t < n; ++t) {
        const int64_t sum = static_cast<int64_t>(t) + (n - 1);
        int64_t mid = sum / 2;
        if (sum % 2 != 0 && mid % 2 != 0) ++mid;  // x.5 rounds to the even neighbour
        rank[static_cast<std::size_t>(origin[static_cast<std::size_t>(mid)])] = t;
        std::swap(origin[static_cast<std::size_t>(t)], origin[static_cast<std::size_t>(mid)]);
    }
    return rank;
}

// Word r of a fixed width of lower-case letters, so that the words' ordinal
// order is the order of their ranks.
inline std::string rankWord(int32_t r, int width) {
    std::string word(static_cast<std::size_t>(width), 'a');
    for (int k = width - 1; k >= 0; --k, r /= 26) word[static_cast<std::size_t>(k)] = static_cast<char>('a' + r % 26);
    return word;
}

inline int wordWidthFor(int32_t n) {
    int width = 1;
    for (int64_t span = 26; span < n; span *= 26) ++width;
    return width;
}

inline std::vector<std::string> craftedWords(int32_t n) {
    const int width = wordWidthFor(n);
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(n));
    for (const int32_t r : middlePivotKillerRanks(n)) words.push_back(rankWord(r, width));
    return words;
}

// The crafted words as a name, one space between words.
inline std::string craftedName(int32_t n) {
    std::string name;
    for (const std::string& word : craftedWords(n)) {
        if (!name.empty()) name += ' ';
        name += word;
    }
    return name;
}

}  // namespace marlwick::test

#include "matching/modSortingFunctions.h"

#include <functional>

#include "support/Checked.h"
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
    SortRange(items, lo, hi, std::less<std::string>{}, pass);
}

}  // namespace marlwick::modSortingFunctions

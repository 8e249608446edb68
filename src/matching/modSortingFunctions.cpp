#include "matching/modSortingFunctions.h"

#include <functional>

#include "support/Checked.h"

namespace marlwick::modSortingFunctions {

std::string MakeNameKey(std::string_view text, const MessagePass& pass) {
    NameKeyBuilder builder;
    return std::string(builder.make(text, pass));
}

std::string_view NameKeyBuilder::make(std::string_view text, const MessagePass& pass) {
    // The words are views of a copy of the text, which no pass can change,
    // and sort as the strings they stand for would: the same ordinal
    // comparisons, so the same moves and the same passes. They are the
    // text's parts between single spaces, empty ones too (none for an
    // empty text), as splitText gives them.
    m_text.assign(text);
    m_words.clear();
    const std::string_view copy = m_text;
    for (std::size_t start = 0; !copy.empty();) {
        const std::size_t at = copy.find(' ', start);
        m_words.push_back(copy.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    SortRange(m_words, 0, checkedNarrow(static_cast<int64_t>(m_words.size())) - 1, std::less<std::string_view>{},
              pass);

    // Joining the trimmed words, upper-casing and keeping only A-Z and 0-9,
    // in one go: the words hold no spaces, so trimming only drops the empty
    // ones, which add nothing to the join anyway.
    m_key.resize(m_text.size());
    std::size_t length = 0;
    for (const std::string_view word : m_words) {
        for (const char c : word) {
            if (c >= 'a' && c <= 'z') m_key[length++] = static_cast<char>(c - 'a' + 'A');
            else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) m_key[length++] = c;
        }
    }
    return std::string_view(m_key).substr(0, length);
}

void SortStrings(std::vector<std::string>& items, int32_t lo, int32_t hi, const MessagePass& pass) {
    SortRange(items, lo, hi, std::less<std::string>{}, pass);
}

}  // namespace marlwick::modSortingFunctions

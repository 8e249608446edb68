/*
 * Cuts and trims text by returning views into it, so the caller's bytes must outlive the results.
 */
#include "support/TextSplit.h"

namespace marlwick {

std::vector<std::string_view> splitText(std::string_view text, std::string_view separator, std::size_t limit) {
    std::vector<std::string_view> parts;
    if (text.empty() || separator.empty()) {
        if (!text.empty() && limit > 0) parts.push_back(text);
        return parts;
    }
    std::size_t start = 0;
    while (parts.size() < limit) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, at - start));
        // For "a,,b" cut at commas, start goes 0, 2, 3, giving "a", "" and "b".
        start = at + separator.size();
    }
    return parts;
}

std::string_view trimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // A non-space exists here, so the last search cannot fail; "  ab " gives 3 - 2 + 1 = 2
    // characters.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace marlwick

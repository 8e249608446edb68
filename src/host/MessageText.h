#pragma once
// Pieces of the host's messages.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace marlwick::host {

// How a message quotes a text a person gave (a script's word, a file's
// line): whole up to 80 bytes, else its first 80 (whole characters) and
// "...", so that a line of megabytes is never repeated.
inline std::string excerpt(std::string_view text) {
    constexpr std::size_t kMost = 80;
    if (text.size() <= kMost) return std::string(text);
    std::size_t end = kMost;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

// "1 line", "3 lines".
inline std::string counted(int64_t n, std::string_view noun) {
    return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// The text in lines of at most `columns` characters (UTF-8), broken at
// spaces where a line has one, else within the word (a long path): for a
// message box, which is as wide as its longest line. Line ends in the text
// are kept.
inline std::string wrapped(std::string_view text, std::size_t columns) {
    if (columns == 0) columns = 1;
    const auto characters = [](std::string_view s) {
        std::size_t n = 0;
        for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    };
    // The bytes of the first `n` characters of `s`.
    const auto prefix = [](std::string_view s, std::size_t n) {
        std::size_t i = 0;
        for (std::size_t seen = 0; i < s.size(); ++i) {
            if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && seen++ == n) break;
        }
        return i;
    };
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        while (characters(line) > columns) {
            const std::size_t limit = prefix(line, columns);
            std::size_t cut = line.rfind(' ', limit);
            const bool atSpace = cut != std::string_view::npos && cut > 0;
            if (!atSpace) cut = limit;
            out.append(line.substr(0, cut)).push_back('\n');
            line.remove_prefix(atSpace ? cut + 1 : cut);
        }
        out.append(line);
        if (end == text.size()) break;
        out.push_back('\n');
        start = end + 1;
    }
    return out;
}

}  // namespace marlwick::host

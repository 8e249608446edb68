#pragma once
// Pieces of the host's messages.
#include <cstddef>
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

}  // namespace marlwick::host

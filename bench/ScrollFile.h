#pragma once
// The file the scroll benchmarks show: 1,000,000 tab-separated lines of 24
// short cells, more columns than fit across, the same bytes on every run.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace marlwick::bench {

inline constexpr int kScrollFileColumns = 24;
inline constexpr int64_t kScrollFileLines = 1'000'000;

// Writes the file at `path`; its path, or "" when it cannot be written.
inline std::string writeScrollFile(const std::filesystem::path& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return {};
    std::mt19937 rnd(1080);
    const char* const words[] = {"Smith", "O'Brien", "Mary", "Dublin", "Road", "12", "4711", "PPS"};
    std::string line;
    for (int64_t i = 0; i < kScrollFileLines; ++i) {
        line.clear();
        for (int c = 0; c < kScrollFileColumns; ++c) {
            if (c) line += '\t';
            line += words[rnd() % 8];
            line += ' ';
            line += std::to_string(rnd() % 100000);
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
    std::fclose(out);
    return path.string();
}

}  // namespace marlwick::bench

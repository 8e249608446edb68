// Drawing a screenful of cell texts: 1,300 cells of 10 to 20 characters with
// DrawTextA at the ambient 8 points into a 1920 x 1080 buffer, with the flags
// the grid's cells use. Target: under 4 ms a screenful.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace {

using namespace marlwick;

constexpr int32_t kColumns = 20;
constexpr int32_t kRows = 65;
constexpr int32_t kCellWidth = 96;   // 1920 / 20
constexpr int32_t kCellHeight = 16;  // 65 rows in 1040 pixels

// Texts like a delimited file's cells: names, numbers and codes, 10 to 20
// characters, so that some fit their cell and the rest are cut with "...".
std::vector<std::string> cellTexts() {
    static const char* const kWords[] = {"Smith", "O'Brien", "Mary", "Dublin", "Road", "12", "4711", "PPS",
                                         "Works", "Ltd", "Ann", "Kelly", "Main", "St.", "0871", "Ref"};
    std::mt19937 random(1300);
    std::vector<std::string> texts;
    for (int i = 0; i < kColumns * kRows; ++i) {
        const std::size_t length = 10 + random() % 11;
        std::string text;
        while (text.size() < length) {
            if (!text.empty()) text += ' ';
            text += kWords[random() % 16];
        }
        text.resize(length);
        if (text.back() == ' ') text.back() = 'x';
        texts.push_back(text);
    }
    return texts;
}

void drawScreen(benchmark::State& state, uint32_t format) {
    auto screen = std::make_shared<PixelBuffer>(1920, 1080, 0xFFFFFF);
    HDC dc = CreateBufferDC(screen);
    const std::vector<std::string> texts = cellTexts();
    for (auto _ : state) {
        std::size_t i = 0;
        for (int32_t row = 0; row < kRows; ++row) {
            for (int32_t col = 0; col < kColumns; ++col) {
                // The cell's text rectangle: shifted 2 right and 1 down, full size.
                RECT r{col * kCellWidth + 2, row * kCellHeight + 1, 0, 0};
                r.right = r.left + kCellWidth;
                r.bottom = r.top + kCellHeight;
                benchmark::DoNotOptimize(DrawTextA(dc, texts[i++], &r, format));
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
    DeleteDC(dc);
}

void BM_ScreenOfCells(benchmark::State& state) { drawScreen(state, DT_WORD_ELLIPSIS); }
void BM_ScreenOfCentredCells(benchmark::State& state) { drawScreen(state, DT_WORD_ELLIPSIS | DT_CENTER); }

BENCHMARK(BM_ScreenOfCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenOfCentredCells)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// marlwick-host: opens a delimited file in the control and prints what the
// control holds. (The windowed host replaces this.)
#include <cstdio>
#include <cstring>
#include <string>

#include "marlwick/HeadlessHost.h"

int main(int argc, char** argv) {
    const char* file = nullptr;
    const char* png = nullptr;
    int32_t width = 800;
    int32_t height = 600;
    marlwick::ImportFormats format = marlwick::eTabFormat;
    bool headers = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--comma") == 0) format = marlwick::eCommaFormat;
        else if (std::strcmp(argv[i], "--tab") == 0) format = marlwick::eTabFormat;
        else if (std::strcmp(argv[i], "--headers") == 0) headers = true;
        else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) png = argv[++i];
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else file = argv[i];
    }
    if (!file) {
        std::fprintf(stderr, "usage: marlwick-host FILE [--comma|--tab] [--headers] [--size WxH] [--png OUT]\n");
        return 2;
    }

    marlwick::HeadlessHost host(width, height);
    auto& grid = host.control();
    grid.HasHeaders(headers);
    if (!grid.OpenFile(file, format)) {
        std::fprintf(stderr, "marlwick-host: cannot read %s\n", file);
        return 1;
    }
    std::printf("%s: %d rows, %d columns, %d checked\n", file, grid.Rows() + 1, grid.Cols(),
                grid.CheckedRowsCount());
    for (int32_t r = 0; r <= grid.Rows(); ++r) {
        std::printf("%4d", r);
        // Written by its length: printf's "%s" would stop at a NUL the cell
        // keeps, and cannot print a text of 2 GiB or more at all.
        for (int32_t c = 0; c < grid.Cols(); ++c) {
            const std::string text = grid.GetCellText(r, c);
            std::fputs(" | ", stdout);
            std::fwrite(text.data(), 1, text.size(), stdout);
        }
        std::printf("\n");
    }
    if (png && !host.snapshot().savePng(png)) {
        std::fprintf(stderr, "marlwick-host: cannot write %s\n", png);
        return 1;
    }
    return 0;
}

// Writes the serialised type library, built from the automation description,
// to the file named by its one argument; the build embeds that file as
// resource "TYPELIB" 1. Exits non-zero when it cannot.
#include <cstdio>
#include <vector>

#include "control/automation/TypeLibraryModel.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: marlwick-typelib-gen OUTPUT\n");
        return 2;
    }
    const std::vector<uint8_t> bytes = marlwick::writeTypeLibrary(marlwick::automation::describedTypeLibrary());
    if (bytes.empty()) {
        std::fprintf(stderr, "marlwick-typelib-gen: the description does not fit the serialised form\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "marlwick-typelib-gen: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

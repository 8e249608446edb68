// A host of the installed library that sees only its public headers: the
// control must come up empty and then load the delimited file it is given.
#include <cstdio>
#include <cstring>

#include <marlwick/HeadlessHost.h>
#include <marlwick/TypeLibrary.h>
#include <marlwick/Version.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: package-check FILE.csv\n");
        return 2;
    }
    if (std::strlen(MARLWICK_VERSION_STRING) == 0) {
        std::fprintf(stderr, "package-check: empty MARLWICK_VERSION_STRING\n");
        return 1;
    }
    marlwick::HeadlessHost host(200, 100);
    auto& grid = host.control();
    if (grid.Rows() != 0 || grid.Cols() != 0) {
        std::fprintf(stderr, "package-check: %d rows, %d columns before a load\n", grid.Rows(), grid.Cols());
        return 1;
    }
    // Rows() is the highest row index: a file of several lines gives at least 1.
    if (!grid.OpenFile(argv[1], marlwick::eCommaFormat) || grid.Rows() < 1 || grid.Cols() < 2) {
        std::fprintf(stderr, "package-check: %s did not load (%d rows, %d columns)\n", argv[1], grid.Rows(),
                     grid.Cols());
        return 1;
    }
    // The installed library carries its type library, and a host reads it.
    const marlwick::TypeLibReadResult typelib = marlwick::readTypeLibrary(marlwick::embeddedTypeLibrary());
    if (typelib.error != marlwick::TypeLibError::None || typelib.library.interfaces.empty()) {
        std::fprintf(stderr, "package-check: the type library does not read (error %d at %zu)\n",
                     static_cast<int>(typelib.error), typelib.offset);
        return 1;
    }
    std::printf("marlwick %s: type library %s %u.%u, %zu members\n", MARLWICK_VERSION_STRING,
                typelib.library.name.c_str(), unsigned{typelib.library.versionMajor},
                unsigned{typelib.library.versionMinor}, typelib.library.interfaces[0].members.size());
    std::printf("marlwick %s: %s gives rows 0..%d, %d columns\n", MARLWICK_VERSION_STRING, argv[1], grid.Rows(),
                grid.Cols());
    return 0;
}

// The library-file resource reader on arbitrary files: it never crashes or
// reads outside the file, and on a failure leaves its output as it was.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "marlwick/Lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace marlwick;
    static const int fd = ::memfd_create("library", 0);
    if (fd < 0) std::abort();
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != ssize_t(size)) std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    std::vector<uint8_t> bytes = {1, 2, 3};
    if (readLibraryResource(path, "TYPELIB", 1, bytes) == kS_OK) {
        if (bytes.size() > size) std::abort();  // a resource is bytes of the file
    } else if (bytes != std::vector<uint8_t>{1, 2, 3}) {
        std::abort();
    }
    TypeLibrary library;
    library.name = "untouched";
    if (readLibraryTypeLibrary(path, library) != kS_OK && library.name != "untouched") std::abort();
    VersionInfo version;
    (void)readLibraryVersionInfo(path, version);
    return 0;
}

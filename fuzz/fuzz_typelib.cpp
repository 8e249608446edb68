// The type library reader on arbitrary bytes: it never crashes or reads
// outside them, refuses with an offset inside them, and what it reads the
// writer serialises back to the same bytes when they are in the current
// format (the form has one spelling per library), which read the same again.
// Bytes of the first format are written in the current one.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "marlwick/TypeLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace marlwick;
    const std::span<const uint8_t> bytes(data, size);
    const TypeLibReadResult read = readTypeLibrary(bytes);
    if (read.offset > size) std::abort();
    if (read.error != TypeLibError::None) {
        if (!(read.library == TypeLibrary{})) std::abort();
        return 0;
    }
    const std::vector<uint8_t> again = writeTypeLibrary(read.library);
    const bool current = (bytes[4] | bytes[5] << 8) == kTypeLibFormatVersion;
    if (current && (again.size() != size || !std::equal(again.begin(), again.end(), bytes.begin()))) std::abort();
    const TypeLibReadResult reread = readTypeLibrary(again);
    if (reread.error != TypeLibError::None || !(reread.library == read.library)) std::abort();
    return 0;
}

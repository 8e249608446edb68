// Differential round trip of the registry's reader and writer on any bytes:
// what reads as a registry writes a text that reads back as the same entries
// and writes the same text again; what does not read leaves no entries. A
// text that reads is also refused when cut short by a byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry/Registry.h"

namespace {

using namespace marlwick;

[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "registry: %s\n--- text ---\n%s--- end ---\n", what, text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const RegistryRead first = parseRegistry(bytes);
    if (!first.ok()) {
        if (!first.entries.empty()) fail("a refused text left entries", std::string(bytes));
        return 0;
    }
    if (!bytes.empty() && parseRegistry(bytes.substr(0, bytes.size() - 1)).ok())
        fail("a registry cut short by a byte still reads", std::string(bytes));

    const std::string text = first.entries.text();
    const RegistryRead again = parseRegistry(text);
    if (!again.ok()) fail("its text does not read", text);
    if (!(again.entries == first.entries)) fail("its text reads back as other entries", text);
    if (again.entries.text() != text) fail("its text, read and written again, changes", text);

    // Every entry read can be set again as it is, so a registry read from a
    // file can always be written back.
    RegistryEntries copy;
    for (const auto& [key, values] : first.entries.all())
        if (!copy.set(key, values)) fail("an entry that was read cannot be set", text);
    if (!(copy == first.entries)) fail("the entries set again differ", text);
    return 0;
}

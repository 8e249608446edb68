#include <marlwick/TypeLibrary.h>

#include <cstdio>

int main() {
    marlwick::TypeLibReadResult read = marlwick::readTypeLibrary(marlwick::embeddedTypeLibrary());
    if (read.error != marlwick::TypeLibError::None) return 1;
    for (const marlwick::TypeLibMember& m : read.library.interfaces[read.library.coclass.defaultInterface].members)
        std::printf("%08x %s, %zu parameters\n", static_cast<unsigned>(m.dispid), m.name.c_str(), m.params.size());
}

#pragma once
// Variants in test failures as their type and value instead of their bytes.
#include <ostream>

#include "marlwick/Variant.h"

namespace marlwick {

inline void PrintTo(const Variant& v, std::ostream* os) {
    static const char* const kTypes[] = {"Empty", "Null", "Int16", "Int32", "Single", "Double", "Bool", "String",
                                         "Currency"};
    *os << kTypes[static_cast<int>(v.type())];
    if (const std::string* s = v.asString()) {
        *os << " \"" << *s << '"';
    } else if (const Currency* c = v.asCurrency()) {
        *os << ' ' << c->toText();
    } else if (!v.isEmpty() && !v.isNull()) {
        *os << ' ' << *v.toNumber();
    }
}

}  // namespace marlwick

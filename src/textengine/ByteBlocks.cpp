#include "textengine/ByteBlocks.h"

namespace marlwick::blocks {

bool simdLevelSupported(SimdLevel level) {
    switch (level) {
    case SimdLevel::Portable: return true;
#if MARLWICK_HAS_X86_SIMD
    case SimdLevel::Sse2: return true;
    case SimdLevel::Avx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
               __builtin_cpu_supports("popcnt");
#endif
    default: return false;
    }
}

SimdLevel bestSimdLevel() {
    static const SimdLevel best = simdLevelSupported(SimdLevel::Avx2)   ? SimdLevel::Avx2
                                  : simdLevelSupported(SimdLevel::Sse2) ? SimdLevel::Sse2
                                                                        : SimdLevel::Portable;
    return best;
}

}  // namespace marlwick::blocks

/*
 * Keeps one shared set of counts and answers from it whether the library may be unloaded.
 */
#include "control/component/LiveCounts.h"

namespace marlwick::component {

LiveCounts& liveCounts() {
    static LiveCounts counts;
    return counts;
}

bool mayUnload() {
    const LiveCounts& c = liveCounts();
    return c.objects.load() == 0 && c.factories.load() == 0 && c.locks.load() == 0;
}

}  // namespace marlwick::component

#pragma once
// The failure convention.
//
// A fault (a bad index, 32-bit overflow, division by zero, a failed platform
// call) abandons the step that met it; the procedure then goes on with its next
// step. Faults are thrown as `Fault` and caught by `step`, one call per step,
// so a procedure reads as its list of steps:
//
//     step([&] { g.m_iRowHeight = checkedMul(...); });
//     step([&] { g.m_iColWidth  = ...; });
//
// Nothing of this reaches a host: every public member of the control runs
// inside `guarded`, which turns any escaping fault into the member's empty
// result. Neither drops a fault in silence: each one goes to the host's fault
// listener (marlwick/Faults.h) with where it was raised and where dropped.
#include <cstdint>
#include <exception>
#include <new>
#include <utility>

namespace marlwick {

// A place in the source. As a defaulted parameter, `FaultSite::here()` is
// the place of the call.
struct FaultSite {
    const char* file = "";
    uint32_t line = 0;
    static constexpr FaultSite here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return {file, static_cast<uint32_t>(line)};
    }
};

struct Fault {
    const char* what = "fault";
    FaultSite raisedAt;
};

[[noreturn]] inline void raiseFault(const char* what, FaultSite where = FaultSite::here()) {
    throw Fault{what, where};
}

// Raises a fault unless `condition` holds.
inline void require(bool condition, const char* what, FaultSite where = FaultSite::here()) {
    if (!condition) raiseFault(what, where);
}

// Tells the fault listener of the exception being handled, dropped at
// `droppedAt`. Only from inside a catch block.
void reportDroppedFault(FaultSite droppedAt) noexcept;

// Runs one step of a procedure. Returns true when the step completed, false
// when a fault (or a standard library failure such as an allocation that could
// not be met) abandoned it.
template <class F>
bool step(F&& body, FaultSite where = FaultSite::here()) noexcept {
    try {
        std::forward<F>(body)();
        return true;
    } catch (const Fault&) {
        reportDroppedFault(where);
        return false;
    } catch (const std::exception&) {
        reportDroppedFault(where);
        return false;
    }
}

// Runs a whole public member: whatever escapes becomes `fallback`.
template <class R, class F>
R guarded(R fallback, F&& body, FaultSite where = FaultSite::here()) noexcept {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        reportDroppedFault(where);
        return fallback;
    }
}

template <class F>
void guarded(F&& body, FaultSite where = FaultSite::here()) noexcept {
    try {
        std::forward<F>(body)();
    } catch (...) {
        reportDroppedFault(where);
    }
}

}  // namespace marlwick

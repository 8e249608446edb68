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
// result.
#include <exception>
#include <new>
#include <utility>

namespace marlwick {

struct Fault {
    const char* what = "fault";
};

[[noreturn]] inline void raiseFault(const char* what) { throw Fault{what}; }

// Raises a fault unless `condition` holds.
inline void require(bool condition, const char* what) {
    if (!condition) raiseFault(what);
}

// Runs one step of a procedure. Returns true when the step completed, false
// when a fault (or a standard library failure such as an allocation that could
// not be met) abandoned it.
template <class F>
bool step(F&& body) noexcept {
    try {
        std::forward<F>(body)();
        return true;
    } catch (const Fault&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs a whole public member: whatever escapes becomes `fallback`.
template <class R, class F>
R guarded(R fallback, F&& body) noexcept {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        return fallback;
    }
}

template <class F>
void guarded(F&& body) noexcept {
    try {
        std::forward<F>(body)();
    } catch (...) {
    }
}

}  // namespace marlwick

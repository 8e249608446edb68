// The fault listener: one for the process, set and read under a lock, and
// called outside it, so that a listener may set another and faults met by
// several threads are reported side by side.
#include "support/Fault.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "marlwick/Faults.h"

namespace marlwick {
namespace {

struct Listener {
    std::mutex mutex;
    std::shared_ptr<const FaultListener> current;
    // Whether there is one, read without the lock: a fault with nobody
    // listening costs no more than it did.
    std::atomic<bool> set{false};
};

// Never destroyed, so that a fault met in a static's destructor still finds it.
Listener& listener() {
    static Listener* const one = new Listener;
    return *one;
}

void report(const FaultReport& r) noexcept {
    Listener& l = listener();
    if (!l.set.load(std::memory_order_acquire)) return;
    std::shared_ptr<const FaultListener> call;
    {
        std::lock_guard lock(l.mutex);
        call = l.current;
    }
    if (!call || !*call) return;
    try {
        (*call)(r);
    } catch (...) {
    }
}

}  // namespace

FaultListener setFaultListener(FaultListener next) {
    Listener& l = listener();
    auto made = next ? std::make_shared<const FaultListener>(std::move(next)) : nullptr;
    std::shared_ptr<const FaultListener> previous;
    {
        std::lock_guard lock(l.mutex);
        previous = std::exchange(l.current, std::move(made));
        l.set.store(l.current != nullptr, std::memory_order_release);
    }
    return previous ? *previous : FaultListener();
}

void reportDroppedFault(FaultSite droppedAt) noexcept {
    FaultReport r;
    r.droppedFile = droppedAt.file;
    r.droppedLine = droppedAt.line;
    try {
        throw;
    } catch (const Fault& f) {
        r.message = f.what;
        r.file = f.raisedAt.file;
        r.line = f.raisedAt.line;
        report(r);
    } catch (const std::exception& e) {
        r.message = e.what();
        report(r);
    } catch (...) {
        r.message = "an exception of unknown type";
        report(r);
    }
}

std::string describeFault(const FaultReport& r) {
    std::string text(r.message);
    text += " (";
    if (!r.file.empty()) {
        text += "raised at ";
        text += r.file;
        text += ':';
        text += std::to_string(r.line);
        text += "; ";
    }
    text += "dropped at ";
    text += r.droppedFile.empty() ? std::string_view("an unknown place") : r.droppedFile;
    if (!r.droppedFile.empty()) {
        text += ':';
        text += std::to_string(r.droppedLine);
    }
    text += ')';
    return text;
}

}  // namespace marlwick

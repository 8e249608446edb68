#pragma once
// The commit point of AtomicFile: the complete file is on the disk and is
// about to be linked (or renamed) into place. Another process's file can
// appear at that moment, or the process can be killed there; a test sets a
// hook to make that happen when it asks, rather than hoping a race hits it.
// Nothing else sets one.
#include <functional>
#include <string>

namespace marlwick {

// Called with the path the file is about to take (a link's target).
using CommitHook = std::function<void(const std::string& path)>;

// Sets the hook (an empty one: none) and returns the one it replaces.
CommitHook setCommitHook(CommitHook hook);

// A hook for the life of the object, the one before put back after.
class ScopedCommitHook {
public:
    explicit ScopedCommitHook(CommitHook hook) : m_before(setCommitHook(std::move(hook))) {}
    ~ScopedCommitHook() { setCommitHook(std::move(m_before)); }
    ScopedCommitHook(const ScopedCommitHook&) = delete;
    ScopedCommitHook& operator=(const ScopedCommitHook&) = delete;

private:
    CommitHook m_before;
};

}  // namespace marlwick

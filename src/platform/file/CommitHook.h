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

}  // namespace marlwick

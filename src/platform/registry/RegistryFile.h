#pragma once
// The registry file: where it is, reading it, and replacing it safely.
//
// Each user has one file: the one `MARLWICK_REGISTRY` names when it is set
// and not empty, else `$XDG_CONFIG_HOME/marlwick/registry` (when that is an
// absolute path), else `$HOME/.config/marlwick/registry`, with the password
// database's home folder when HOME is unset or empty.
//
// A file is only ever replaced whole: the new text goes to a temporary file
// in the same folder (`<name>.tmp.XXXXXX`), which is flushed to the disk and
// renamed over the old one, and the folder is flushed in turn. A reader
// therefore sees the old file or the new one, never part of either. Writers
// take an advisory lock (`flock`) on `<name>.lock` beside the file for the
// whole read, change and write, so no update loses another's entries. The
// lock file stays: taking a lock file away races with a process about to
// lock it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/registry/Registry.h"

namespace marlwick {

// The statuses the file operations return, as signed 32-bit values: 0 for
// success, negative for a failure.
inline constexpr int32_t kRegistryOk = 0;
// The folder or file could not be read or written for another reason (an I/O
// error, no space, a path naming a directory, a device or a link), or the
// change raised an exception.
inline constexpr int32_t kRegistryFailed = static_cast<int32_t>(0x80004005u);
// The file or its folder may not be written (or read) by this process, or the
// file system is read-only.
inline constexpr int32_t kRegistryAccessDenied = static_cast<int32_t>(0x80070005u);
// The file holds something that is not a registry, or a registry of another
// version; it is left as it was.
inline constexpr int32_t kRegistryNotARegistry = static_cast<int32_t>(0x8007000Du);
// The path is empty or holds a NUL character.
inline constexpr int32_t kRegistryInvalidPath = static_cast<int32_t>(0x80070057u);

// The path the rules above give for these environment values (each null or
// empty when unset) and the home folder of the password database; nothing
// when none of them gives one.
std::optional<std::string> registryPathFor(const char* registry, const char* xdgConfigHome, const char* home,
                                           const char* passwordHome);
// The same for this process's environment and user.
std::optional<std::string> registryPath();

// The entries of the file. A missing or empty file is an empty registry; a
// file that cannot be read (no access, not a regular file, an I/O error) is
// CannotRead.
RegistryRead loadRegistry(std::string_view path);

// Replaces the file with these entries, whatever it held, under the lock.
// The folder is made (mode 0700) when missing. A file that exists and may not
// be written is left as it was (kRegistryAccessDenied).
int32_t saveRegistry(std::string_view path, const RegistryEntries& entries);

// Under the lock: reads the file, lets `change` change its entries, and
// replaces the file with them (a file that was not there is made, mode 0600;
// one that was keeps its mode). A change that changes nothing writes
// nothing, so a file that was not there is not made. On any failure the file is left exactly as it was: one that is not
// a registry, that may not be written, or a change that raised an exception.
int32_t updateRegistry(std::string_view path, const std::function<void(RegistryEntries&)>& change);

}  // namespace marlwick

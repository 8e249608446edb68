#pragma once
// Every file written whole goes through AtomicFile: an unnamed file in the
// target's folder (O_TMPFILE), linked into place only once complete, so no
// end of the process, a kill included, leaves half a file or a temporary
// one. Where the file system has no unnamed files, a named temporary file
// beside the target instead. (Replacing a file, the complete new one has a
// name of its own only for the moment of the rename over the old one: Linux
// cannot link a file over another.)
//
// A symbolic link at the path is followed: the file is written where the
// link points, in that folder, and the link stays a link. Something there
// that is not a regular file (a FIFO, a device, a socket) is refused.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "marlwick/OutputFile.h"

namespace marlwick {

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();  // removes the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside `path` (beside the file a link at
    // `path` points to). It takes the permission bits and, where the process
    // may, the owner and group of the regular file there; a new file gets
    // the ordinary mode (0666 less the umask). False with `error` set.
    bool open(const std::string& path, std::string& error);
    // The same with exactly `permissions` (a private file's 0600, or the
    // mode of the file being replaced).
    bool open(const std::string& path, unsigned permissions, std::string& error);
    // The permission bits and owner of the regular file at `path`, or the
    // ordinary mode of a new file when there is none: a file that belongs
    // to another keeps to its mode (the mappings beside an output).
    bool takeModeOf(const std::string& path, std::string& error);
    // False with `error` naming the file when the bytes cannot be written;
    // every later write fails too, and commit leaves nothing behind.
    bool write(std::string_view bytes, std::string& error);
    // Sends every byte to the disk without putting the file in place yet,
    // so that what is left for commit cannot fail for want of room.
    bool flush(std::string& error);
    // Flushes, links (or renames) the file into place, closes it and flushes
    // the folder, so that the new name lasts. With IfThere::Refuse a file
    // at the path by then is left as it is and the commit fails with EEXIST.
    bool commit(std::string& error, IfThere ifThere = IfThere::Replace);
    // Where the file goes once open is called: the path with its links
    // followed.
    const std::string& target() const { return m_path; }
    // The errno of the last failure, for a caller that answers by its kind
    // (access refused, a file that appeared, another failure).
    int errorNumber() const { return m_errno; }

private:
    bool openWith(const std::string& path, const unsigned* permissions, std::string& error);
    bool fail(int errorNumber, std::string& error);
    bool placeUnnamed(IfThere ifThere, std::string& error);
    bool placeNamed(IfThere ifThere, std::string& error);
    void startWriteBack();

    std::string m_name;  // the path as given, for messages
    std::string m_path;  // where the file goes: the path, links followed
    std::string m_temp;  // the named temporary file, when there is one
    std::FILE* m_file = nullptr;
    std::uint64_t m_written = 0;        // bytes written so far
    std::uint64_t m_writeBackFrom = 0;  // where the bytes not yet sent to the disk start
    bool m_flushed = false;
    bool m_failed = false;
    int m_errno = 0;
};

}  // namespace marlwick

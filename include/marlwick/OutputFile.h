#pragma once
// Files written whole or not at all, for the import library and the host
// program: the outputs, the mappings file, the form storage. Nothing appears
// under the file's name until it is complete, and no end of the process, a
// kill included, leaves half a file or a temporary one behind. (The control
// library implements it once, for the registry file too.)
#include <memory>
#include <string>
#include <string_view>

namespace marlwick {

class AtomicFile;

// Whether a file can be created at `path`: its folder exists and is a
// folder, and `path` is no directory; false with `error` saying why.
bool canCreateOutput(const std::string& path, std::string& error);

// What a commit does when a file is at the path by then: replace it, or
// leave it as it is and fail with EEXIST (a file that appeared while this
// one was written is never lost).
enum class IfThere { Replace, Refuse };

// Writes `bytes` to `path` whole, in place of any file there.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// An unnamed file in `folder` (O_TMPFILE) opened with `flags` (O_WRONLY or
// O_RDWR) and the ordinary file mode; -1 with errno set.
int openUnnamedFile(const std::string& folder, int flags);

// A file written in parts, in place only once committed. A symbolic link at
// the path is written through (the link stays a link); something there that
// is not a regular file is refused.
class OutputFile {
public:
    OutputFile();
    ~OutputFile();  // leaves nothing behind unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the file that will be `path`, with the permission bits and
    // (where the process may) the owner of the regular file there, or the
    // ordinary mode of a new file; false with `error` set.
    bool open(const std::string& path, std::string& error);
    // Takes the permission bits and owner of the regular file at `path`
    // instead (the mappings beside an output keep to the output's).
    bool takeModeOf(const std::string& path, std::string& error);
    // False with `error` naming the file when the bytes cannot be written;
    // every later write fails too, and commit leaves nothing behind.
    bool write(std::string_view bytes, std::string& error);
    // Sends every byte to the disk without putting the file in place yet.
    bool flush(std::string& error);
    // Puts the complete file in place, so that it lasts. With
    // IfThere::Refuse a file at the path by then is left as it is and the
    // commit fails.
    bool commit(std::string& error, IfThere ifThere = IfThere::Replace);
    // Where the file goes once opened: the path with its links followed.
    const std::string& target() const;

private:
    std::unique_ptr<AtomicFile> m_file;
};

}  // namespace marlwick

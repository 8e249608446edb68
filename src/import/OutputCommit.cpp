#include "import/OutputCommit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "marlwick/OutputFile.h"
#include "marlwick/PathText.h"

namespace marlwick::importing {
namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// An exclusive lock on a folder while taken, and at most for the life of
// the object; none where the folder cannot be opened to read (the commit
// goes on without it, as an import alone in the folder would).
class FolderLock {
public:
    explicit FolderLock(std::string folder) : m_folder(std::move(folder)) { take(); }
    ~FolderLock() { release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    void take() {
        if (m_fd >= 0) return;
        m_fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    void release() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

private:
    std::string m_folder;
    int m_fd = -1;
};

bool there(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string alreadyExists(const std::string& path, ImportRefusal& refusal) {
    refusal = ImportRefusal::OutputExists;
    struct stat info {};
    const std::size_t size = ::stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    return shownPath(path) + ": already exists (" + std::to_string(size) + (size == 1 ? " byte" : " bytes") + ")";
}

bool commitWithMappings(RecordWriter& writer, const ImportRequest& request, bool outputWasThere,
                        std::string_view mappings, std::string& error, ImportRefusal& refusal,
                        std::string& mappingsError) {
    const std::string mappingsPath = mappingsPathFor(request.path);
    OutputFile file;
    const bool saving =
        file.open(mappingsPath, mappingsError) && file.write(mappings, mappingsError) && file.flush(mappingsError);
    FolderLock lock(folderOf(request.path));
    // A name taken since the check is another import's that won: its
    // output and mappings stay. A CSV or JSON output that may not replace
    // is refused here; a database's writer refuses it at its claim.
    const bool appeared = !outputWasThere && there(request.path);
    if (appeared && request.ifExists != IfExists::Replace && request.format != OutputFormat::Sqlite) {
        error = alreadyExists(request.path, refusal);
        return false;
    }
    // The old mappings are the file the new ones would replace (a link's
    // target); a folder or a FIFO there is no import's, and the new ones are
    // not saved over it.
    const std::string old = file.target().empty() ? mappingsPath : file.target();
    struct stat info {};
    if (!appeared && ::lstat(old.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(old.c_str()) != 0 &&
        errno != ENOENT) {
        error = shownPath(mappingsPath) + ": " + std::strerror(errno) + "; the mappings there would be left beside the new output";
        return false;
    }
    // A file's commit is a link or a rename, done under the lock. A
    // database's may wait for another connection, so the lock is not held
    // meanwhile; two imports into one database are kept apart by its own.
    if (request.format == OutputFormat::Sqlite) lock.release();
    if (!writer.finish(error)) {
        refusal = writer.refusal();
        if (request.ifExists != IfExists::Replace && request.format != OutputFormat::Sqlite && there(request.path))
            error = alreadyExists(request.path, refusal);
        return false;
    }
    lock.take();
    if (saving && file.takeModeOf(request.path, mappingsError)) file.commit(mappingsError);
    return true;
}

}  // namespace marlwick::importing

#include "import/OutputCommit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "marlwick/AtomicFile.h"

namespace marlwick::importing {
namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// An exclusive lock on a folder for the life of the object; none where the
// folder cannot be opened to read (the commit goes on without it, as an
// import alone in the folder would).
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

bool there(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string alreadyExists(const std::string& path) {
    struct stat info {};
    const std::size_t size = ::stat(path.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    return path + ": already exists (" + std::to_string(size) + (size == 1 ? " byte" : " bytes") +
           "); --if-exists replace, or name another output";
}

bool commitWithMappings(RecordWriter& writer, const ImportRequest& request, std::string_view mappings,
                        std::string& error, std::string& mappingsError) {
    const std::string mappingsPath = mappingsPathFor(request.path);
    AtomicFile file;
    bool saving = file.open(mappingsPath, mappingsError) && file.write(mappings, mappingsError) && file.flush(mappingsError);
    // A database's writer claimed its new file at the start: only a CSV or
    // JSON output's name can have been taken since the check.
    const bool mustBeNew = request.ifExists == IfExists::Fail && request.format != OutputFormat::Sqlite;
    FolderLock lock(folderOf(request.path));
    if (mustBeNew && there(request.path)) {
        error = alreadyExists(request.path);
        return false;
    }
    if (::unlink(mappingsPath.c_str()) != 0 && errno != ENOENT) {
        error = mappingsPath + ": " + std::strerror(errno) + "; the mappings there would be left beside the new output";
        return false;
    }
    if (!writer.finish(error)) {
        if (mustBeNew && there(request.path)) error = alreadyExists(request.path);
        return false;
    }
    if (saving && file.takeModeOf(request.path, mappingsError)) file.commit(mappingsError);
    return true;
}

}  // namespace marlwick::importing

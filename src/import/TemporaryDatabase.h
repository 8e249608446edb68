#pragma once
// A database an import creates: made at a temporary name beside its output
// (OUTPUT.tmp.XXXXXX, readable by its owner only), written there whole, and
// linked at the output's name only when nothing appeared there meanwhile.
// While it lives the file carries a lock, so an import into the same folder
// can tell a running import's temporary from one a killed import left, and
// removes only the latter.
#include <string>

namespace marlwick::importing {

class TemporaryDatabase {
public:
    TemporaryDatabase() = default;
    ~TemporaryDatabase();  // removes the file unless it took the output's name
    TemporaryDatabase(const TemporaryDatabase&) = delete;
    TemporaryDatabase& operator=(const TemporaryDatabase&) = delete;

    // An empty file (an empty database to SQLite) beside `output`; false
    // with `error` set.
    bool create(const std::string& output, std::string& error);
    const std::string& path() const { return m_path; }
    // Starts the pages SQLite has handed the system so far for the disk, in
    // the background, so the flush at claim waits for the last of them only.
    void startWriteBack() const;

    enum class Claim { Done, Taken, Failed };
    // Flushes the complete file, gives it the ordinary mode (0666 less the
    // umask) and links it at the output's name, which it never takes from a
    // file that is there (Taken); Failed sets `error`.
    Claim claim(std::string& error);

private:
    void release();

    std::string m_output;
    std::string m_path;
    int m_fd = -1;  // open and locked while the file is the import's
};

// Removes the temporary databases that killed imports left in `output`'s
// folder: names of the form NAME.tmp.XXXXXX holding a database (or nothing
// yet, for `output`'s own), owned by this user, whose lock nobody holds.
void removeStaleTemporaries(const std::string& output);

}  // namespace marlwick::importing

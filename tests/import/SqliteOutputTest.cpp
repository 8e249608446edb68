// The SQLite output at its edges: a file that takes the output's name while
// the import runs, temporaries a killed import left beside it, texts SQLite
// cannot hold, a write that fails half-way, another connection's lock and
// an output that is no file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "import/RecordWriter.h"
#include "import/SqliteWriter.h"
#include "marlwick/HeadlessHost.h"
#include "marlwick/Import.h"
#include "marlwick/ImportRecords.h"
#include "support/SqliteQuery.h"
#include "support/TempFile.h"

namespace marlwick::importing {
namespace {
namespace fs = std::filesystem;
using test::exec;
using test::query;

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

mode_t modeOf(const std::string& path) {
    struct stat file {};
    return ::stat(path.c_str(), &file) == 0 ? file.st_mode & 07777 : 0;
}

// "Works,Note" and `count` lines W1..Wn, each note `noteBytes` letters.
std::string timesheet(int count, std::size_t noteBytes = 4) {
    std::string text = "Works,Note\r\n";
    for (int i = 1; i <= count; ++i) text += "W" + std::to_string(i) + "," + std::string(noteBytes, 'n') + "\r\n";
    return text;
}

class SqliteOutputTest : public ::testing::Test {
protected:
    void TearDown() override { sqliteSettings() = {}; }

    void load(const std::string& text) {
        grid.HasHeaders(true);
        ASSERT_TRUE(grid.OpenFile(dir.write("in.csv", text), eCommaFormat));
        grid.SetAllFieldMappings("Works No\tNote");
    }

    std::string at(const std::string& name) const { return (dir.path() / name).string(); }

    ImportOutcome import(const std::string& name, IfExists ifExists = IfExists::Fail,
                         OutputFormat format = OutputFormat::Sqlite) {
        ImportRequest request;
        request.path = at(name);
        request.format = format;
        request.ifExists = ifExists;
        request.progress = [&](std::size_t written, std::size_t) { progressed += written > 0; };
        return runImport(grid, request);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(dir.path())) all.push_back(entry.path().filename());
        std::sort(all.begin(), all.end());
        return all;
    }

    test::TempDir dir;
    HeadlessHost host{600, 300};
    Tabulon& grid = host.control();
    int progressed = 0;  // progress reports with records written
};

// The moment is forced: just before the import's complete database takes
// its name, another import's database, or another file, takes it first.
TEST_F(SqliteOutputTest, AFileThatTakesTheNameFirstIsNeverReplaced) {
    load(timesheet(3));
    struct Case {
        IfExists ifExists;
        bool anotherImport;  // else a plain file
        const char* holds;
    };
    for (const Case& c : {Case{IfExists::Fail, true, "table import holds 2 rows"},
                          Case{IfExists::Append, true, "table import holds 2 rows"},
                          Case{IfExists::Replace, true, "table import holds 2 rows"},
                          Case{IfExists::Fail, false, "6 bytes"}}) {
        const std::string name = "race" + std::to_string(static_cast<int>(c.ifExists)) + (c.anotherImport ? ".db" : ".sqlite");
        SCOPED_TRACE(name);
        bool armed = true;
        sqliteSettings().beforeClaim = [&](const std::string&) {
            if (!std::exchange(armed, false)) return;
            if (!c.anotherImport) {
                dir.write(name, "other\n");
                return;
            }
            grid.SetChecked(1, false);
            EXPECT_TRUE(import(name).ok);
            grid.SetChecked(1, true);
        };
        const ImportOutcome outcome = import(name, c.ifExists);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message, "import failed, nothing written: " + at(name) + ": appeared while this import ran (" +
                                       c.holds + ")");
        EXPECT_EQ(outcome.refusal, ImportRefusal::OutputAppeared);
        if (c.anotherImport) {
            EXPECT_EQ(query(at(name), "SELECT group_concat(Line) FROM import"), "2,3:text\n");
        } else {
            EXPECT_EQ(readText(at(name)), "other\n");
        }
    }
    for (const std::string& file : names()) EXPECT_EQ(file.find(".tmp."), std::string::npos) << file;
}

// A child process runs an import and is held at the moment its database is
// complete under its temporary name, then killed as kill -9 would.
TEST_F(SqliteOutputTest, AKilledImportsTemporaryGoesWithTheNextImportAndALiveOneStays) {
    load(timesheet(3));
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeEnds[0]);
        sqliteSettings().beforeClaim = [&](const std::string& temporary) {
            const bool told = ::write(pipeEnds[1], temporary.data(), temporary.size()) ==
                              static_cast<ssize_t>(temporary.size());
            ::close(pipeEnds[1]);
            while (told) ::pause();
        };
        import("killed.sqlite");
        ::_exit(1);
    }
    ::close(pipeEnds[1]);
    std::string temporary;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) temporary.append(buffer, got);
    ::close(pipeEnds[0]);
    auto killChild = [&] {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    };
    if (temporary.empty()) killChild();
    ASSERT_FALSE(temporary.empty()) << "the child's import never reached its commit";
    EXPECT_EQ(temporary.rfind(at("killed.sqlite.tmp."), 0), 0u) << temporary;
    EXPECT_EQ(modeOf(temporary), 0600u);

    ASSERT_TRUE(import("next.sqlite").ok);
    EXPECT_TRUE(fs::exists(temporary)) << "removed while its import ran";
    killChild();
    EXPECT_TRUE(fs::exists(temporary));
    ASSERT_TRUE(import("next.sqlite", IfExists::Replace).ok);
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(names(), (std::vector<std::string>{"in.csv", "next.sqlite", "next.sqlite.mappings"}));
}

// What the sweep of an import into the folder takes and leaves, run while
// another import in the same process holds its own temporary.
TEST_F(SqliteOutputTest, OnlyTemporariesKilledImportsLeftAreRemoved) {
    load(timesheet(3));
    struct Planted {
        const char* name;
        bool database;  // else `text`
        const char* text;
        bool removed;
    };
    const std::vector<Planted> planted = {
        {"old.sqlite.tmp.Ab12Cd", true, "", true},
        {"out.sqlite.tmp.Xy34Zw", false, "", true},   // this output's, killed before its first page
        {"other.db.tmp.Qw12Er", false, "", false},    // nothing says an import made it
        {"out.csv.tmp.Zx98Cv", false, "Line,Works No\n", false},
        {"old.sqlite.tmp.Ab12C", true, "", false},    // not a temporary's name
        {"old.sqlite.tmp.Ab1-Cd", true, "", false},
    };
    std::string live;
    mode_t liveMode = 0;
    bool liveKept = false;
    bool armed = true;
    const mode_t umask = ::umask(022);
    sqliteSettings().beforeClaim = [&](const std::string& temporary) {
        if (!std::exchange(armed, false)) return;
        live = temporary;
        liveMode = modeOf(temporary);
        for (const Planted& p : planted) {
            if (p.database) exec(at(p.name), "CREATE TABLE t (x)");
            else dir.write(p.name, p.text);
        }
        EXPECT_TRUE(import("out.sqlite").ok);
        liveKept = fs::exists(temporary);
    };
    const ImportOutcome outcome = import("live.sqlite");
    ::umask(umask);
    ASSERT_TRUE(outcome.ok) << outcome.message;
    EXPECT_TRUE(liveKept);
    EXPECT_EQ(liveMode, 0600u);
    EXPECT_EQ(modeOf(at("live.sqlite")), 0644u);
    EXPECT_FALSE(fs::exists(live));
    for (const Planted& p : planted) EXPECT_EQ(fs::exists(at(p.name)), !p.removed) << p.name;
}

// With the limit lowered: a cell over it, or a row whose record is, refuses
// the import before a byte is written, naming the line and the column. A
// cell on an unchecked line, or written as CSV, is no matter.
TEST_F(SqliteOutputTest, ATextSqliteCannotHoldRefusesTheImportBeforeAnyRow) {
    sqliteSettings().lengthLimit = 300;
    struct Case {
        std::size_t noteBytes;  // line 2's
        bool checked;
        OutputFormat format;
        const char* refusal;  // empty: imported whole
    };
    const std::string what = "; uncheck the line, or import to CSV or JSON";
    for (const Case& c : {Case{301, true, OutputFormat::Sqlite, "line 2 \"Note\": a text of 301 bytes, more than SQLite holds (300 bytes)"},
                          Case{290, true, OutputFormat::Sqlite, "line 2: a record of 309 bytes, more than SQLite holds in a row (300 bytes)"},
                          Case{280, true, OutputFormat::Sqlite, ""},
                          Case{301, false, OutputFormat::Sqlite, ""},
                          Case{301, true, OutputFormat::Csv, ""}}) {
        SCOPED_TRACE(std::to_string(c.noteBytes) + (c.checked ? " checked" : " unchecked"));
        std::string text = timesheet(1) + "W2," + std::string(c.noteBytes, 'n') + "\r\n" + "W3,n\r\n";
        load(text);
        grid.SetChecked(2, c.checked);
        const std::string name = c.format == OutputFormat::Csv ? "o.csv" : "o.sqlite";
        const ImportOutcome outcome = import(name, IfExists::Replace, c.format);
        if (*c.refusal) {
            EXPECT_EQ(outcome.message, "import failed, nothing written: " + std::string(c.refusal) + what);
            EXPECT_EQ(names(), (std::vector<std::string>{"in.csv"}));
            continue;
        }
        ASSERT_TRUE(outcome.ok) << outcome.message;
        if (c.format == OutputFormat::Sqlite) {
            EXPECT_EQ(query(at(name), "SELECT group_concat(length(Note)) FROM import"),
                      (c.checked ? "4," + std::to_string(c.noteBytes) + ",1" : std::string("4,1")) + ":text\n");
        }
        fs::remove(at(name));
        fs::remove(at(name + ".mappings"));
    }
}

// Past the check, a value SQLite refuses to bind fails the import, naming
// the line and the field, where it would have been stored as NULL.
TEST_F(SqliteOutputTest, AValueSqliteRefusesToBindFailsTheImport) {
    load(timesheet(1) + "W2," + std::string(301, 'n') + "\r\n");
    sqliteSettings().lengthLimit = 300;
    const std::vector<ImportField> fields = importFields(grid, {});
    const std::string path = at("o.sqlite");
    std::string error;
    std::unique_ptr<RecordWriter> writer = makeSqliteWriter();
    ASSERT_TRUE(writer->begin(path, fields, IfExists::Fail, error)) << error;
    EXPECT_TRUE(writer->add(importRecord(grid, fields, 1), error)) << error;
    EXPECT_FALSE(writer->add(importRecord(grid, fields, 2), error));
    EXPECT_EQ(error, path + ": line 2, field \"Note\": string or blob too big");
    writer.reset();
    EXPECT_EQ(names(), (std::vector<std::string>{"in.csv"}));
}

// Makes every write that would take a file past `bytes` fail (EFBIG) while
// it lives, as a full disk fails them.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_oldHandler);
    }
    bool set() const { return m_set; }

private:
    rlimit m_old {};
    sighandler_t m_oldHandler = SIG_DFL;
    bool m_set = false;
};

// A database of three rows, then an import of many more that cannot grow
// the file, failing at the commit or, more rows than SQLite keeps in memory,
// half-way: it leaves the database byte for byte as it was, no journal
// beside it, readable without write access.
TEST_F(SqliteOutputTest, AWriteThatFailsLeavesTheDatabaseAsItWasWithNoJournal) {
    load(timesheet(12000, 200));
    const std::string path = at("o.sqlite");
    auto checkFirst = [&](int32_t lines) {
        grid.SelectNone();
        for (int32_t r = 1; r <= lines; ++r) grid.SetChecked(r, true);
    };
    for (auto [ifExists, lines] : {std::pair{IfExists::Append, 400}, std::pair{IfExists::Append, 12000},
                                   std::pair{IfExists::Replace, 12000}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(ifExists)) + " " + std::to_string(lines));
        fs::remove(path);
        checkFirst(3);
        ASSERT_TRUE(import("o.sqlite").ok);
        const std::string before = readText(path);
        checkFirst(lines);
        ImportOutcome outcome;
        {
            const FileSizeLimit limit(before.size() + 16384);
            ASSERT_TRUE(limit.set());
            outcome = import("o.sqlite", ifExists);
        }
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message, "import failed, nothing written: " + path + ": disk I/O error");
        EXPECT_FALSE(fs::exists(path + "-journal"));
        EXPECT_TRUE(readText(path) == before) << "the database is not as it was";
        EXPECT_EQ(query(path, "SELECT group_concat(Line) FROM import"), "1,2,3:text\n");
    }
}

// Another connection holds a lock: the import waits its timeout, then is
// refused before it writes a record, and goes through once the lock is
// gone.
TEST_F(SqliteOutputTest, ADatabaseInUseIsRefusedBeforeAnyWork) {
    load(timesheet(2 * static_cast<int>(kImportBatch)));
    const std::string path = at("o.sqlite");
    exec(path, "CREATE TABLE keep (x)");
    sqliteSettings().busyTimeoutMs = 50;
    for (const char* holder : {"BEGIN; SELECT count(*) FROM keep", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(holder);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, holder, nullptr, nullptr, nullptr), SQLITE_OK);
        progressed = 0;
        const ImportOutcome outcome = import("o.sqlite", IfExists::Replace);
        EXPECT_EQ(outcome.message, "import failed, nothing written: " + path +
                                       ": in use by another connection, still after 50 ms; import again once it is done");
        EXPECT_EQ(progressed, 0);
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        EXPECT_TRUE(import("o.sqlite", IfExists::Replace).ok);
    }
}

TEST_F(SqliteOutputTest, AnOutputThatIsNoRegularFileIsRefused) {
    load(timesheet(3));
    ASSERT_EQ(::mkfifo(at("fifo.sqlite").c_str(), 0600), 0);
    fs::create_symlink(at("fifo.sqlite"), at("link.sqlite"));
    fs::create_symlink(at("nothing.sqlite"), at("dangling.sqlite"));
    for (auto [path, why] : {std::pair{at("fifo.sqlite"), "not a regular file"}, std::pair{at("link.sqlite"), "not a regular file"},
                             std::pair{std::string("/dev/null"), "not a regular file"},
                             std::pair{at("dangling.sqlite"), "a symbolic link to nothing"}}) {
        ImportRequest request;
        request.path = path;
        request.format = OutputFormat::Sqlite;
        request.ifExists = IfExists::Append;
        EXPECT_EQ(runImport(grid, request).message,
                  "import failed, nothing written: " + path + ": " + why + "; name another output");
    }
    EXPECT_FALSE(fs::exists(at("nothing.sqlite")));
}

}  // namespace
}  // namespace marlwick::importing

// SQLite: the records as rows of the table "import", a column per field
// (the line INTEGER, amounts NUMERIC, everything else TEXT), the table made
// when it is missing. One import is one transaction, so a failed or killed
// import leaves no row of it. A table already there is refused (fail),
// dropped and made again in the same transaction (replace), or added to when
// it has the same columns (append; another shape is reported and left as it
// is). A database the import creates is made under a temporary name beside
// its place and renamed there once committed, so no end of the import leaves
// a database without its table at the output's name.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "marlwick/ImportFiles.h"
#include "marlwick/PathText.h"
#include "import/RecordWriter.h"

namespace marlwick::importing {
namespace {

std::string quotedName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

const char* columnType(FieldKind kind) {
    switch (kind) {
    case FieldKind::Line: return "INTEGER";
    case FieldKind::Amount: return "NUMERIC";
    case FieldKind::Employee:
    case FieldKind::Text: return "TEXT";
    }
    return "TEXT";
}

class SqliteWriter final : public RecordWriter {
public:
    ~SqliteWriter() override { abandon(); }

    bool begin(const std::string& path, const std::vector<ImportField>& fields, IfExists ifExists,
               std::string& error) override {
        m_path = path;
        if (!canCreateOutput(path, error)) return false;
        std::error_code ec;
        m_dbPath = path;
        if (!std::filesystem::exists(path, ec) && !makeTemporary(error)) return false;
        if (sqlite3_open_v2(m_dbPath.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            return fail(error);
        // A database this import creates is at a temporary name until it
        // commits, and removed on any failure: it needs no rollback journal,
        // and no flush of its own before the one finish makes ahead of the
        // rename. A database that was there keeps SQLite's own durability.
        if (m_dbPath != m_path && !(exec("PRAGMA journal_mode = OFF", error) && exec("PRAGMA synchronous = OFF", error)))
            return false;
        if (!exec("BEGIN IMMEDIATE", error)) return false;
        m_inTransaction = true;
        std::vector<std::pair<std::string, std::string>> existing;
        if (!tableColumns(existing, error)) return false;
        std::string create = std::string("CREATE TABLE ") + quotedName(kSqliteTable) + " (";
        std::string insert = std::string("INSERT INTO ") + quotedName(kSqliteTable) + " VALUES (";
        bool sameShape = existing.size() == fields.size();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) {
                create += ", ";
                insert += ", ";
            }
            create += quotedName(fields[i].name) + " " + columnType(fields[i].kind);
            insert += "?";
            if (sameShape && (existing[i].first != fields[i].name || existing[i].second != columnType(fields[i].kind)))
                sameShape = false;
        }
        create += ")";
        insert += ")";
        if (!existing.empty() && ifExists == IfExists::Fail) {
            int64_t rows = 0;
            if (!rowCount(rows, error)) return false;
            error = shownPath(path) + ": table " + kSqliteTable + " already holds " + std::to_string(rows) +
                    (rows == 1 ? " row" : " rows") + "; --if-exists replace or append";
            return false;
        }
        if (!existing.empty() && ifExists == IfExists::Replace) {
            if (!exec(std::string("DROP TABLE ") + quotedName(kSqliteTable), error)) return false;
            existing.clear();
        }
        if (!existing.empty() && !sameShape) {
            std::string columns;
            for (const auto& [name, type] : existing) columns += (columns.empty() ? "" : ", ") + name + " " + type;
            error = shownPath(path) + ": table " + kSqliteTable + " has other columns (" + columns + "); left as it is";
            return false;
        }
        if (existing.empty() && !exec(create, error)) return false;
        if (sqlite3_prepare_v2(m_db, insert.c_str(), -1, &m_insert, nullptr) != SQLITE_OK) return fail(error);
        return true;
    }

    bool add(const ImportRecord& record, std::string& error) override {
        sqlite3_reset(m_insert);
        // Every parameter is bound again for each row, so none needs
        // clearing. Texts are only read while the row is inserted: no copy.
        for (std::size_t i = 0; i < record.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            const FieldValue& value = record[i];
            switch (value.type) {
            case FieldValue::Type::Integer: sqlite3_bind_int64(m_insert, at, value.integer); break;
            case FieldValue::Type::Amount: bindAmount(at, value); break;
            case FieldValue::Type::Text:
                // A text without storage is bound empty, never as NULL.
                sqlite3_bind_text(m_insert, at, value.text.data() ? value.text.data() : "",
                                  static_cast<int>(value.text.size()), SQLITE_STATIC);
                break;
            }
        }
        if (sqlite3_step(m_insert) != SQLITE_DONE) return fail(error);
        // The pages SQLite has handed the system so far start for the disk
        // in the background, so the flush before the rename waits for the
        // last of them only. Only a start: that flush is what lasts.
        if (m_pages >= 0 && ++m_rows % kWriteBackRows == 0) ::sync_file_range(m_pages, 0, 0, SYNC_FILE_RANGE_WRITE);
        return true;
    }

    bool finish(std::string& error) override {
        sqlite3_finalize(m_insert);
        m_insert = nullptr;
        if (!exec("COMMIT", error)) return false;
        m_inTransaction = false;
        sqlite3_close(m_db);
        m_db = nullptr;
        if (m_dbPath != m_path) {
            // On the disk whole before it has the output's name, and the name
            // on the disk too.
            if (!flushPages() || std::rename(m_dbPath.c_str(), m_path.c_str()) != 0) {
                error = shownPath(m_path) + ": " + std::strerror(errno);
                return false;
            }
            m_dbPath = m_path;  // committed: the file is the output now
            const std::string folder = std::filesystem::path(m_path).parent_path().string();
            if (!flush(folder.empty() ? "." : folder)) {
                error = shownPath(m_path) + ": " + std::strerror(errno);
                return false;
            }
        }
        return true;
    }

private:
    // An amount as its NUMERIC column makes it of its decimal text: a whole
    // amount an integer, any other the double nearest to it. Within 2^53
    // units both the units and 10000 are exact doubles, and one division
    // rounds once, to that same nearest double; beyond, the text is read.
    void bindAmount(int at, const FieldValue& value) {
        const int64_t units = value.amount.units;
        constexpr int64_t kExact = int64_t{1} << 53;
        if (units % 10000 == 0) sqlite3_bind_int64(m_insert, at, units / 10000);
        else if (units >= -kExact && units <= kExact) sqlite3_bind_double(m_insert, at, static_cast<double>(units) / 10000.0);
        else sqlite3_bind_double(m_insert, at, std::strtod(valueText(value).c_str(), nullptr));
    }

    // An empty file is an empty database to SQLite. Made as an ordinary
    // output file is (mkstemp makes it 0600).
    bool makeTemporary(std::string& error) {
        std::string pattern = m_path + ".tmp.XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            error = shownPath(m_path) + ": " + std::strerror(errno);
            return false;
        }
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        ::close(fd);
        m_dbPath = pattern;
        m_pages = ::open(m_dbPath.c_str(), O_RDONLY | O_CLOEXEC);  // a failure only goes without the early writes
        return true;
    }

    bool flushPages() {
        if (m_pages < 0) return flush(m_dbPath);
        const bool ok = ::fsync(m_pages) == 0;
        const int saved = errno;
        ::close(m_pages);
        m_pages = -1;
        errno = saved;
        return ok;
    }

    // A file or folder on the disk; a file system that cannot flush a
    // folder (EINVAL) makes its names as lasting as it makes them.
    static bool flush(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return ok;
    }

    bool rowCount(int64_t& rows, std::string& error) {
        const std::string sql = std::string("SELECT count(*) FROM ") + quotedName(kSqliteTable);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return fail(error);
        const bool ok = sqlite3_step(stmt) == SQLITE_ROW;
        if (ok) rows = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return ok || fail(error);
    }

    bool fail(std::string& error) {
        error = shownPath(m_path) + ": " + (m_db ? sqlite3_errmsg(m_db) : "cannot open the database");
        return false;
    }

    bool exec(const std::string& sql, std::string& error) {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        return fail(error);
    }

    bool tableColumns(std::vector<std::pair<std::string, std::string>>& columns, std::string& error) {
        const std::string sql = std::string("PRAGMA table_info(") + quotedName(kSqliteTable) + ")";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return fail(error);
        int rc = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            auto text = [&](int col) {
                const unsigned char* t = sqlite3_column_text(stmt, col);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            columns.emplace_back(text(1), text(2));
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return fail(error);
        return true;
    }

    void abandon() {
        if (m_insert) sqlite3_finalize(m_insert);
        m_insert = nullptr;
        if (m_db && m_inTransaction) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (m_db) sqlite3_close(m_db);
        m_db = nullptr;
        if (m_pages >= 0) ::close(m_pages);
        m_pages = -1;
        if (m_dbPath != m_path) {
            std::error_code ec;
            std::filesystem::remove(m_dbPath, ec);
            std::filesystem::remove(m_dbPath + "-journal", ec);
        }
    }

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    std::string m_dbPath;  // m_path, or the temporary name of a database this import creates
    bool m_inTransaction = false;
    // A database this import creates: its file, for the early writes, and
    // the rows between them.
    static constexpr std::size_t kWriteBackRows = 16384;
    int m_pages = -1;
    std::size_t m_rows = 0;
};

}  // namespace

std::unique_ptr<RecordWriter> makeSqliteWriter() { return std::make_unique<SqliteWriter>(); }

}  // namespace marlwick::importing

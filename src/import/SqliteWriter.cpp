// SQLite: the records as rows of the table "import", a column per field
// (the line INTEGER, amounts NUMERIC, everything else TEXT), the table made
// when it is missing. One import is one transaction, so a failed or killed
// import leaves no row of it. A table already there is refused (fail),
// dropped and made again in the same transaction (replace), or added to when
// it has the same columns (append; another shape is reported and left as it
// is). A database the import creates is made under a temporary name beside
// its place (TemporaryDatabase) and takes its name once committed, unless a
// file appeared there meanwhile, so no end of the import leaves a database
// without its table at the output's name, nor replaces another's.
#include "import/SqliteWriter.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

#include "import/RecordWriter.h"
#include "import/TemporaryDatabase.h"
#include "marlwick/ImportFiles.h"
#include "marlwick/PathText.h"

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

std::string rowsText(int64_t rows) { return std::to_string(rows) + (rows == 1 ? " row" : " rows"); }

std::string durationText(int ms) { return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms"; }

// What a file that took the output's name holds, for the refusal: the rows
// of its table, or its size.
std::string whatIsAt(const std::string& path) {
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) return "not a regular file";
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    const std::string count = std::string("SELECT count(*) FROM ") + quotedName(kSqliteTable);
    std::string what = std::to_string(file.st_size) + (file.st_size == 1 ? " byte" : " bytes");
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, count.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        what = std::string("table ") + kSqliteTable + " holds " + rowsText(sqlite3_column_int64(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return what;
}

class SqliteWriter final : public RecordWriter {
public:
    ~SqliteWriter() override { abandon(); }

    bool begin(const std::string& path, const std::vector<ImportField>& fields, IfExists ifExists,
               std::string& error) override {
        m_path = path;
        for (const ImportField& f : fields) m_names.push_back(f.name);
        if (!canCreateOutput(path, error)) return false;
        struct stat file {};
        const bool there = ::stat(path.c_str(), &file) == 0;
        // SQLite would take a pipe or a device for a disk that fails, and a
        // link to nothing would be there for the new database to take.
        if (there && !S_ISREG(file.st_mode)) {
            error = shownPath(path) + ": not a regular file; name another output";
            return false;
        }
        if (!there && ::lstat(path.c_str(), &file) == 0) {
            error = shownPath(path) + ": a symbolic link to nothing; name another output";
            return false;
        }
        removeStaleTemporaries(path);
        if (!there && !m_temporary.emplace().create(path, error)) return false;
        // A database that is there is opened, never made: gone meanwhile,
        // it is not made anew at the output's name without a temporary one.
        const int orCreate = m_temporary ? SQLITE_OPEN_CREATE : 0;
        if (sqlite3_open_v2(m_temporary ? m_temporary->path().c_str() : path.c_str(), &m_db,
                            SQLITE_OPEN_READWRITE | orCreate | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            return fail(error);
        const SqliteSettings& settings = sqliteSettings();
        if (settings.lengthLimit)
            sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, static_cast<int>(std::min<std::size_t>(settings.lengthLimit, INT_MAX)));
        sqlite3_busy_timeout(m_db, settings.busyTimeoutMs);
        // A database this import creates is at a temporary name until it
        // commits, and removed on any failure: it needs no rollback journal,
        // and no flush of its own before the one its claim makes. A database
        // that was there keeps SQLite's own durability.
        if (m_temporary && !(exec("PRAGMA journal_mode = OFF", error) && exec("PRAGMA synchronous = OFF", error)))
            return false;
        if (!lock(error)) return false;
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
            error = shownPath(path) + ": table " + kSqliteTable + " already holds " + rowsText(rows);
            m_refusal = ImportRefusal::TableHasRows;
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
        // A bind SQLite refuses (a text over its limit) would leave NULL.
        for (std::size_t i = 0; i < record.size(); ++i) {
            const int at = static_cast<int>(i + 1);
            const FieldValue& value = record[i];
            int bound = SQLITE_OK;
            switch (value.type) {
            case FieldValue::Type::Integer: bound = sqlite3_bind_int64(m_insert, at, value.integer); break;
            case FieldValue::Type::Amount: bound = bindAmount(at, value); break;
            case FieldValue::Type::Text:
                // A text without storage is bound empty, never as NULL.
                bound = sqlite3_bind_text64(m_insert, at, value.text.data() ? value.text.data() : "", value.text.size(),
                                            SQLITE_STATIC, SQLITE_UTF8);
                break;
            }
            if (bound != SQLITE_OK) {
                error = shownPath(m_path) + ": line " + valueText(record[0]) + ", field " + quotedName(m_names[i]) + ": " +
                        sqlite3_errmsg(m_db);
                return rolledBack(error);
            }
        }
        if (sqlite3_step(m_insert) != SQLITE_DONE) return fail(error);
        if (m_temporary && ++m_rows % kWriteBackRows == 0) m_temporary->startWriteBack();
        return true;
    }

    ImportRefusal refusal() const override { return m_refusal; }

    bool finish(std::string& error) override {
        sqlite3_finalize(m_insert);
        m_insert = nullptr;
        if (!exec("COMMIT", error)) return false;
        m_inTransaction = false;
        sqlite3_close(m_db);
        m_db = nullptr;
        if (!m_temporary) return true;
        if (sqliteSettings().beforeClaim) sqliteSettings().beforeClaim(m_temporary->path());
        switch (m_temporary->claim(error)) {
        case TemporaryDatabase::Claim::Done: m_temporary.reset(); return true;
        case TemporaryDatabase::Claim::Taken:
            error = shownPath(m_path) + ": appeared while this import ran (" + whatIsAt(m_path) + ")";
            m_refusal = ImportRefusal::OutputAppeared;
            return false;
        case TemporaryDatabase::Claim::Failed: return false;
        }
        return false;
    }

private:
    // The write lock before any work, waiting a while for another
    // connection's. EXCLUSIVE rather than IMMEDIATE: with a rollback journal
    // a reader's open transaction lets IMMEDIATE through and refuses only
    // the COMMIT, after all the work; with a write-ahead log the two are one.
    bool lock(std::string& error) {
        const int rc = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            m_inTransaction = true;
            return true;
        }
        if ((rc & 0xff) != SQLITE_BUSY) return fail(error);
        error = shownPath(m_path) + ": in use by another connection, still after " + durationText(sqliteSettings().busyTimeoutMs) +
                "; import again once it is done";
        return false;
    }

    // An amount as its NUMERIC column makes it of its decimal text: a whole
    // amount an integer, any other the double nearest to it. Within 2^53
    // units both the units and 10000 are exact doubles, and one division
    // rounds once, to that same nearest double; beyond, the text is read.
    int bindAmount(int at, const FieldValue& value) {
        const int64_t units = value.amount.units;
        constexpr int64_t kExact = int64_t{1} << 53;
        if (units % 10000 == 0) return sqlite3_bind_int64(m_insert, at, units / 10000);
        if (units >= -kExact && units <= kExact) return sqlite3_bind_double(m_insert, at, static_cast<double>(units) / 10000.0);
        return sqlite3_bind_double(m_insert, at, std::strtod(valueText(value).c_str(), nullptr));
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
        return rolledBack(error);
    }

    // A failure leaves the database as it was there and then, so the
    // message that nothing was written is true when it is read.
    bool rolledBack(std::string& error) {
        if (!abandon())
            error += "; its journal " + shownPath(m_path + "-journal") + " is left, to roll the database back when a program next opens it to write";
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

    // Rolls back and closes; false when a database that was there could not
    // be given back as it was. A write that failed (a full disk, an I/O
    // error) leaves SQLite's connection unable to roll back on its own: the
    // journal stays beside the database, hot, and a reader that may not
    // write cannot open it until some writer rolls it back. The next read
    // on the connection rolls it back at once.
    bool abandon() {
        if (m_insert) sqlite3_finalize(m_insert);
        m_insert = nullptr;
        bool restored = true;
        if (m_db && m_inTransaction) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_inTransaction = false;
            if (!m_temporary)
                restored = sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        if (m_db) sqlite3_close(m_db);
        m_db = nullptr;
        m_temporary.reset();  // removed, unless it took the output's name
        return restored;
    }

    std::string m_path;
    ImportRefusal m_refusal = ImportRefusal::None;
    std::vector<std::string> m_names;  // the fields', for a value SQLite refuses
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    bool m_inTransaction = false;
    // A database this import creates, and the rows between its early writes.
    std::optional<TemporaryDatabase> m_temporary;
    static constexpr std::size_t kWriteBackRows = 16384;
    std::size_t m_rows = 0;
};

}  // namespace

std::unique_ptr<RecordWriter> makeSqliteWriter() { return std::make_unique<SqliteWriter>(); }

SqliteSettings& sqliteSettings() {
    static SqliteSettings settings;
    return settings;
}

std::size_t sqliteLengthLimit() {
    if (sqliteSettings().lengthLimit) return sqliteSettings().lengthLimit;
    // SQLite's own, as a connection has it (1,000,000,000 unless built
    // otherwise).
    static const std::size_t builtIn = [] {
        sqlite3* db = nullptr;
        int limit = 1000000000;
        if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            limit = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1);
        sqlite3_close(db);
        return static_cast<std::size_t>(limit);
    }();
    return builtIn;
}

}  // namespace marlwick::importing

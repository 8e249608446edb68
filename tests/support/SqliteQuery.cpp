#include "support/SqliteQuery.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace marlwick::test {

std::string query(const std::string& db, const std::string& sql) {
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                if (i) out += '|';
                const unsigned char* t = sqlite3_column_text(stmt, i);
                out += t ? reinterpret_cast<const char*>(t) : "NULL";
                out += std::string(":") + (sqlite3_column_type(stmt, i) == SQLITE_INTEGER ? "integer"
                                           : sqlite3_column_type(stmt, i) == SQLITE_FLOAT ? "real"
                                           : sqlite3_column_type(stmt, i) == SQLITE_TEXT  ? "text"
                                                                                          : "null");
            }
            out += '\n';
        }
    } else {
        out = std::string("error: ") + sqlite3_errmsg(h);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(h);
    return out;
}

void exec(const std::string& db, const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(h);
}

}  // namespace marlwick::test

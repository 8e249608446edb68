#pragma once
// A test's look into a database, through a connection of its own.
#include <string>

namespace marlwick::test {

// Every row of a query on a read-only connection, its values joined by '|'
// and rows by '\n' (NULL as "NULL"), each value's storage class after it
// ("1:integer"); "error: ..." when the query cannot be prepared.
std::string query(const std::string& db, const std::string& sql);

// Runs `sql` on a read-write connection; a failure fails the test.
void exec(const std::string& db, const std::string& sql);

}  // namespace marlwick::test

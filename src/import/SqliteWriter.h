#pragma once
// What the SQLite writer shares with the import's check pass, and the few
// settings a test turns to reach a moment or a limit without a gigabyte of
// data or a wait of seconds.
#include <cstddef>
#include <functional>
#include <string>

namespace marlwick::importing {

struct SqliteSettings {
    // The longest text or row SQLite takes, in bytes; 0 is SQLite's own
    // limit. Anything lower is also set on the writer's connection.
    std::size_t lengthLimit = 0;
    // How long the import waits for another connection's lock on a database
    // that is there before it refuses.
    int busyTimeoutMs = 5000;
    // Called with the temporary name of a database the import creates, once
    // it is complete and just before it takes the output's name.
    std::function<void(const std::string& temporary)> beforeClaim;
};

SqliteSettings& sqliteSettings();

// The longest text, and the longest row, SQLite holds: the setting above,
// or SQLite's own limit.
std::size_t sqliteLengthLimit();

}  // namespace marlwick::importing

#pragma once
// A windowed program started for a benchmark: run with MARLWICK_FIRST_FRAME_LOG
// naming a file, into which the host program's window writes the steady
// clock's reading ("first-frame NANOSECONDS") once its first frame of the
// grid has been painted. The program's own lines go nowhere, so that they do
// not interleave with the figure.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace marlwick::bench {

// The command after "--" in `bench [--NAME N] -- COMMAND [ARGS...]`, with the
// option's value (at least 1) in `value`; nothing when no command follows.
inline std::optional<char**> commandAfterDashes(int argc, char** argv, const char* name, int& value) {
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strcmp(argv[i], name) == 0 && i + 1 < argc) value = std::max(std::atoi(argv[++i]), 1);
    if (i + 1 >= argc) return std::nullopt;
    return argv + i + 1;
}

// Starts `command` with the frame log at `log` (any old one removed first);
// its process id, or -1 when it could not be started.
inline pid_t startWithFrameLog(char** command, const std::string& log) {
    constexpr const char* kVariable = "MARLWICK_FIRST_FRAME_LOG=";
    std::remove(log.c_str());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, kVariable, std::strlen(kVariable)) != 0) env.emplace_back(*e);
    env.push_back(kVariable + log);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, command[0], &quiet, nullptr, command, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    return spawned == 0 ? pid : -1;
}

// The logged reading, or -1 when none is there yet.
inline long long loggedFrame(const std::string& log) {
    std::ifstream in(log);
    std::string word;
    long long at = -1;
    if (in >> word >> at && word == "first-frame") return at;
    return -1;
}

}  // namespace marlwick::bench

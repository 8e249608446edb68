#pragma once
// A folder of the fuzzer process's own for the files it hands the control:
// made on first use in the temporary folder, and removed with everything in
// it when the process exits, so that a run leaves nothing behind. Each
// process of a -jobs or -fork run makes its own. A crash, which libFuzzer
// ends without running exit handlers, leaves it for a look at the files.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace marlwick::fuzz {

// `name` in the process's folder.
inline std::string scratchPath(const std::string& name) {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "marlwick-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) {
                std::perror("marlwick-fuzz: mkdtemp");
                std::abort();
            }
            path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return (folder.path / name).string();
}

}  // namespace marlwick::fuzz

// The README's code examples are the programs in examples/readme/: each is
// built with the suite, run here in a folder holding the example files, and
// must print what its .out file beside it holds; and the README must show
// each program as it is, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "support/TempFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = MARLWICK_SOURCE_DIR;
const fs::path kExamples = kSource / "examples" / "readme";

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The README's marked code blocks: a line `<!-- examples/readme/NAME.cpp -->`
// right above a ```cpp fence names the file the block shows. A ```cpp block
// without a marker is a failure of its own, keyed by its line.
std::multimap<std::string, std::string> readmeBlocks() {
    std::istringstream in(readText(kSource / "README.md"));
    std::multimap<std::string, std::string> blocks;
    std::string line;
    std::string marked;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.starts_with("<!-- ") && line.ends_with(" -->")) {
            marked = line.substr(5, line.size() - 9);
            continue;
        }
        if (line.find("```cpp") != std::string::npos) {
            std::string block;
            while (std::getline(in, line) && line.find("```") == std::string::npos) block += line + "\n";
            blocks.emplace(marked.empty() ? "an unmarked block at line " + std::to_string(number) : marked, block);
        }
        marked.clear();
    }
    return blocks;
}

std::set<std::string> examplePrograms() {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(kExamples))
        if (e.path().extension() == ".cpp") names.insert(e.path().stem().string());
    return names;
}

TEST(ReadmeExamples, TheReadmeShowsEveryExampleProgramAsItIs) {
    const std::multimap<std::string, std::string> blocks = readmeBlocks();
    std::set<std::string> shown;
    for (const auto& [file, block] : blocks) {
        if (!file.starts_with("examples/readme/")) {
            ADD_FAILURE() << file << " shows no example program";
            continue;
        }
        EXPECT_EQ(blocks.count(file), 1u) << file << " is shown once";
        EXPECT_EQ(block, readText(kSource / file)) << file;
        shown.insert(fs::path(file).stem().string());
    }
    EXPECT_EQ(shown, examplePrograms());
}

TEST(ReadmeExamples, EachExampleRunsAndPrintsWhatItsOutputFileHolds) {
    const std::set<std::string> names = examplePrograms();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The folder the examples run in holds the files the README names,
        // and a registry of its own for the one that registers the library;
        // amounts are read with the C locale's separators.
        const marlwick::test::TempDir dir;
        for (const char* file : {"timesheet.csv", "employees.txt", "fields.txt"})
            fs::copy_file(kSource / "examples" / file, dir.path() / file);
        const std::string out = (dir.path() / "out.txt").string();
        const std::string command = "cd " + shellQuoted(dir.path().string()) +
                                    " && LC_ALL=C MARLWICK_REGISTRY=" +
                                    shellQuoted((dir.path() / "registry").string()) +
                                    " " + shellQuoted(std::string(MARLWICK_README_EXAMPLES) + "/readme_" + name) +
                                    " " + shellQuoted(MARLWICK_SHARED_LIBRARY) + " >" + shellQuoted(out);
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 0);
        EXPECT_EQ(readText(out), readText(kExamples / (name + ".out")));
    }
}

}  // namespace

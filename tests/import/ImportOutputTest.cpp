// Where an import's output and its mappings end up when something else is at
// their names: a file that appears while the import runs, an old file's mode
// and owner, the input under the mappings' name, a FIFO, a link, and a kill
// at either commit point.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "marlwick/HeadlessHost.h"
#include "marlwick/Import.h"
#include "platform/file/CommitHook.h"
#include "support/TempFile.h"

namespace marlwick::importing {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

const char* extensionOf(OutputFormat format) {
    return format == OutputFormat::Csv ? "csv" : format == OutputFormat::Json ? "json" : "sqlite";
}

// Two lines under a header line, both columns mapped.
class ImportOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = dir.write("in.csv", "Works,Gross\r\nW1,5\r\nW2,6\r\n");
        grid.HasHeaders(true);
        ASSERT_TRUE(grid.OpenFile(input, eCommaFormat));
        grid.SetAllFieldMappings("Works No\tGross");
    }

    ImportRequest request(const fs::path& path, OutputFormat format, IfExists ifExists = IfExists::Fail) const {
        ImportRequest r;
        r.path = path.string();
        r.format = format;
        r.ifExists = ifExists;
        r.inputPath = input;
        return r;
    }

    test::TempDir dir;
    HeadlessHost host{400, 200};
    Tabulon& grid = host.control();
    std::string input;
};

constexpr const char* kOurMappings = "Works No\tGross\nWorks\tGross\n";

// Another import's output and mappings appear at a new output's names after
// the check: while the records are written, or at the very moment before the
// link. A refusal leaves both as they are, and nothing else; replacing
// replaces both.
TEST_F(ImportOutputTest, AFileThatAppearsWhileTheImportRunsIsKeptUnlessToldToReplace) {
    enum class When { WhileWriting, AtTheLink };
    int caseNumber = 0;
    for (OutputFormat format : {OutputFormat::Csv, OutputFormat::Json}) {
        for (When when : {When::WhileWriting, When::AtTheLink}) {
            for (IfExists rule : {IfExists::Fail, IfExists::Replace}) {
                const std::string name = std::string("out.") + extensionOf(format);
                SCOPED_TRACE(name + (when == When::AtTheLink ? ", at the link" : ", while writing") +
                             (rule == IfExists::Fail ? ", fail" : ", replace"));
                const fs::path folder = dir.path() / ("case-" + std::to_string(++caseNumber));
                fs::create_directory(folder);
                const fs::path out = folder / name;
                auto theirs = [&] {
                    std::ofstream(out) << "theirs\n";
                    std::ofstream(out.string() + ".mappings") << "their mappings\n";
                };
                ImportRequest r = request(out, format, rule);
                if (when == When::WhileWriting) r.starting = [&](const ImportSummary&) { theirs(); };
                ScopedCommitHook hook([&](const std::string& target) {
                    if (when == When::AtTheLink && target == out.string()) theirs();
                });
                const ImportOutcome outcome = runImport(grid, r);
                EXPECT_EQ(namesIn(folder), (std::vector<std::string>{name, name + ".mappings"}));
                if (rule == IfExists::Fail) {
                    EXPECT_FALSE(outcome.ok);
                    EXPECT_EQ(outcome.message, "import failed, nothing written: " + out.string() + ": already exists (7 bytes)");
                    EXPECT_EQ(outcome.refusal, ImportRefusal::OutputExists);
                    EXPECT_EQ(readText(out), "theirs\n");
                    EXPECT_EQ(readText(out.string() + ".mappings"), "their mappings\n");
                } else {
                    EXPECT_TRUE(outcome.ok) << outcome.message;
                    EXPECT_NE(readText(out), "theirs\n");
                    EXPECT_EQ(readText(out.string() + ".mappings"), kOurMappings);
                }
            }
        }
    }
}

// A replaced output keeps its permission bits and owner, and the mappings
// beside it take the output's (they name its columns); new ones follow the
// umask. The process here may give a file to anyone when it runs as root.
TEST_F(ImportOutputTest, AReplacedOutputAndItsMappingsKeepTheOldModeAndOwner) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        bool old;
        mode_t modeOrUmask;
        mode_t expected;
    };
    const Case cases[] = {
        {"private output replaced", true, 0600, 0600},
        {"group-readable output replaced", true, 0640, 0640},
        {"new output, umask 077", false, 077, 0600},
        {"new output, umask 022", false, 022, 0644},
    };
    for (OutputFormat format : {OutputFormat::Csv, OutputFormat::Json, OutputFormat::Sqlite}) {
        for (const Case& c : cases) {
            const std::string name = std::string("o.") + extensionOf(format);
            SCOPED_TRACE(name + ": " + c.what);
            const fs::path out = dir.path() / name;
            const std::string mappings = out.string() + ".mappings";
            fs::remove(out);
            fs::remove(mappings);
            const mode_t mask = ::umask(c.old ? 022 : c.modeOrUmask);
            if (c.old) {
                ASSERT_TRUE(runImport(grid, request(out, format)).ok);
                ASSERT_EQ(::chmod(out.c_str(), c.modeOrUmask), 0);
                if (root) {
                    ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
                }
            }
            const ImportOutcome outcome = runImport(grid, request(out, format, c.old ? IfExists::Replace : IfExists::Fail));
            ::umask(mask);
            ASSERT_TRUE(outcome.ok) << outcome.message;
            for (const std::string& path : {out.string(), mappings}) {
                const struct stat info = statOf(path);
                EXPECT_EQ(info.st_mode & 07777, c.expected) << path;
                EXPECT_EQ(info.st_uid, c.old && root ? 65534u : ::geteuid()) << path;
            }
        }
    }
}

// The mappings' name gets the output's same-file check before a byte is
// written: the input under it, by name or by link. The output's name may
// also hold nothing but a regular file: a FIFO there (which a check that
// opened it would wait on for ever) is refused.
TEST_F(ImportOutputTest, TheOutputAndItsMappingsAreNeverTheInputAndTheOutputIsAFile) {
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.csv").c_str(), 0600), 0);
    const std::string in = dir.path() / "t.csv.mappings";
    fs::rename(input, in);
    input = in;
    fs::create_hard_link(in, dir.path() / "h.csv.mappings");
    fs::create_symlink(in, dir.path() / "s.json.mappings");
    struct Case {
        const char* output;
        OutputFormat format;
        std::string error;  // after the folder
    };
    const std::string itself = ": is the file being imported (" + in + "); name another output";
    const Case cases[] = {
        {"t.csv", OutputFormat::Csv, "t.csv.mappings" + itself},
        {"h.csv", OutputFormat::Csv, "h.csv.mappings" + itself},
        {"s.json", OutputFormat::Json, "s.json.mappings" + itself},
        {"fifo.csv", OutputFormat::Csv, "fifo.csv: not a regular file; name another output"},
        {"fifo.csv", OutputFormat::Json, "fifo.csv: not a regular file; name another output"},
        {"fifo.csv", OutputFormat::Sqlite, "fifo.csv: not a regular file; name another output"},
    };
    const std::vector<std::string> before = namesIn(dir.path());
    for (const Case& c : cases) {
        for (IfExists rule : {IfExists::Fail, IfExists::Replace}) {
            const ImportOutcome outcome = runImport(grid, request(dir.path() / c.output, c.format, rule));
            EXPECT_EQ(outcome.message, "import failed, nothing written: " + (dir.path() / c.error).string()) << c.output;
        }
    }
    EXPECT_EQ(namesIn(dir.path()), before);
    EXPECT_EQ(readText(in), "Works,Gross\r\nW1,5\r\nW2,6\r\n");
    EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo.csv"));
}

// Something at the mappings' name that is no file is no import's mappings:
// the records are written, it is left as it is, and the outcome says the
// mappings were not saved.
TEST_F(ImportOutputTest, MappingsThatCannotTakeTheirNameAreReportedAndWhatIsThereKept) {
    ASSERT_EQ(::mkfifo((dir.path() / "f.csv.mappings").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "d.csv.mappings");
    for (auto [name, why] : {std::pair{"f.csv", "not a regular file"}, std::pair{"d.csv", "is a directory"}}) {
        const ImportOutcome outcome = runImport(grid, request(dir.path() / name, OutputFormat::Csv));
        EXPECT_TRUE(outcome.ok && outcome.mappingsFailed) << outcome.message;
        EXPECT_NE(outcome.message.find("; but the mappings could not be saved: " + (dir.path() / name).string() +
                                       ".mappings: " + why),
                  std::string::npos)
            << outcome.message;
        EXPECT_EQ(readText(dir.path() / name).substr(0, 5), "Line,");
    }
    EXPECT_TRUE(fs::is_fifo(dir.path() / "f.csv.mappings"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "d.csv.mappings"));
}

// A link as the output is written through to its target, wherever that is,
// and stays a link; the mappings go beside the name the import was given,
// through a link there too.
TEST_F(ImportOutputTest, ALinkedOutputIsWrittenThroughToItsTarget) {
    fs::create_directory(dir.path() / "kept");
    const std::string target = dir.write("kept/real.csv", "old\n");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    fs::create_symlink(target, dir.path() / "out.csv");
    fs::create_symlink("kept/new.json", dir.path() / "dangling.json");
    dir.write("kept/saved.mappings", "old mappings\n");
    fs::create_symlink("kept/saved.mappings", dir.path() / "out.csv.mappings");
    ASSERT_TRUE(runImport(grid, request(dir.path() / "out.csv", OutputFormat::Csv, IfExists::Replace)).ok);
    ASSERT_TRUE(runImport(grid, request(dir.path() / "dangling.json", OutputFormat::Json)).ok);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "out.csv"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.json"));
    EXPECT_EQ(readText(target).substr(0, 5), "Line,");
    EXPECT_EQ(statOf(target).st_mode & 07777, 0600u);
    EXPECT_EQ(readText(dir.path() / "kept/new.json").substr(0, 3), "[\n ");
    EXPECT_EQ(namesIn(dir.path() / "kept"), (std::vector<std::string>{"new.json", "real.csv", "saved.mappings"}));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "out.csv.mappings"));
    EXPECT_EQ(readText(dir.path() / "kept/saved.mappings"), kOurMappings);
    EXPECT_EQ(readText(dir.path() / "dangling.json.mappings"), kOurMappings);
}

// The process killed at the output's commit point or at the mappings': the
// old output without mappings, or the new one without them, never an output
// beside another import's mappings.
TEST_F(ImportOutputTest, AKillAtEitherCommitLeavesNoOutputBesideAnotherImportsMappings) {
    const fs::path out = dir.path() / "o.csv";
    const std::string mappings = out.string() + ".mappings";
    struct Case {
        const char* killedAt;
        std::string target;
        bool newOutput;
    };
    const Case cases[] = {
        {"the output's link", out.string(), false},
        {"the mappings' link", mappings, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killedAt);
        grid.SetAllFieldMappings("Works No\tGross");
        ASSERT_TRUE(runImport(grid, request(out, OutputFormat::Csv, IfExists::Replace)).ok);
        const std::string oldOutput = readText(out);
        ASSERT_EQ(readText(mappings), kOurMappings);
        grid.SetAllFieldMappings("(Ignore)\tGross");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setCommitHook([&](const std::string& target) {
                if (target == c.target) ::raise(SIGKILL);
            });
            runImport(grid, request(out, OutputFormat::Csv, IfExists::Replace));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended otherwise: " << status;
        EXPECT_EQ(readText(out) == oldOutput, !c.newOutput);
        EXPECT_FALSE(fs::exists(mappings));
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"in.csv", "o.csv"}));
    }
}

}  // namespace
}  // namespace marlwick::importing

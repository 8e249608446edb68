// The real marlwick-host, run as a person or another program runs it:
// headless scripts and their output, bad input of every kind, the LF copy,
// the form storage and the demo.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/SpecialFiles.h"
#include "support/TempFile.h"

namespace {

namespace fs = std::filesystem;
namespace test = marlwick::test;

// Runs the real program through the shell in a temporary folder and compares its exit status,
// standard output and standard error with exact text. The fixture writes a sheet, an employee list
// and a field list while it is constructed, so each test starts from the same input and can name
// those files relative to the folder. A run passes its input and outputs through files there,
// reads them back into an Outcome and deletes them. Files the program writes stay for the test to
// inspect, and an SQLite result is turned back into CSV text for comparison.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so where its absence matters the test
// needs a check of its own.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Inside single quotes the shell takes every character literally except the single quote itself.
// That one closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string sqliteAsCsv(const std::string& db);

class HostProgramTest : public ::testing::Test {
protected:
    // Runs the program in the temporary folder with these arguments and
    // standard input; DISPLAY is unset, so it runs headless, and its
    // temporary folder is tmp/ in ours.
    Outcome run(const std::vector<std::string>& args, const std::string& input = "") {
        const std::string in = dir.write("stdin.txt", input);
        fs::create_directories(dir.path() / "tmp");
        std::string command = "cd " + shellQuoted(dir.path().string()) + " && " + limits +
                              "env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR=" +
                              shellQuoted((dir.path() / "tmp").string()) + " " + shellQuoted(MARLWICK_HOST_PROGRAM);
        for (const std::string& a : args) command += " " + shellQuoted(a);
        command += " <" + shellQuoted(in) + " >" + shellQuoted((dir.path() / "out.txt").string()) + " 2>" +
                   shellQuoted((dir.path() / "err.txt").string());
        Outcome r;
        const int raw = std::system(command.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readText(dir.path() / "out.txt");
        r.err = readText(dir.path() / "err.txt");
        fs::remove(dir.path() / "stdin.txt");
        fs::remove(dir.path() / "out.txt");
        fs::remove(dir.path() / "err.txt");
        return r;
    }

    std::string path(const std::string& name) const { return (dir.path() / name).string(); }

    // Shell commands run before the program in its shell ("ulimit -v N; ").
    std::string limits;

    // Must stay declared before the three files below: members are initialised in order of
    // declaration, and their initialisers write into this folder.
    marlwick::test::TempDir dir;
    // The literal is broken after \xAC because a hex escape takes in every hex digit that follows,
    // and the 1 of "1,320.00" would join it. Both the name and the first amount hold a comma
    // inside quotes, so a wrong split would show as extra columns.
    const std::string sheet = dir.write("t.csv", "Works No,Name,Gross\r\nW7,\"Smith, Mary\",\"\xE2\x82\xAC" "1,320.00\"\r\n"
                                                 "W9,Tom Brown,\xC2\xA3" "18.40\r\n");
    const std::string employees = dir.write("e.txt", "G1\tMary Smith\tW7\t1234567T\nG2\tTom Brown\tW8\t7654321X\n");
    const std::string fields = dir.write("f.txt", "Works No\nEmployee Name\nGross\n");
};

TEST_F(HostProgramTest, ScriptResultsAloneOnStandardOutput) {
    // Covers reading a property, setting one and calling methods in one script. Setting HasHeaders
    // and calling SelectNone or SetMapList print nothing, which is why fourteen commands give
    // eleven results.
    Outcome r = run({"t.csv", "--headers", "--fields", "f.txt", "--employees", "e.txt", "--match", "works", "--script", "-"},
                "get Rows\ncall GetAllFieldMappings\ncall GetCellValue 1 2\ncall GetCellText 1 1\n"
                "call GetEmployeeDataForLine 1 0\ncall GetEmployeeDataForLine 2 0\nget HasHeaders\n"
                "let HasHeaders false\nget HasHeaders\ncall SelectNone\nget CheckedRowsCount\n"
                "call SetMapList \"a\\\\b\"\ncall OpenFile \"missing.csv\" 1\nget Cols\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2\nWorks No\t(Ignore)\tGross\n1320\nSmith, Mary\nG1\n\ntrue\nfalse\n0\nfalse\n3\n");
    // Three lines count the header, whereas Rows gave 2. The search stops before the loading time,
    // which differs from run to run.
    EXPECT_NE(r.err.find("marlwick-host: t.csv: 3 lines, 3 columns, loaded in"), std::string::npos) << r.err;
}

TEST_F(HostProgramTest, AnHrExportWithTitlesIsAnEmployeeList) {
    dir.write("hr.csv", "Full Name,Employee ID,Dept,PPS No,Works No\r\n\"Smith, Mary\",G1,Ops,1234567T,W7\r\n");
    Outcome r = run({"t.csv", "--headers", "--fields", "f.txt", "--employees", "hr.csv", "--match", "works", "--script", "-"},
                    "call GetEmployeeDataForLine 1 0\ncall GetEmployeeDataForLine 1 1\ncall GetEmployeeDataForLine 1 3\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "G1\nSmith, Mary\n1234567T\n");
    dir.write("hr.csv", "Name,Employee ID\r\nMary,G1\r\n");
    EXPECT_EQ(run({"t.csv", "--employees", "hr.csv"}).err,
              "marlwick-host: --employees hr.csv: line 1 has titles, but not every employee column: no works number "
              "column (looked for \"Works No\", \"Works No.\" or \"Works Number\"); no PPS number column (looked for "
              "\"PPS\", \"PPS No\", \"PPS No.\" or \"PPS Number\")\n");
}

TEST_F(HostProgramTest, HeaderMappingAndMatchBeforeTheFirstLine) {
    dir.write("s.txt", "call GetAllFieldMappings\ncall GetEmployeeDataForLine 1 1\ncall GetEmployeeDataForLine 2 1\n");
    Outcome r = run({"t.csv", "--headers", "--fields", "f.txt", "--employees", "e.txt", "--mappings", "m.txt",
                 "--match", "works", "--script", "s.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "marlwick-host: --mappings m.txt: No such file or directory\n");
    EXPECT_EQ(r.out, "");

    dir.write("m.txt", "Gross\tWorks No\nGross\tWorks No\n");
    r = run({"t.csv", "--headers", "--fields", "f.txt", "--employees", "e.txt", "--mappings", "m.txt",
             "--match", "works", "--script", "s.txt"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Works No\t(Ignore)\tGross\nMary Smith\n\n");
    EXPECT_NE(r.err.find("restored 2 saved mappings by header"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("matched 1 of 2 lines by works number"), std::string::npos) << r.err;
}

// A press on the mapping strip right of the file's three columns opens the
// field list for a column without a mapping: a fault the control goes past,
// which a debug build of the program shows and a release build keeps quiet.
TEST_F(HostProgramTest, DebugBuildsShowTheFaultsTheControlGoesPast) {
    const Outcome r = run({"t.csv", "--script", "-"}, "click 560 35\ncall GetAllFieldMappings\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "(Ignore)\t(Ignore)\t(Ignore)\n");
#ifdef NDEBUG
    EXPECT_EQ(r.err.find("fault"), std::string::npos) << r.err;
#else
    EXPECT_NE(r.err.find("marlwick-host: fault: no mapping for that column (raised at "), std::string::npos) << r.err;
#endif
}

TEST_F(HostProgramTest, ScriptErrorsStopWithScriptLineMessage) {
    // A mistake found before the first line (its words, a member's name,
    // kind and argument count, an output's folder) runs nothing; one found
    // running (a value the member refuses) stops there, after what ran
    // before it (a "get Rows" printing 2).
    dir.write("s.txt", "");
    fs::create_directory(path("taken.png.part"));
    struct Case {
        std::string script;
        std::string out;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"get Rows\nget Rows\nwibble\n", "", "s.txt:3: unknown command wibble\n"},
        {"call GetCellText 1 1\nget NoSuchProperty\n", "", "s.txt:2: unknown member NoSuchProperty\n"},
        {"get Rows\ncall NoSuchMember\nget Rows\n", "", "s.txt:2: unknown member NoSuchMember\n"},
        {"get Rows\nget Rows\nlet Rows 5\n", "",
         "s.txt:3: let Rows: the member has no such kind (method, property read or write)\n"},
        {"get GetCellText 1 1\n", "", "s.txt:1: get GetCellText: the member has no such kind (method, property read "
                                      "or write)\n"},
        {"get Rows\ncall getcelltext 1\n", "", "s.txt:2: call getcelltext: the wrong number of arguments (2, not 1)\n"},
        {"get Rows\ncall SelectAll 1\n", "", "s.txt:2: call SelectAll: the wrong number of arguments (0, not 1)\n"},
        {"get Rows\nimport \"nowhere/o.csv\"\n", "", "s.txt:2: import nowhere/o.csv: folder nowhere does not exist\n"},
        {"get Rows\nscreenshot \"nowhere/p.png\"\n", "",
         "s.txt:2: screenshot nowhere/p.png: folder nowhere does not exist\n"},
        {"get Rows\nresize 0 5\n", "", "s.txt:2: WIDTH 0 is out of range (1 to 16384)\n"},
        {"get Rows\ncall GetCellText \"x\" 1\n", "2\n", "s.txt:2: call GetCellText: an argument of the wrong type\n"},
        {"get Rows\nlet BorderStyle 40000\n", "2\n", "s.txt:2: let BorderStyle: an argument out of range\n"},
        {"get Rows\nscreenshot taken.png\n", "2\n", "s.txt:2: screenshot: cannot write taken.png: Is a directory\n"},
    };
    for (const Case& c : cases) {
        dir.write("s.txt", c.script);
        Outcome r = run({"t.csv", "--headers", "--script", "s.txt"});
        EXPECT_EQ(r.status, 1) << c.script;
        EXPECT_EQ(r.out, c.out) << c.script;
        ASSERT_GE(r.err.size(), c.err.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - c.err.size()), c.err) << c.script;
    }
}

TEST_F(HostProgramTest, AnErrorQuotesAtMostEightyCharactersOfItsLine) {
    const std::string word(10 << 20, 'w');
    for (const std::string& line : {word, "call " + word, "click 1 " + word, "import \"" + word + ".txt\""}) {
        Outcome r = run({"t.csv", "--script", "-"}, line + "\n");
        EXPECT_EQ(r.status, 1);
        const std::size_t at = r.err.find("stdin:1: ");
        ASSERT_NE(at, std::string::npos) << r.err.substr(0, 200);
        const std::string message = r.err.substr(at);
        EXPECT_LT(message.size(), 200u) << message.substr(0, 200);
        EXPECT_NE(message.find(std::string(80, 'w') + "..."), std::string::npos) << message;
    }
}

TEST_F(HostProgramTest, ScriptWithAMistakeRunsNothing) {
    // The third command lacks its Y. The two before it are valid and would each leave a file, so
    // the absence of both files shows that the whole script is checked before any command runs.
    Outcome r = run({"t.csv", "--script", "-"}, "import \"early.csv\"\nscreenshot \"p.png\"\nclick 1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("stdin:3: usage: click X Y\n"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("early.csv")));
    EXPECT_FALSE(fs::exists(path("p.png")));
}

TEST_F(HostProgramTest, ImportsAndScreenshotFromAScript) {
    // The names are given with and without quotes, as both are accepted, and each import takes its
    // format from its own extension.
    Outcome r = run({"t.csv", "--headers", "--fields", "f.txt", "--amounts", "Gross", "--script", "-"},
                "import \"o.json\"\nimport o.db\nscreenshot \"p.png\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // --amounts turns the Gross text into bare numbers: the euro sign and the comma go, giving
    // 1320, and 18.40 becomes 18.4. No employee list was given, yet the fixed employee fields are
    // still written, empty. The mapped works number becomes "Works No (2)" because a fixed field
    // already has that name, and the unmapped Name column is left out.
    EXPECT_EQ(readText(path("o.json")),
              "[\n  {\"Line\": 1, \"Employee ID\": \"\", \"Employee Name\": \"\", \"Works No\": \"\", \"PPS No\": \"\", "
              "\"Works No (2)\": \"W7\", \"Gross\": 1320},\n"
              "  {\"Line\": 2, \"Employee ID\": \"\", \"Employee Name\": \"\", \"Works No\": \"\", \"PPS No\": \"\", "
              "\"Works No (2)\": \"W9\", \"Gross\": 18.4}\n]\n");
    EXPECT_TRUE(fs::exists(path("o.db")));
    // The first byte of a PNG file is not a letter; the three after it spell the name.
    EXPECT_EQ(readText(path("p.png")).substr(1, 3), "PNG");
    EXPECT_NE(r.err.find("imported 2 records into o.db (table import)"), std::string::npos) << r.err;
}

TEST_F(HostProgramTest, FieldListKindsWriteAmountsWithoutTheOption) {
    dir.write("kinds.txt", "Works No\tText\tRequired\nGross\tamount\n");
    EXPECT_EQ(run({"t.csv", "--headers", "--fields", "kinds.txt"}).err,
              "marlwick-host: --fields kinds.txt: line 1: unknown field kind \"Text\" (text or amount)\n");
    dir.write("kinds.txt", "Works No\ttext\trequired\nGross\tamount\n");
    Outcome r = run({"t.csv", "--headers", "--fields", "kinds.txt", "--script", "-"}, "import \"o.json\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(readText(path("o.json")).find("\"Works No (2)\": \"W7\", \"Gross\": 1320}"), std::string::npos)
        << readText(path("o.json"));
}

TEST_F(HostProgramTest, SavedMappingsOpenTheNextFileOfTheLayoutMapped) {
    // The doubled backslash puts a backslash and a t into the script, and the script's own quoting
    // makes a tab of them. No import command is given: --out has the import done once the script
    // has set the mappings.
    Outcome r = run({"t.csv", "--headers", "--out", "o.csv", "--script", "-"},
                    "call SetAllFieldMappings \"Works No\\t(Ignore)\\tGross\"\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // Without --amounts the amounts stay as text, currency sign included, so the first needs
    // quotes for its comma.
    EXPECT_EQ(readText(path("o.csv")), "Line,Employee ID,Employee Name,Works No,PPS No,Works No (2),Gross\n"
                                       "1,,,,,W7,\"\xE2\x82\xAC" "1,320.00\"\n2,,,,,W9,\xC2\xA3" "18.40\n");
    // Mappings first, then the headers of all columns, the ignored one included; the next runs
    // need both lines to map by header.
    EXPECT_EQ(readText(path("o.csv.mappings")), "Works No\t(Ignore)\tGross\nWorks No\tName\tGross\n");

    // The columns moved and one came in: mapped by their headers.
    dir.write("moved.csv", "gross,Extra,WORKS NO\r\n5,x,W7\r\n");
    // "gross" and "WORKS NO" find their mappings although the case differs, and "Extra", which the
    // saved headers do not have, is ignored.
    r = run({"moved.csv", "--headers", "--mappings", "o.csv.mappings", "--script", "-"}, "call GetAllFieldMappings\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Gross\t(Ignore)\tWorks No\n");
    // Without a header line: by position.
    r = run({"moved.csv", "--mappings", "o.csv.mappings", "--script", "-"}, "call GetAllFieldMappings\n");
    EXPECT_EQ(r.out, "Works No\t(Ignore)\tGross\n");
}

// The extensions from a script: a width saved beside the import and restored
// with the mappings, and the matched lines alone checked.
TEST_F(HostProgramTest, ScriptedWidthsTravelWithTheMappingsAndMatchedLinesAloneChecked) {
    Outcome r = run({"t.csv", "--headers", "--employees", "e.txt", "--script", "-"},
                    "call SetAllFieldMappings \"Works No\\t(Ignore)\\tGross\"\nmatch works\ncheckmatched\n"
                    "get CheckedRowsCount\ncolumnwidth 1 240\nsetchecked 2 true\nget CheckedRowsCount\n"
                    "import o.csv\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\n2\n");
    EXPECT_NE(r.err.find("1 matched line checked, the others unchecked"), std::string::npos) << r.err;
    EXPECT_EQ(readText(path("o.csv.mappings")), "Works No\t(Ignore)\tGross\nWorks No\tName\tGross\n\t240\t\n");
    r = run({"t.csv", "--headers", "--mappings", "o.csv.mappings", "--script", "-"}, "call GetAllFieldMappings\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("restored 2 saved mappings by header, 1 column width"), std::string::npos) << r.err;
}

TEST_F(HostProgramTest, BadInputGetsOneLineAndANonZeroExit) {
    dir.write("binary.csv", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    fs::create_directory(path("folder.csv"));
    dir.write("bad-fields.txt", "Gross, Net\n");
    dir.write("nul-fields.txt", std::string("Works No\nGr\0ss\n", 15));
    dir.write("tab-fields.txt", "Works No\nName\nGross\tNet\n");
    dir.write("nul.mappings", std::string("Works No\tGr\0ss\n", 15));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"missing.csv", "--headless"}, 1, "marlwick-host: missing.csv: No such file or directory\n"},
        {{"folder.csv", "--headless"}, 1, "marlwick-host: folder.csv: is a directory\n"},
        {{"binary.csv", "--headless"}, 1, "marlwick-host: binary.csv: not a text file (it holds NUL bytes)\n"},
        {{"t.csv", "--fields", "nope.txt"}, 1, "marlwick-host: --fields nope.txt: No such file or directory\n"},
        {{"t.csv", "--fields", "bad-fields.txt"}, 1,
         "marlwick-host: --fields bad-fields.txt: line 1: a field name cannot hold a comma\n"},
        // Names the output's columns and the mappings file could not hold.
        {{"t.csv", "--fields", "nul-fields.txt"}, 1,
         "marlwick-host: --fields nul-fields.txt: line 2: a field name cannot hold a NUL\n"},
        // A tab starts the field's kind.
        {{"t.csv", "--fields", "tab-fields.txt"}, 1,
         "marlwick-host: --fields tab-fields.txt: line 3: unknown field kind \"Net\" (text or amount)\n"},
        {{"t.csv", "--mappings", "nul.mappings"}, 1,
         "marlwick-host: --mappings nul.mappings: line 1: a field name cannot hold a NUL\n"},
        {{"t.csv", "--employees", "folder.csv"}, 1, "marlwick-host: --employees folder.csv: is a directory\n"},
        {{"t.csv", "--script", "nope.txt"}, 1, "marlwick-host: --script nope.txt: No such file or directory\n"},
        {{"t.csv", "--form", "folder.csv"}, 1, "marlwick-host: --form folder.csv: is a directory\n"},
        {{"t.csv", "--out", "no/dir/o.csv"}, 1,
         "marlwick-host: import failed, nothing written: no/dir/o.csv: folder no/dir does not exist\n"},
        {{"t.csv", "--zoom", "0"}, 2, "marlwick-host: --zoom: bad value \"0\" (a whole number from 1 to 8)\n"},
        {{"--wat"}, 2, "marlwick-host: unknown option --wat\n"},
        // No display and no file: nothing to open a window for.
        {{}, 2, "marlwick-host: no file given (marlwick-host FILE [options]; --help tells more)\n"},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.args);
        const std::string first = c.args.empty() ? "(no arguments)" : c.args[0];
        EXPECT_EQ(r.status, c.status) << first << " " << r.err;
        ASSERT_GE(r.err.size(), c.err.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - c.err.size()), c.err) << first;
        EXPECT_EQ(r.out, "");
    }
}

// A line break (or tab, or quote) in a file's name cannot split a message or
// forge one: every line the program writes is its own, the path quoted and
// escaped in it, whether the message is an error or a status.
TEST_F(HostProgramTest, PathsInMessagesKeepEachMessageOnOneLine) {
    dir.write("l\nf.csv", "Works No,Gross\nW7,1\n");
    dir.write("j\nk.txt", "not form storage\n");
    dir.write("taken\t.csv", "x\n");
    fs::create_directory(path("s\nub"));
    dir.write("b\nad.script", "get Rows\nwibble\n");
    const std::string scriptName = "\"b\\nad.script\"";
    struct Case {
        std::vector<std::string> args;
        std::string script;
        int status;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {{"a\nb.csv", "--headless"}, "", 1, {"\"a\\nb.csv\": No such file or directory"}},
        {{"t.csv", "--fields", "f\n.txt"}, "", 1, {"--fields \"f\\n.txt\": No such file or directory"}},
        {{"t.csv", "--form", "j\nk.txt"}, "", 1, {"--form \"j\\nk.txt\": not a form store, left as it is"}},
        {{"t.csv", "--headers", "--fields", "f.txt", "--out", "no\ndir/o.csv"}, "", 1,
         {"\"no\\ndir/o.csv\": folder \"no\\ndir\" does not exist"}},
        {{"t.csv", "--headers", "--fields", "f.txt", "--out", "taken\t.csv"}, "", 1,
         {"\"taken\\t.csv\": already exists (2 bytes)"}},
        {{"l\nf.csv", "--headers", "--fields", "f.txt", "--script", "-"}, "import \"s\\nub/o.csv\"\n", 0,
         {"\"l\\nf.csv\": lines end in LF alone", "loading \"l\\nf.csv\" (", "\"l\\nf.csv\": 2 lines,",
          "importing 1 record into \"s\\nub/o.csv\": ", "imported 1 record into \"s\\nub/o.csv\"; mappings saved in "
          "\"s\\nub/o.csv.mappings\""}},
        {{"t.csv", "--script", "b\nad.script"}, "", 1, {scriptName + ":2: unknown command wibble\n"}},
        {{"t.csv", "--headers", "--fields", "f.txt", "--script", "-"}, "import \"q\\nd.sqlite\"\nimport \"q\\nd.sqlite\"\n", 1,
         {"stdin:2: import failed, nothing written: \"q\\nd.sqlite\": table import already holds 2 rows"}},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.args, c.script);
        EXPECT_EQ(r.status, c.status) << c.args[0] << "\n" << r.err;
        for (const std::string& text : c.said) EXPECT_NE(r.err.find(text), std::string::npos) << text << "\n" << r.err;
        std::istringstream lines(r.err);
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(line.starts_with("marlwick-host: ") || line.starts_with("stdin:") ||
                        line.starts_with(scriptName + ":"))
                << "a message split: " << line;
    }
    EXPECT_TRUE(fs::exists(path("s\nub/o.csv")));
}

TEST_F(HostProgramTest, RefusedBeforeTheFileLoadsAndNothingWritten) {
    dir.write("commas.txt", "G1,Mary Smith,W7,1234567T\nG2,Tom Brown,W8,7654321X\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"t.csv", "--headers", "--mappings", "nope.txt", "--out", "o.csv"}, 1,
         "marlwick-host: --mappings nope.txt: No such file or directory\n"},
        {{"t.csv", "--headers", "--match", "works", "--out", "o.csv"}, 2,
         "marlwick-host: --match needs --employees FILE, the employees to match the lines with\n"},
        {{"t.csv", "--headers", "--employees", "commas.txt", "--match", "works", "--out", "o.csv"}, 1,
         "marlwick-host: --employees commas.txt: line 1 holds no tab; an employee is a line of identifier, name, "
         "works number and PPS number separated by tabs\n"},
    };
    for (const Case& c : cases) {
        Outcome r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[2];
        EXPECT_EQ(r.err, c.err);
        EXPECT_FALSE(fs::exists(path("o.csv"))) << c.args[2];
    }
}

TEST_F(HostProgramTest, StatusLinesCountWhatIsThere) {
    dir.write("one.csv", "W7,Mary\r\n");
    dir.write("saved.mappings", "Works No\t(Ignore)\n");
    Outcome r = run({"one.csv", "--mappings", "saved.mappings", "--script", "-"}, "call SelectAll\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("one.csv: 1 line, 2 columns, loaded in"), std::string::npos) << r.err;
    // No header line: nothing was mapped by a header.
    EXPECT_NE(r.err.find("marlwick-host: restored 1 saved mapping by position\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("by their header"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("1 lines"), std::string::npos) << r.err;
}

TEST_F(HostProgramTest, ALoadRefusedForMemorySaysHowMuch) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than any limit leaves";
#endif
    // 128 MiB of empty fields: about 0.5 GiB of tables, 0.7 GiB with the file:
    // more than a process limited to about 0.6 GiB of address space has
    // left.
    {
        std::ofstream out(path("fields.txt"), std::ios::binary);
        const std::string line = std::string(1023, '\t') + "\r\n";
        for (int i = 0; i < 131072; ++i) out << line;
    }
    limits = "ulimit -v 600000; ";
    Outcome r = run({"fields.txt", "--headless"});
    EXPECT_EQ(r.status, 1);
    const std::string start = "marlwick-host: not enough memory to load fields.txt (needs about 0.7 GiB, ";
    EXPECT_TRUE(r.err.ends_with(" GiB available)\n")) << r.err;
    ASSERT_NE(r.err.find(start), std::string::npos) << r.err;
    const double available = std::stod(r.err.substr(r.err.find(start) + start.size()));
    EXPECT_LT(available, 0.6) << r.err;
}

// Only regular files are read as files: a FIFO, a device, a socket or a
// folder, named as the file or as any side file, is refused at once with one
// line. (The time limit turns a reader that would wait on the FIFO or read
// the device for ever into a failure rather than a hang.)
TEST_F(HostProgramTest, OnlyRegularFilesAreReadAsFiles) {
    test::makeFifo(dir.path(), "fifo");
    test::makeSocket(dir.path(), "socket");
    fs::create_directory(path("folder"));
    limits = "timeout 10 ";
    const struct {
        std::string path;
        std::string why;
    } kinds[] = {
        {"fifo", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {"/dev/urandom", "not a regular file"},
        {"socket", "not a regular file"},
        {"folder", "is a directory"},
    };
    for (const auto& kind : kinds) {
        for (const std::string option : {"", "--fields", "--employees", "--mappings", "--form", "--script"}) {
            const std::vector<std::string> args =
                option.empty() ? std::vector<std::string>{kind.path, "--headless"}
                               : std::vector<std::string>{"t.csv", option, kind.path};
            Outcome r = run(args);
            const std::string named = option.empty() ? kind.path : option + " " + kind.path;
            EXPECT_EQ(r.status, 1) << named;
            EXPECT_EQ(r.err, "marlwick-host: " + named + ": " + kind.why + "\n") << named;
        }
    }
}

// A side file is read only when it fits in memory, and running out of memory
// while it is used says so naming it: never part of the file taken for all
// of it, never a bare allocation failure.
TEST_F(HostProgramTest, SideFilesTooLargeForMemoryAreRefusedNamingThem) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than any limit leaves";
#endif
    // 100,000,000 bytes of employees with LF line ends, which the program
    // copies with CR LF ones.
    {
        std::ofstream out(path("big.txt"), std::ios::binary);
        std::string block;
        for (int i = 0; i < 40000; ++i) block += "G1\tMary Smith\tW7\t123456T\n";
        for (int i = 0; i < 100; ++i) out << block;
    }
    ASSERT_EQ(fs::file_size(path("big.txt")), 100000000u);
    const struct {
        int kilobytes;  // the address space the program may have
        std::string option;
        std::string err;
    } cases[] = {
        {180000, "--fields", "marlwick-host: --fields big.txt: not enough memory to read it (96 MB)\n"},
        {180000, "--mappings", "marlwick-host: --mappings big.txt: not enough memory to read it (96 MB)\n"},
        {180000, "--script", "marlwick-host: --script big.txt: not enough memory to read it (96 MB)\n"},
        // Read whole, but its CR LF copy does not fit beside it.
        {250000, "--employees", "marlwick-host: --employees big.txt: not enough memory to read it\n"},
    };
    for (const auto& c : cases) {
        limits = "ulimit -v " + std::to_string(c.kilobytes) + "; timeout 20 ";
        Outcome r = run({"t.csv", c.option, "big.txt"});
        EXPECT_EQ(r.status, 1) << c.option;
        EXPECT_EQ(r.err, c.err) << c.option;
    }
}

TEST_F(HostProgramTest, LfFileIsLoadedThroughACrLfCopyUnlessKept) {
    dir.write("lf.csv", "Works No,Name\nW7,\"Smith, Mary\"\nW9,Tom\n");
    Outcome r = run({"lf.csv", "--script", "-"}, "get Rows\nget Cols\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Rows is one less than the number of lines, so three lines give 2. Unconverted, the file
    // would give 0, as the second run shows.
    EXPECT_EQ(r.out, "2\n2\n");
    EXPECT_NE(r.err.find("lf.csv: lines end in LF alone; loading a copy with CR LF line ends"), std::string::npos);
    EXPECT_NE(r.err.find("(LF line ends converted)"), std::string::npos);

    // With no CR LF anywhere the file is a single line, and the second cell runs on to the next
    // comma, across the line feed. The result prints that line feed as a backslash and an n, so
    // one result still takes one line.
    r = run({"lf.csv", "--keep-lf", "--script", "-"}, "get Rows\ncall GetCellText 0 1\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0\nName\\nW7\n");
    // The copy went with the load: the program's temporary folder is empty.
    EXPECT_TRUE(fs::is_empty(dir.path() / "tmp"));
}

// A file, a field list and an employee list of Windows-1252 bytes: each is
// said to be read so, where it stops being UTF-8, and every name of the
// record, from the file or from the lists, is the same UTF-8.
TEST_F(HostProgramTest, TextThatIsNotUtf8IsSaidToBeWindows1252AndWrittenAsUtf8) {
    dir.write("w.csv", "Works No,Se\xE1n\r\nW7,O'Se\xE1n\r\nW8,\xC3\xA9\r\n");
    dir.write("wf.txt", "Works No\nSe\xE1n\n");
    dir.write("we.txt", "G1\tSe\xE1n Smith\tW7\t1234567T\n");
    Outcome r = run({"w.csv", "--headers", "--fields", "wf.txt", "--employees", "we.txt", "--match", "works", "--out",
                     "w.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* note : {"marlwick-host: w.csv: not valid UTF-8 at line 1, column 12; read as Windows-1252\n",
                             "marlwick-host: --fields wf.txt: not valid UTF-8 at line 2, column 3; read as Windows-1252\n",
                             "marlwick-host: --employees we.txt: not valid UTF-8 at line 1, column 6; read as "
                             "Windows-1252\n"})
        EXPECT_NE(r.err.find(note), std::string::npos) << note << r.err;
    EXPECT_EQ(readText(path("w.json")),
              "[\n"
              "  {\"Line\": 1, \"Employee ID\": \"G1\", \"Employee Name\": \"Se\xC3\xA1n Smith\", \"Works No\": \"W7\", "
              "\"PPS No\": \"1234567T\", \"Works No (2)\": \"W7\", \"Se\xC3\xA1n\": \"O'Se\xC3\xA1n\"},\n"
              "  {\"Line\": 2, \"Employee ID\": \"\", \"Employee Name\": \"\", \"Works No\": \"\", \"PPS No\": \"\", "
              "\"Works No (2)\": \"W8\", \"Se\xC3\xA1n\": \"\xC3\x83\xC2\xA9\"}\n"
              "]\n");
    // UTF-8 files say nothing of it.
    r = run({"t.csv", "--headers", "--fields", "f.txt", "--employees", "e.txt", "--script", "-"}, "");
    EXPECT_EQ(r.err.find("Windows-1252"), std::string::npos) << r.err;
}

// A UTF-16 file with its byte-order mark, little- or big-endian, is loaded
// as the text it holds, through a UTF-8 copy with CR LF line ends.
TEST_F(HostProgramTest, Utf16FileIsLoadedThroughAUtf8Copy) {
    const std::u16string text = u"Name\tWorks No\nS\u00E9an\tW7\nZo\u00EB\tW9\n";
    for (const bool big : {false, true}) {
        std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t u : text) {
            bytes += static_cast<char>(big ? u >> 8 : u & 0xFF);
            bytes += static_cast<char>(big ? u & 0xFF : u >> 8);
        }
        dir.write("u16.txt", bytes);
        Outcome r = run({"u16.txt", "--headers", "--script", "-"}, "get Rows\ncall GetCellText 1 0\ncall GetCellText 2 1\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "2\nS\xC3\xA9" "an\nW9\n");
        EXPECT_NE(r.err.find(std::string("u16.txt: UTF-16 text (") + (big ? "big" : "little") +
                             "-endian); loading a copy in UTF-8 with CR LF line ends"),
                  std::string::npos)
            << r.err;
    }
    EXPECT_TRUE(fs::is_empty(dir.path() / "tmp"));
}

TEST_F(HostProgramTest, FormStorageReadAtStartWrittenAtExit) {
    // form.txt does not exist at first, which is no error. The two runs are separate processes, so
    // the values can reach the second only through that file.
    Outcome r = run({"t.csv", "--form", "form.txt", "--script", "-"}, "let BorderStyle 1\nlet BackColor 255\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(readText(path("form.txt")).empty());
    r = run({"t.csv", "--form", "form.txt", "--script", "-"}, "get BorderStyle\nget BackColor\n");
    EXPECT_EQ(r.out, "1\n255\n");
}

// A form file that is a link is written to where it points, and stays a
// link; the import's CSV writes a formula as it is when told to keep it.
TEST_F(HostProgramTest, FormThroughALinkAndFormulasKept) {
    fs::create_directory(dir.path() / "kept");
    fs::create_symlink("kept/form.txt", dir.path() / "form.txt");
    dir.write("f.csv", "Works No,Name\r\n=1+2,@x\r\n");
    for (const char* formulas : {"quote", "keep"}) {
        Outcome r = run({"f.csv", "--headers", "--form", "form.txt", "--csv-formulas", formulas, "--script", "-"},
                        "let BorderStyle 1\ncall SetAllFieldMappings \"Works No\\t(Ignore)\"\ncall SelectAll\nimport " +
                            std::string(formulas) + ".csv\n");
        ASSERT_EQ(r.status, 0) << r.err;
    }
    EXPECT_TRUE(fs::is_symlink(dir.path() / "form.txt"));
    EXPECT_NE(readText(path("kept/form.txt")).find("BorderStyle"), std::string::npos);
    EXPECT_EQ(readText(path("quote.csv")), "Line,Employee ID,Employee Name,Works No,PPS No,Works No (2)\n1,,,,,'=1+2\n");
    EXPECT_EQ(readText(path("keep.csv")), "Line,Employee ID,Employee Name,Works No,PPS No,Works No (2)\n1,,,,,=1+2\n");
}

TEST_F(HostProgramTest, FormRefusesAtStartAFileThatIsNoFormStore) {
    const std::string value(10 << 20, 'v');
    struct Case {
        std::string name;
        std::string bytes;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"sheet.csv", readText(sheet), "(line 1: Works No,Name,Gross)"},
        {"binary.bin", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "(it holds NUL bytes)"},
        {"long.txt", "BackColor = 255\nCaption = \"" + value + "\"\n", "(line 2: Caption = \"" + value.substr(0, 69) + "...)"},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        Outcome r = run({"t.csv", "--headers", "--form", c.name, "--script", "-"}, "let BorderStyle 1\n");
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, "marlwick-host: --form " + c.name + ": not a form store, left as it is " + c.why + "\n");
        EXPECT_EQ(readText(path(c.name)), c.bytes) << c.name;
    }
    // An empty file, comments and blocks are a form store.
    dir.write("form.txt", "# saved\n\nFont {\n  Bold = 1\n}\n");
    Outcome r = run({"t.csv", "--form", "form.txt", "--script", "-"}, "get BorderStyle\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

// A signal at the commit, raised by the host's own hook at that moment:
// just before it, the import is cancelled (130 or 143, the old output as it
// was); once the commit has begun it is too late, and the import is done,
// exit 0, its result line saying so. An append must never be reported
// cancelled once its rows are in, or a retry adds them twice.
TEST_F(HostProgramTest, ASignalCancelsUntilTheCommitAndNotAfter) {
    const std::vector<std::string> mapped = {"t.csv", "--headers", "--fields", "f.txt"};
    const std::string oldCsv = "old output\n";
    struct Case {
        std::string raise;
        std::string out;
        std::string ifExists;
        int status;
        std::string line;
        std::size_t sqliteRows;  // rows in o.sqlite afterwards (it held 2)
    };
    const std::vector<Case> cases = {
        {"before:INT", "o.csv", "replace", 130, "import cancelled after 2 of 2 records; o.csv left as it was", 0},
        {"before:TERM", "o.csv", "replace", 143, "import cancelled after 2 of 2 records; o.csv left as it was", 0},
        {"during:INT", "o.csv", "replace", 0, "imported 2 records into o.csv", 0},
        {"during:TERM", "o.csv", "replace", 0, "imported 2 records into o.csv", 0},
        {"before:INT", "o.sqlite", "append", 130, "import cancelled after 2 of 2 records; o.sqlite left as it was", 2},
        {"during:TERM", "o.sqlite", "append", 0, "imported 2 records into o.sqlite (table import)", 4},
    };
    for (const Case& c : cases) {
        dir.write("o.csv", oldCsv);
        fs::remove(path("o.sqlite"));
        limits = "";
        std::vector<std::string> args = mapped;
        args.insert(args.end(), {"--out", "o.sqlite"});
        ASSERT_EQ(run(args).status, 0);
        limits = "export MARLWICK_RAISE_AT_COMMIT=" + c.raise + "; ";
        args = mapped;
        args.insert(args.end(), {"--out", c.out, "--if-exists", c.ifExists});
        Outcome r = run(args);
        const std::string signal = "SIG" + c.raise.substr(c.raise.find(':') + 1);
        const std::string moment = c.raise.substr(0, c.raise.find(':'));
        EXPECT_NE(r.err.find("MARLWICK_RAISE_AT_COMMIT: " + signal + " " + moment + " the commit"), std::string::npos)
            << c.raise << ": the hook raised nothing\n" << r.err;
        EXPECT_EQ(r.status, c.status) << c.raise << " " << c.out << "\n" << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.raise << " " << c.out << "\n" << r.err;
        const bool committed = c.status == 0;
        EXPECT_EQ(r.err.find(committed ? "cancelled" : "imported 2"), std::string::npos) << r.err;
        if (c.out == "o.csv") {
            EXPECT_EQ(readText(path("o.csv")) == oldCsv, !committed) << c.raise;
        } else {
            const std::string rows = sqliteAsCsv(path("o.sqlite"));
            EXPECT_EQ(static_cast<std::size_t>(std::count(rows.begin(), rows.end(), '\n')), c.sqliteRows + 1)
                << c.raise << "\n" << rows;
        }
    }
}

// The records are in but a file beside them is not: exit 3, not the 1 of a
// failed import (which a wrapper would retry, adding the rows twice), and
// the line says the records were written. The mappings: a folder where the
// file goes. The form storage: a path no one can create (under /proc), read
// at start as not there yet, written at exit.
TEST_F(HostProgramTest, ASideFileNotSavedAfterTheRecordsExitsThree) {
    fs::create_directory(path("o.csv.mappings"));
    const std::string unwritable = "/proc/marlwick-form.txt";
    const std::string form = "marlwick-host: --form " + unwritable + ": ";
    const std::string notSaved = "; the grid's appearance was not saved";
    struct Case {
        std::vector<std::string> args;
        std::string script;
        std::vector<std::string> lines;  // on standard error, each whole
        bool written;                    // o.csv holds the records
    };
    const std::vector<Case> cases = {
        {{"--out", "o.csv"}, "",
         {"imported 2 records into o.csv; but the mappings could not be saved: o.csv.mappings: is a directory\n"}, true},
        {{"--script", "-"}, "import o.csv\nscreenshot p.png\n",
         {"stdin:1: 2 lines, 2 checked, 0 matched, 2 checked lines match no employee; imported 2 records into o.csv; "
          "but the mappings could not be saved: o.csv.mappings: is a directory\n"},
         true},
        {{"--out", "p.csv", "--form", unwritable}, "",
         {"mappings saved in p.csv.mappings\n", form, notSaved + ", but the records were written: 2 records into p.csv\n"},
         false},
        {{"--script", "-", "--form", unwritable}, "import p.csv\nimport p.json\n",
         {form, notSaved + ", but the records were written: 2 records into p.csv; 2 records into p.json\n"}, false},
        {{"--script", "-", "--form", unwritable}, "get Rows\n", {form, notSaved + "\n"}, false},
    };
    for (const Case& c : cases) {
        for (const char* name : {"o.csv", "p.csv", "p.csv.mappings", "p.json", "p.json.mappings"}) fs::remove(path(name));
        std::vector<std::string> args = {"t.csv", "--headers", "--fields", "f.txt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = run(args, c.script);
        EXPECT_EQ(r.status, 3) << c.args[1] << " " << c.script << "\n" << r.err;
        for (const std::string& line : c.lines) EXPECT_NE(r.err.find(line), std::string::npos) << line << "\n" << r.err;
        EXPECT_EQ(readText(path("o.csv")).substr(0, 5), c.written ? "Line," : "") << c.args[1] << " " << c.script;
        // A script stops at the import whose mappings were not saved.
        EXPECT_FALSE(fs::exists(path("p.png")));
    }
}

TEST_F(HostProgramTest, HelpGoesToStandardOutput) {
    // Help needs no input file and counts as success.
    Outcome r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("usage: marlwick-host FILE [options]\n"));
    EXPECT_EQ(r.err, "");
}

}  // namespace

namespace {

// The rows of the import table as CSV text (a header row of the column
// names, RFC 4180 quoting, LF line ends), to compare with the CSV import.
std::string sqliteAsCsv(const std::string& db) {
    sqlite3* h = nullptr;
    // Read-only opening fails on a missing file instead of creating an empty database. SQLite can
    // hand back a handle even when opening fails, so it is closed on this path too. The returned
    // text then shows up in the failed comparison.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return "cannot open " + db;
    }
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    // Adds one field, with a comma before all but the first. Only a comma, a quote, CR or LF
    // brings quotes round it, and quotes inside are doubled: say "hi" becomes "say ""hi""".
    const auto field = [&out](int i, const std::string& text) {
        if (i) out += ',';
        if (text.find_first_of(",\"\r\n") == std::string::npos) {
            out += text;
            return;
        }
        out += '"';
        for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
        out += '"';
    };
    // SQLite promises no order without ORDER BY; rowid gives the order in which the rows were
    // inserted.
    if (sqlite3_prepare_v2(h, "SELECT * FROM import ORDER BY rowid", -1, &stmt, nullptr) == SQLITE_OK) {
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) field(i, sqlite3_column_name(stmt, i));
        out += '\n';
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // Numbers arrive as text too. A whole amount in a NUMERIC column is stored as an
                // integer, so it reads "1320" as in the CSV, not "1320.0". NULL is written as an
                // empty field.
                const unsigned char* t = sqlite3_column_text(stmt, i);
                field(i, t ? reinterpret_cast<const char*>(t) : "");
            }
            out += '\n';
        }
    } else {
        out = std::string("error: ") + sqlite3_errmsg(h);
    }
    // The statement has to be finalized before the connection closes, otherwise sqlite3_close
    // refuses and the handle stays open. Finalizing a null statement after a failed prepare does
    // nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(h);
    return out;
}

}  // namespace

// The bundled example prepared as the demo prepares it (mapped by its
// header, the site left out, matched by works number, the agency's line
// unchecked) gives the same import in every format, and the one expected.
TEST_F(HostProgramTest, TheExampleImportsTheSameInEveryFormat) {
    const std::string examples = std::string(MARLWICK_SOURCE_DIR) + "/examples/";
    const std::string expected = std::string(MARLWICK_FIXTURES) + "/host/example-import";
    // The example files need full paths because the program runs in the temporary folder. The
    // window size belongs to the script: the click below is given in pixels, so another size or
    // layout could make it hit something else.
    Outcome r = run({examples + "timesheet.csv", "--comma", "--headers", "--size", "900x320", "--fields",
                     examples + "fields.txt", "--employees", examples + "employees.txt", "--match", "works",
                     "--amounts", "Hours,Rate,Gross", "--script", "-"},
                    "call SetAllFieldMappings \"Works No\\tEmployee Name\\tPPS No\\tHours\\tRate\\tGross\\t(Ignore)\"\n"
                    "click 172 217\n"
                    "call GetChecked 10\n"
                    "import o.csv\nimport o.json\nimport o.sqlite\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "false\n");
    const std::string csv = readText(expected + ".csv");
    // readText gives an empty string for a missing file, so this stops the test before an empty
    // expectation is compared with anything.
    ASSERT_NE(csv.find("\n13,"), std::string::npos) << "the expected import is there";
    EXPECT_EQ(csv.find("\n10,"), std::string::npos) << "and leaves out the unchecked line";
    EXPECT_EQ(readText(path("o.csv")), csv);
    EXPECT_EQ(readText(path("o.json")), readText(expected + ".json"));
    // The table is turned into CSV text, so one expected file serves both formats.
    EXPECT_EQ(sqliteAsCsv(path("o.sqlite")), csv);
}

// What would lose data is refused with one line and exit 1, the input and
// an output already there left as they were; a format told by the content
// against the name is said.
TEST_F(HostProgramTest, ImportsThatWouldLoseDataAreRefused) {
    const std::vector<std::string> mapped = {"--headers", "--fields", "f.txt"};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin() + 1, mapped.begin(), mapped.end());
        return args;
    };
    const std::string input = readText(path("t.csv"));
    Outcome r = run(with({"t.csv", "--out", "t.csv", "--if-exists", "replace"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("t.csv: is the file being imported (t.csv); name another output"), std::string::npos) << r.err;
    EXPECT_EQ(readText(path("t.csv")), input);

    ASSERT_EQ(run(with({"t.csv", "--out", "o.sqlite"})).status, 0);
    r = run(with({"t.csv", "--out", "o.sqlite"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("marlwick-host: import failed, nothing written: o.sqlite: table import already holds 2 rows; "
                         "--if-exists replace or append\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(run(with({"t.csv", "--out", "o.sqlite", "--if-exists", "append"})).status, 0);
    EXPECT_NE(run(with({"t.csv", "--out", "o.csv", "--if-exists", "append"}))
                  .err.find("marlwick-host: import failed, nothing written: o.csv: --if-exists append adds rows to a "
                            "SQLite table only; replace the file or name another\n"),
              std::string::npos);
    EXPECT_EQ(run({"t.csv", "--out", "o.csv", "--if-exists", "sometimes"}).err,
              "marlwick-host: --if-exists: bad value \"sometimes\" (fail, replace or append)\n");

    r = run({"t.csv", "--headers", "--out", "none.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nothing to import: no column is mapped to a field"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("none.csv")));

    dir.write("comma.txt", "Works No,Gross\r\nW7,1\r\n");
    r = run({"comma.txt", "--script", "-"}, "get Cols\n");
    EXPECT_EQ(r.out, "2\n");
    EXPECT_NE(r.err.find("comma.txt: its lines hold comma-separated fields, though its name says tab"), std::string::npos)
        << r.err;
    EXPECT_EQ(run({"comma.txt", "--tab", "--script", "-"}, "get Cols\n").out, "1\n");
}

// The script language as the reader takes it: what each command becomes, and
// a table of malformed scripts with the line and message each gets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ScriptReader.h"

namespace marlwick::host {
namespace {

// The commands of a script that must read.
std::vector<ScriptCommand> commandsOf(std::string_view text) {
    ScriptError error;
    std::optional<std::vector<ScriptCommand>> commands = readScript(text, error);
    EXPECT_TRUE(commands) << "line " << error.line << ": " << error.message;
    return commands.value_or(std::vector<ScriptCommand>{});
}

// The mistake of a script that must not read.
ScriptError mistakeOf(std::string_view text) {
    ScriptError error;
    EXPECT_FALSE(readScript(text, error)) << "read: " << text;
    return error;
}

TEST(ScriptReaderTest, ValuesKeepTheirKinds) {
    const std::vector<ScriptCommand> s =
        commandsOf("call GetCellText 1 -2.5 \"a\\tb\\r\\n\\\"q\\\"\\\\\" true false 5000000000\n");
    ASSERT_EQ(s.size(), 1u);
    const ScriptCommand& c = s[0];
    EXPECT_EQ(c.op, ScriptOp::Call);
    EXPECT_EQ(c.member, "GetCellText");
    ASSERT_EQ(c.values.size(), 6u);
    EXPECT_EQ(c.values[0], Variant(int32_t{1}));
    EXPECT_EQ(c.values[1], Variant(-2.5));
    EXPECT_EQ(c.values[2], Variant("a\tb\r\n\"q\"\\"));
    EXPECT_EQ(c.values[3], Variant(true));
    EXPECT_EQ(c.values[4], Variant(false));
    EXPECT_EQ(c.values[5], Variant(5000000000.0));
}

TEST(ScriptReaderTest, LinesCommentsAndLineEnds) {
    const std::vector<ScriptCommand> s =
        commandsOf("# a comment\r\n\r\n   \n  # indented comment\nget Rows\r\nlet HasHeaders true\nfocusaway");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].line, 5u);
    EXPECT_EQ(s[0].op, ScriptOp::Get);
    EXPECT_EQ(s[1].line, 6u);
    EXPECT_EQ(s[1].values, std::vector<Variant>{Variant(true)});
    EXPECT_EQ(s[2].line, 7u);
    EXPECT_EQ(s[2].op, ScriptOp::FocusAway);
}

TEST(ScriptReaderTest, InputPictureMatchAndImportCommands) {
    const std::vector<ScriptCommand> s = commandsOf(
        "mousedown 1 2 10.5 -3\nmouseup 1 0 10 3\nmousemove 0 0 1 1\nclick 5 6\ndblclick 7 8\nkey 40\nkey 65 1\n"
        "wheel -120 30 40\nresize 640 480\nscreenshot \"out dir/a.PNG\"\nscreenshot b.png\nmatch name\n"
        "import \"x.json\"\nimport y.db\nimport z.sqlite\nimport w.csv\nmatch pps keep\nmatch works replace\n");
    ASSERT_EQ(s.size(), 18u);
    EXPECT_EQ(s[0].numbers, (std::vector<double>{1, 2, 10.5, -3}));
    EXPECT_EQ(s[5].numbers, (std::vector<double>{40, 0}));
    EXPECT_EQ(s[6].numbers, (std::vector<double>{65, 1}));
    EXPECT_EQ(s[7].numbers, (std::vector<double>{-120, 30, 40}));
    EXPECT_EQ(s[9].path, "out dir/a.PNG");
    EXPECT_EQ(s[10].path, "b.png");
    EXPECT_EQ(s[11].key, eName);
    EXPECT_EQ(s[12].format, OutputFormat::Json);
    EXPECT_EQ(s[13].format, OutputFormat::Sqlite);
    EXPECT_EQ(s[14].format, OutputFormat::Sqlite);
    EXPECT_EQ(s[15].format, OutputFormat::Csv);
    EXPECT_FALSE(s[11].keepHandMatches) << "replaced, as ever, unless the script says";
    EXPECT_EQ(s[16].key, ePPS);
    EXPECT_TRUE(s[16].keepHandMatches);
    EXPECT_FALSE(s[17].keepHandMatches);
}

TEST(ScriptReaderTest, TheGridExtensionsCommands) {
    const std::vector<ScriptCommand> s = commandsOf(
        "allowcolumnresize true\nkeyboardnavigation false\ncolumnwidth 3 -1\nsetchecked 2 false\ncheckmatched\n"
        "employeelistdetails true\nfitlinenumbers false\n");
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0].op, ScriptOp::AllowColumnResize);
    EXPECT_TRUE(s[0].flag);
    EXPECT_EQ(s[1].op, ScriptOp::KeyboardNavigation);
    EXPECT_FALSE(s[1].flag);
    EXPECT_EQ(s[2].numbers, (std::vector<double>{3, -1}));
    EXPECT_EQ(s[3].numbers, (std::vector<double>{2}));
    EXPECT_FALSE(s[3].flag);
    EXPECT_EQ(s[4].op, ScriptOp::CheckMatched);
    EXPECT_EQ(s[5].op, ScriptOp::EmployeeListDetails);
    EXPECT_TRUE(s[5].flag);
    EXPECT_EQ(s[6].op, ScriptOp::FitLineNumbers);
    EXPECT_FALSE(s[6].flag);
}

TEST(ScriptReaderTest, MalformedScriptsNameTheirLine) {
    struct Case {
        std::string_view script;
        std::size_t line;
        std::string_view message;
    };
    const Case cases[] = {
        {"frobnicate\n", 1, "unknown command frobnicate"},
        {"get Rows\nGET Rows\n", 2, "unknown command GET"},
        {"\"call\" Rows", 1, "a line starts with a command, not call"},
        {"call\n", 1, "call needs a member name"},
        {"get \"Rows\"\n", 1, "get needs a member name"},
        {"call 1x\n", 1, "call needs a member name"},
        {"let HasHeaders\n", 1, "usage: let MEMBER VALUE"},
        {"let HasHeaders true false\n", 1, "usage: let MEMBER VALUE"},
        {"call SetMapList Works\n", 1, "Works is not a value (a string goes in double quotes)"},
        {"call GetCellText 1 1e5\n", 1, "1e5 is not a value (a string goes in double quotes)"},
        {"call GetCellText 1 .5\n", 1, ".5 is not a value (a string goes in double quotes)"},
        {"call SetMapList \"abc\n", 1, "a string without its closing quote"},
        {"call SetMapList \"abc\\\"\n", 1, "a string without its closing quote"},
        {"call SetMapList \"a\\qb\"\n", 1, "unknown escape \\q in a string"},
        {"call SetMapList \"a\"b\n", 1, "a space must follow a string's closing quote"},
        {"call SetMapList a\"b\"\n", 1, "a quote inside a word (strings start with a quote)"},
        {"get Rows\n\n# fine\ncall SetMapList \"a\rb\"\n", 4, "a control character in the line"},
        {"get Rows\xff\n", 1, "the line is not UTF-8"},
        {"get Rows \xc0\xaf\n", 1, "the line is not UTF-8"},
        {"get Rows \xed\xa0\x80\n", 1, "the line is not UTF-8"},
        {"click 1\n", 1, "usage: click X Y"},
        {"click 1 2 3\n", 1, "usage: click X Y"},
        {"dblclick a 2\n", 1, "X must be a number, not a"},
        {"click 1 2000000\n", 1, "Y 2000000 is out of range (-1000000 to 1000000)"},
        {"mousedown 1 0 5\n", 1, "usage: mousedown BUTTON SHIFT X Y"},
        {"mouseup 1.5 0 5 5\n", 1, "BUTTON must be a whole number, not 1.5"},
        {"mousemove 1 -1 5 5\n", 1, "SHIFT -1 is out of range (0 to 32767)"},
        {"key\n", 1, "usage: key CODE [SHIFT]"},
        {"key 40 1 2\n", 1, "usage: key CODE [SHIFT]"},
        {"key 99999\n", 1, "CODE 99999 is out of range (0 to 32767)"},
        {"wheel 120 1\n", 1, "usage: wheel ROTATION X Y"},
        {"wheel 1.5 1 1\n", 1, "ROTATION must be a whole number, not 1.5"},
        {"resize 0 10\n", 1, "WIDTH 0 is out of range (1 to 16384)"},
        {"resize 10 true\n", 1, "HEIGHT must be a number, not true"},
        {"focusaway now\n", 1, "usage: focusaway"},
        {"allowcolumnresize 1\n", 1, "allowcolumnresize takes true or false, not 1"},
        {"keyboardnavigation\n", 1, "usage: keyboardnavigation true|false"},
        {"columnwidth 1\n", 1, "usage: columnwidth COL PIXELS"},
        {"columnwidth 1 2.5\n", 1, "PIXELS must be a whole number, not 2.5"},
        {"setchecked 1 yes\n", 1, "setchecked takes true or false, not yes"},
        {"checkmatched now\n", 1, "usage: checkmatched"},
        {"screenshot\n", 1, "usage: screenshot FILE.png"},
        {"screenshot a.bmp\n", 1, "screenshot a.bmp: the file name must end in .png"},
        {"screenshot 5\n", 1, "screenshot needs a file name, not 5"},
        {"screenshot \"\"\n", 1, "screenshot needs a file name"},
        {"match id\n", 1, "match id: the key is works, name or pps"},
        {"match \"works\"\n", 1, "match works: the key is works, name or pps"},
        {"match works always\n", 1, "match works always: the lines matched by hand are kept (keep) or matched again (replace)"},
        {"match works keep now\n", 1, "usage: match works|name|pps [keep|replace]"},
        {"import out.xml\n", 1, "import out.xml: no format from its extension (.csv, .json, .sqlite, .db)"},
        {"import\n", 1, "usage: import FILE.csv|.json|.sqlite|.db"},
        {std::string_view("get Rows\0\n", 10), 1, "a control character in the line"},
        {"get Rows\nclick 1 -\n", 2, "Y must be a number, not -"},
        // Field names that the mappings (tab-separated) or the mappings file
        // (a line of them) could not hold, whatever the member's case.
        {"call SetMapList \"Works No,Gross\\tNet\"\n", 1, "call SetMapList: a field name cannot hold a tab"},
        {"get Rows\ncall setmaplist \"A\\nB\"\n", 2, "call setmaplist: a field name cannot hold a line break"},
        {"call SetMapList \"A\\rB\"\n", 1, "call SetMapList: a field name cannot hold a line break"},
        {"call SetAllFieldMappings \"Gross\\tWorks\\nNo\"\n", 1,
         "call SetAllFieldMappings: a field name cannot hold a line break"},
    };
    for (const Case& c : cases) {
        const ScriptError error = mistakeOf(c.script);
        EXPECT_EQ(error.line, c.line) << c.script;
        EXPECT_EQ(error.message, c.message) << c.script;
    }
}

TEST(ScriptReaderTest, FieldNamesOfOtherMembersAndBetweenTabsAreTaken) {
    const std::vector<ScriptCommand> s = commandsOf(
        "call SetAllFieldMappings \"Gross\\tWorks No\"\ncall SetMapList \"Gross,Works No\"\n"
        "call SetEmpList \"G1\\tMary\\r\\nG2\\tTom\"\n");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].values, std::vector<Variant>{Variant("Gross\tWorks No")});
}

TEST(ScriptReaderTest, NumbersTooLargeForAFloatAreRefused) {
    EXPECT_EQ(mistakeOf("click 1 " + std::string(400, '9') + "\n").message,
              "the number " + std::string(80, '9') + "... is too large");
}

}  // namespace
}  // namespace marlwick::host

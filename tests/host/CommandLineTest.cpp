// The command line as a table: what each good line sets, and the one-line
// error each bad one gets.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/CommandLine.h"

namespace marlwick::host {
namespace {

// What a command line parses to, or the error it gets instead.
struct Parsed {
    Options options;
    std::string error;
};

Parsed parse(std::vector<std::string_view> args) {
    Parsed p;
    const bool parsed = parseCommandLine(args, p.options, p.error);
    EXPECT_EQ(parsed, p.error.empty()) << "a refusal comes with its message, and only a refusal";
    return p;
}

TEST(CommandLineTest, FormatComesFromTheExtensionUnlessGiven) {
    struct Case {
        std::vector<std::string_view> args;
        ImportFormats format;
    };
    const Case cases[] = {
        {{"a.csv"}, eCommaFormat},          {{"A.CSV"}, eCommaFormat},       {{"a.tsv"}, eTabFormat},
        {{"a.txt"}, eTabFormat},            {{"a.tab"}, eTabFormat},         {{"noext"}, eTabFormat},
        {{"a.csv", "--tab"}, eTabFormat},   {{"--comma", "a.txt"}, eCommaFormat},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        ASSERT_EQ(p.error, "") << c.args[0];
        EXPECT_EQ(p.options.format, c.format) << c.args[0];
    }
}

TEST(CommandLineTest, EveryOptionReachesItsSetting) {
    Parsed p = parse({"t.csv", "--headers", "--size", "1024x300", "--fields", "f.txt", "--employees=e.txt",
                                 "--match", "pps", "--mappings", "m.txt", "--form", "form.txt", "--out", "o.json",
                                 "--amounts", " Gross , Net", "--zoom", "2", "--keep-lf", "--headless",
                                 "--csv-formulas", "keep"});
    ASSERT_EQ(p.error, "");
    const Options& o = p.options;
    EXPECT_EQ(o.file, "t.csv");
    EXPECT_TRUE(o.headers);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 300);
    EXPECT_EQ(o.fieldsFile, "f.txt");
    EXPECT_EQ(o.employeesFile, "e.txt");
    EXPECT_EQ(o.match, ePPS);
    EXPECT_EQ(o.mappingsFile, "m.txt");
    EXPECT_EQ(o.formFile, "form.txt");
    EXPECT_EQ(o.outFile, "o.json");
    EXPECT_EQ(o.outFormat, OutputFormat::Json);
    EXPECT_EQ(o.amounts, (std::vector<std::string>{"Gross", "Net"}));
    EXPECT_EQ(o.zoom, 2);
    EXPECT_TRUE(o.keepLf);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.csvFormulas, CsvFormulas::Keep);
    EXPECT_EQ(parse({"t.csv"}).options.csvFormulas, CsvFormulas::Quote);
    EXPECT_EQ(parse({"t.csv", "--csv-formulas=quote"}).options.csvFormulas, CsvFormulas::Quote);
}

TEST(CommandLineTest, OutputFormatFromExtensionOrOption) {
    EXPECT_EQ(parse({"a.csv", "--out", "x.db"}).options.outFormat, OutputFormat::Sqlite);
    EXPECT_EQ(parse({"a.csv", "--out", "x.SQLite"}).options.outFormat, OutputFormat::Sqlite);
    EXPECT_EQ(parse({"a.csv", "--out", "x.csv"}).options.outFormat, OutputFormat::Csv);
    // An extension that names no format is accepted here because --format supplies one; without it
    // the line is an error.
    EXPECT_EQ(parse({"a.csv", "--out", "x.dat", "--format", "json"}).options.outFormat, OutputFormat::Json);
    // --format wins over .csv although it comes first, so reading --out later must not overwrite
    // the format already chosen.
    EXPECT_EQ(parse({"a.csv", "--format", "sqlite", "--out", "x.csv"}).options.outFormat, OutputFormat::Sqlite);
}

TEST(CommandLineTest, ScriptAloneNeedsNoFileAndMeansHeadless) {
    Parsed p = parse({"--script", "-"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.scriptFile, "-");
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.file, "");
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_EQ(parse({"a.csv", "--amounts", ""}).options.amounts, std::vector<std::string>{});
}

TEST(CommandLineTest, BadLinesGetOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string_view> args;
        std::string_view error;
    };
    const Case cases[] = {
        {{"--headless"}, "no file given (marlwick-host FILE [options]; --help tells more)"},
        {{"a.csv", "--bogus"}, "unknown option --bogus"},
        {{"a.csv", "-x"}, "unknown option -x"},
        {{"a.csv", "b.csv"}, "more than one file given: b.csv"},
        {{"a.csv", "--size"}, "--size needs a value"},
        {{"a.csv", "--size", "800"}, "--size: bad value \"800\" (WIDTHxHEIGHT in pixels, 1 to 16384 each)"},
        {{"a.csv", "--size", "0x600"}, "--size: bad value \"0x600\" (WIDTHxHEIGHT in pixels, 1 to 16384 each)"},
        {{"a.csv", "--size", "800x-1"}, "--size: bad value \"800x-1\" (WIDTHxHEIGHT in pixels, 1 to 16384 each)"},
        {{"a.csv", "--size", "99999x10"}, "--size: bad value \"99999x10\" (WIDTHxHEIGHT in pixels, 1 to 16384 each)"},
        {{"a.csv", "--zoom", "9"}, "--zoom: bad value \"9\" (a whole number from 1 to 8)"},
        {{"a.csv", "--zoom", "1.5"}, "--zoom: bad value \"1.5\" (a whole number from 1 to 8)"},
        {{"a.csv", "--match", "id"}, "--match: bad value \"id\" (works, name or pps)"},
        {{"a.csv", "--format", "xml", "--out", "o"}, "--format: bad value \"xml\" (csv, json or sqlite)"},
        {{"a.csv", "--format", "csv"}, "--format needs --out"},
        {{"a.csv", "--out", "o.xml"},
         "--out o.xml: no format from its extension (.csv, .json, .sqlite, .db); give --format"},
        {{"a.csv", "--amounts", "Gross,,Net"}, "--amounts: bad value \"Gross,,Net\" (field names separated by commas)"},
        {{"a.csv", "--comma", "--tab"}, "--comma and --tab both given"},
        {{"a.csv", "--headers=yes"}, "--headers takes no value"},
        {{"a.csv", "--fields="}, "--fields needs a value"},
        {{"a.csv", "--csv-formulas", "raw"}, "--csv-formulas: bad value \"raw\" (quote or keep)"},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.args).error, c.error);
}

TEST(CommandLineTest, HelpNamesEveryOptionAndKey) {
    const std::string help = helpText();
    for (std::string_view option : {"--comma", "--tab", "--headers", "--size", "--fields", "--employees", "--match",
                                    "--mappings", "--form", "--out", "--format", "--amounts", "--zoom", "--keep-lf",
                                    "--headless", "--script", "--help", "--csv-formulas", "Ctrl+Shift+A", "Ctrl+S", "F1", "Example:",
                                    "Exit status:", "; 3 done"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace marlwick::host

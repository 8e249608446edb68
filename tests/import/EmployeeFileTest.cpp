#include "marlwick/EmployeeFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace marlwick::importing {
namespace {

TEST(EmployeeFileTest, TitledFilesGiveTheControlsFormInItsColumnOrder) {
    const struct {
        const char* what;
        std::string text;
        std::string list;
    } cases[] = {
        {"CSV, columns in another order among others, quoted cells",
         "Dept,PPS Number,full name,Works No.,Employee ID\r\n"
         "Sales,1234567T,\"Smith, Mary\",W7,E-1\r\n"
         "Ops,7654321X,\"Tom \"\"T\"\" Brown\",W8,E-2\r\n",
         "E-1\tSmith, Mary\tW7\t1234567T\nE-2\tTom \"T\" Brown\tW8\t7654321X\n"},
        {"tab-separated, spaces and case ignored in titles, empty lines left out",
         " id \tNAME\tworks number\tpps no\n\nE-1\tMary Smith\tW7\t1T\n\t\t\t\nE-2\tTom\n",
         "E-1\tMary Smith\tW7\t1T\nE-2\tTom\t\t\n"},
        {"a line end or tab inside a quoted cell", "Identifier,Employee Name,Works No,PPS\n1,\"Ann\nKeane\",\"W\t9\",P\n",
         "1\tAnn Keane\tW 9\tP\n"},
        {"titles only", "ID,Name,Works No,PPS\n", ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<std::string> list = titledEmployees(c.text, error);
        ASSERT_TRUE(list.has_value()) << c.what << ": " << error;
        EXPECT_EQ(*list, c.list) << c.what;
    }
}

TEST(EmployeeFileTest, WhatIsNotTitlesIsLeftAndTitlesLackingAColumnAreRefused) {
    const struct {
        const char* what;
        std::string text;
        std::string error;  // empty: not titles
    } cases[] = {
        {"the control's form", "E-1\tMary Smith\tW7\t1234567T\n", ""},
        {"a name title alone", "Name\tE-1\tW7\t1T\n", ""},
        {"a key title alone", "ID,Surname,Works No,PPS\n", ""},
        {"empty", "", ""},
        {"two columns missing", "Employee Name,Works No,Dept\nMary,W7,Ops\n",
         "line 1 has titles, but not every employee column: no identifier column (looked for \"ID\", \"Employee ID\" or "
         "\"Identifier\"); no PPS number column (looked for \"PPS\", \"PPS No\", \"PPS No.\" or \"PPS Number\")"},
    };
    for (const auto& c : cases) {
        std::string error = "left over";
        EXPECT_FALSE(titledEmployees(c.text, error).has_value()) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

}  // namespace
}  // namespace marlwick::importing
